#include "app/AutomationChannel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegExpValidator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(AutomationChannel, OffUnlessTheEnvironmentNamesASocketAndANonce)
{
    QObject owner;
    qunsetenv("VORNVMS_AUTOMATION");
    qunsetenv("VORNVMS_AUTOMATION_NONCE");
    EXPECT_EQ(AutomationChannel::startFromEnvironment(&owner), nullptr);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("automation"));
    qputenv("VORNVMS_AUTOMATION", path.toLocal8Bit());
    EXPECT_EQ(AutomationChannel::startFromEnvironment(&owner), nullptr) << "no nonce";

    QLocalServer server;
    ASSERT_TRUE(server.listen(path));
    qputenv("VORNVMS_AUTOMATION", path.toLocal8Bit());
    qputenv("VORNVMS_AUTOMATION_NONCE", "n0nce");
    EXPECT_NE(AutomationChannel::startFromEnvironment(&owner), nullptr);
    EXPECT_FALSE(qEnvironmentVariableIsSet("VORNVMS_AUTOMATION")) << "programs the client starts must not inherit it";
    EXPECT_FALSE(qEnvironmentVariableIsSet("VORNVMS_AUTOMATION_NONCE"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    QLocalSocket* client = server.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->canReadLine(); }, 5000));
    const QJsonObject hello = QJsonDocument::fromJson(client->readLine()).object();
    EXPECT_EQ(hello.value(QStringLiteral("hello")).toString(), QStringLiteral("n0nce"));
    EXPECT_EQ(hello.value(QStringLiteral("pid")).toInt(), QCoreApplication::applicationPid());

    client->write("{\"id\":7,\"command\":\"nonsense\"}\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->canReadLine(); }, 5000));
    const QJsonObject reply = QJsonDocument::fromJson(client->readLine()).object();
    EXPECT_EQ(reply.value(QStringLiteral("id")).toInt(), 7);
    EXPECT_FALSE(reply.value(QStringLiteral("ok")).toBool());
}

TEST(AutomationChannel, PathsNameWidgetsFromTheVisibleWindow)
{
    QWidget hidden;
    hidden.setObjectName(QStringLiteral("Top"));
    QWidget shown;
    shown.setObjectName(QStringLiteral("Top"));
    auto* panel = new QWidget(&shown);
    panel->setObjectName(QStringLiteral("panel"));
    auto* button = new QWidget(panel);
    button->setObjectName(QStringLiteral("pBtn_ok"));
    shown.show();

    EXPECT_EQ(AutomationChannel::findWidget(QStringLiteral("Top")), &shown);
    EXPECT_EQ(AutomationChannel::findWidget(QStringLiteral("Top/pBtn_ok")), button);
    EXPECT_EQ(AutomationChannel::findWidget(QStringLiteral("Top/panel/pBtn_ok")), button);
    EXPECT_EQ(AutomationChannel::findWidget(QStringLiteral("Top/missing/pBtn_ok")), nullptr);
    EXPECT_EQ(AutomationChannel::findWidget(QStringLiteral("Other")), nullptr);
    EXPECT_EQ(AutomationChannel::findWidget(QString()), nullptr);
}

// Typed text reaches the widget key by key, so its validator keeps what a user could type.
TEST(AutomationChannel, TypedTextPassesTheFieldsValidator)
{
    QWidget window;
    window.setObjectName(QStringLiteral("Form"));
    auto* field = new QLineEdit(&window);
    field->setObjectName(QStringLiteral("lineEdit_Tel"));
    field->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{4}$")), field));
    window.show();

    QObject owner;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("automation"));
    QLocalServer server;
    ASSERT_TRUE(server.listen(path));
    qputenv("VORNVMS_AUTOMATION", path.toLocal8Bit());
    qputenv("VORNVMS_AUTOMATION_NONCE", "n0nce");
    ASSERT_NE(AutomationChannel::startFromEnvironment(&owner), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    QLocalSocket* client = server.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->canReadLine(); }, 5000));
    client->readLine();

    client->write("{\"id\":1,\"command\":\"type\",\"path\":\"Form/lineEdit_Tel\",\"text\":\"1a2 34567\"}\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->canReadLine(); }, 5000));
    EXPECT_TRUE(QJsonDocument::fromJson(client->readLine()).object().value(QStringLiteral("ok")).toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->text().isEmpty(); }, 5000));
    EXPECT_EQ(field->text(), QStringLiteral("1234"));

    client->write("{\"id\":2,\"command\":\"model\",\"name\":\"nothing\"}\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->canReadLine(); }, 5000));
    EXPECT_FALSE(QJsonDocument::fromJson(client->readLine()).object().value(QStringLiteral("ok")).toBool());
}
