/*
 * Exercises AutomationChannel, the local-socket channel started from VORNVMS_AUTOMATION and
 * VORNVMS_AUTOMATION_NONCE. Each test acts as the server: it listens on a socket in a temporary
 * directory, accepts the client and reads its hello line. It then trades one-line JSON requests
 * and replies. The cases cover the startup rules and the hello, widget lookup by object-name
 * paths, typing through a validator, per-cell video paint statistics with GUI-stall timing, and
 * refusal of hidden or disabled widgets.
 */
#include "app/AutomationChannel.h"
#include "provider/mediaengine/SurfaceLink.h"
#include "provider/mediaengine/VideoSurface.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QRegExpValidator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The test's end of a channel the client opened, past the hello.
class ChannelEnd {
public:
    // The order matters: the server listens and both variables are set before startFromEnvironment
    // reads them. Any failed step, or 5 s without progress, returns false. The hello line is
    // consumed, so later reads see only replies.
    bool open()
    {
        const QString path = m_dir.filePath(QStringLiteral("automation"));
        if (!m_server.listen(path))
            return false;
        qputenv("VORNVMS_AUTOMATION", path.toLocal8Bit());
        qputenv("VORNVMS_AUTOMATION_NONCE", "n0nce");
        if (!AutomationChannel::startFromEnvironment(&m_owner)
            || !QTest::qWaitFor([&] { return m_server.hasPendingConnections(); }, 5000))
            return false;
        m_client = m_server.nextPendingConnection();
        return QTest::qWaitFor([&] { return m_client->canReadLine(); }, 5000) && !m_client->readLine().isEmpty();
    }
    // Writes one compact JSON line and reads one reply line. An empty object means nothing arrived
    // within 5 s, so lookups on it give false, 0 or an empty array.
    QJsonObject request(const QJsonObject& request)
    {
        m_client->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        if (!QTest::qWaitFor([&] { return m_client->canReadLine(); }, 5000))
            return {};
        return QJsonDocument::fromJson(m_client->readLine()).object();
    }

private:
    // m_owner is handed to startFromEnvironment. m_client is created as a child of m_server, which
    // deletes it.
    QObject m_owner;
    QTemporaryDir m_dir;
    QLocalServer m_server;
    QLocalSocket* m_client = nullptr;
};

} // namespace

TEST(AutomationChannel, OffUnlessTheEnvironmentNamesASocketAndANonce)
{
    QObject owner;
    qunsetenv("VORNVMS_AUTOMATION");
    qunsetenv("VORNVMS_AUTOMATION_NONCE");
    // With neither variable set, no channel starts.
    EXPECT_EQ(AutomationChannel::startFromEnvironment(&owner), nullptr);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("automation"));
    qputenv("VORNVMS_AUTOMATION", path.toLocal8Bit());
    // A path alone is not enough.
    EXPECT_EQ(AutomationChannel::startFromEnvironment(&owner), nullptr) << "no nonce";

    QLocalServer server;
    ASSERT_TRUE(server.listen(path));
    // Set again so this case does not depend on whether the failed start cleared it.
    qputenv("VORNVMS_AUTOMATION", path.toLocal8Bit());
    qputenv("VORNVMS_AUTOMATION_NONCE", "n0nce");
    EXPECT_NE(AutomationChannel::startFromEnvironment(&owner), nullptr);
    EXPECT_FALSE(qEnvironmentVariableIsSet("VORNVMS_AUTOMATION")) << "programs the client starts must not inherit it";
    EXPECT_FALSE(qEnvironmentVariableIsSet("VORNVMS_AUTOMATION_NONCE"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    QLocalSocket* client = server.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->canReadLine(); }, 5000));
    // The hello carries the nonce the client was given and the process id.
    const QJsonObject hello = QJsonDocument::fromJson(client->readLine()).object();
    EXPECT_EQ(hello.value(QStringLiteral("hello")).toString(), QStringLiteral("n0nce"));
    EXPECT_EQ(hello.value(QStringLiteral("pid")).toInt(), QCoreApplication::applicationPid());

    // An unknown command still gets a reply with the request's id and ok false.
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

    // Two top-levels are both named "Top", and only the shown one is matched.
    EXPECT_EQ(AutomationChannel::findWidget(QStringLiteral("Top")), &shown);
    // The last segment is found among the window's descendants, so the button is reached with or
    // without "panel". A middle segment that does not exist fails the whole lookup.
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
    // The validator allows at most four digits. Typing "1a2 34567" key by key rejects the letter
    // and the space and keeps 1, 2, 3, 4. It then rejects 5, 6 and 7, which would make five
    // digits.
    field->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{4}$")), field));
    window.show();

    ChannelEnd channel;
    ASSERT_TRUE(channel.open());
    EXPECT_TRUE(channel
                    .request({ { QStringLiteral("id"), 1 }, { QStringLiteral("command"), QStringLiteral("type") },
                        { QStringLiteral("path"), QStringLiteral("Form/lineEdit_Tel") },
                        { QStringLiteral("text"), QStringLiteral("1a2 34567") } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    // Typing is delivered asynchronously, so the test waits for text before comparing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->text().isEmpty(); }, 5000));
    EXPECT_EQ(field->text(), QStringLiteral("1234"));

    // A model command with an unknown name is answered with ok false.
    EXPECT_FALSE(channel
                     .request({ { QStringLiteral("id"), 2 }, { QStringLiteral("command"), QStringLiteral("model") },
                         { QStringLiteral("name"), QStringLiteral("nothing") } })
                     .value(QStringLiteral("ok"))
                     .toBool());
}

// Per grid cell, the frames its video painted and lost and when it painted first, and how long the GUI thread stalled.
TEST(AutomationChannel, VideoStatsTellEachCellsFramesAndTheLongestGuiStall)
{
    // Three child widgets are named "cell": one with a surface, one that gets its surface later,
    // and one hidden with a surface. The hidden cell is left out of the list.
    QWidget grid;
    grid.setObjectName(QStringLiteral("Grid"));
    grid.resize(200, 100);
    auto* playing = new QWidget(&grid);
    playing->setObjectName(QStringLiteral("cell"));
    playing->setGeometry(0, 0, 100, 100);
    auto* surface = new vnmedia::VideoSurface(playing);
    auto* later = new QWidget(&grid); // its player puts a surface in when it plays
    later->setObjectName(QStringLiteral("cell"));
    later->setGeometry(100, 0, 100, 100);
    auto* offLayout = new QWidget(&grid); // a cell the grid's layout does not show
    offLayout->setObjectName(QStringLiteral("cell"));
    new vnmedia::VideoSurface(offLayout);
    grid.show();
    offLayout->hide();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    ChannelEnd channel;
    ASSERT_TRUE(channel.open());
    const QJsonObject stats { { QStringLiteral("command"), QStringLiteral("videoStats") },
        { QStringLiteral("path"), QStringLiteral("Grid") }, { QStringLiteral("cell"), QStringLiteral("cell") } };
    QJsonObject watch = stats;
    watch.insert(QStringLiteral("watch"), true);
    // watch true starts watching and already answers with the cells. The second cell has no
    // surface yet, so its entry is an empty object.
    const QJsonArray before = channel.request(watch).value(QStringLiteral("cells")).toArray();
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(before.at(0).toObject().value(QStringLiteral("painted")).toInt(), 0);
    EXPECT_EQ(before.at(0).toObject().value(QStringLiteral("firstPaintMs")).toDouble(), 0.0);
    EXPECT_TRUE(before.at(1).toObject().isEmpty());
    // Added after the watch began, and still picked up by the next stats request.
    auto* lateSurface = new vnmedia::VideoSurface(later);

    const qint64 shownAt = QDateTime::currentMSecsSinceEpoch();
    // What a decoder does with a frame of the surface's play.
    const auto show = [](vnmedia::VideoSurface* target) {
        // beginFill takes the play id given to restart; with no picture to fill, the frame is
        // skipped.
        vnmedia::Picture* picture = target->link()->beginFill(1);
        if (!picture)
            return;
        picture->image = QImage(32, 18, QImage::Format_RGB32);
        picture->image.fill(Qt::red);
        target->link()->endFill(true);
    };
    surface->link()->restart(1, vnmedia::SurfaceLink::nowMs());
    lateSurface->link()->restart(1, vnmedia::SurfaceLink::nowMs());
    show(surface);
    // This frame replaces the unpainted one, which is counted once as dropped.
    show(surface); // arrives while the first is unpainted
    show(lateSurface);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return surface->framesPainted() > 0 && lateSurface->framesPainted() > 0; }, 5000));
    // Sleeping blocks the GUI thread, so the longest measured gap must reach at least 80 ms.
    QThread::msleep(80); // the GUI thread stalls

    const QJsonObject answer = channel.request(stats);
    ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << answer.value(QStringLiteral("error")).toString().toStdString();
    const QJsonArray cells = answer.value(QStringLiteral("cells")).toArray();
    ASSERT_EQ(cells.size(), 2);
    const QJsonObject cell = cells.at(0).toObject();
    EXPECT_GE(cell.value(QStringLiteral("painted")).toInt(), 1);
    EXPECT_EQ(cell.value(QStringLiteral("dropped")).toInt(), 1);
    for (const QJsonValue& played : cells) {
        const double firstPaint = played.toObject().value(QStringLiteral("firstPaintMs")).toDouble();
        // firstPaintMs is in milliseconds since the epoch, between the first frame and the time of
        // the check.
        EXPECT_GE(firstPaint, double(shownAt));
        EXPECT_LE(firstPaint, double(QDateTime::currentMSecsSinceEpoch()));
    }
    EXPECT_EQ(cells.at(1).toObject().value(QStringLiteral("dropped")).toInt(), 0);
    EXPECT_GE(answer.value(QStringLiteral("longestGapMs")).toInt(), 80);

    // Stopping still tells the stall so far; after it nothing is watched.
    QJsonObject stop = stats;
    stop.insert(QStringLiteral("watch"), false);
    // After the stop, the next plain request reports a longest gap of 0.
    EXPECT_GE(channel.request(stop).value(QStringLiteral("longestGapMs")).toInt(), 80);
    QThread::msleep(30);
    EXPECT_EQ(channel.request(stats).value(QStringLiteral("longestGapMs")).toInt(), 0);

    // A new watch forgets the first paints; the cell's next play is timed afresh.
    const double firstPlayPainted = cells.at(0).toObject().value(QStringLiteral("firstPaintMs")).toDouble();
    // A new watch resets the first paint of cell 0 to 0.
    const QJsonArray cleared = channel.request(watch).value(QStringLiteral("cells")).toArray();
    EXPECT_EQ(cleared.at(0).toObject().value(QStringLiteral("firstPaintMs")).toDouble(), 0.0);
    QThread::msleep(5);
    // Play 2 begins 5 ms later, so its first paint is timed after the first play's.
    surface->link()->restart(2, vnmedia::SurfaceLink::nowMs());
    const qint64 replayedAt = QDateTime::currentMSecsSinceEpoch();
    vnmedia::Picture* picture = surface->link()->beginFill(2);
    ASSERT_NE(picture, nullptr);
    picture->image = QImage(32, 18, QImage::Format_RGB32);
    picture->image.fill(Qt::blue);
    surface->link()->endFill(true);
    // Stats are polled until the new play's first paint is at or after replayedAt.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QJsonArray now = channel.request(stats).value(QStringLiteral("cells")).toArray();
            return now.at(0).toObject().value(QStringLiteral("firstPaintMs")).toDouble() >= double(replayedAt);
        },
        5000));
    EXPECT_GT(double(replayedAt), firstPlayPainted);
}

// A test presses only what a user could press: a hidden or disabled widget is
// refused with the reason, and nothing reaches it.
TEST(AutomationChannel, PressesAndTypingRefuseHiddenAndDisabledWidgets)
{
    QWidget bar;
    bar.setObjectName(QStringLiteral("Bar"));
    bar.resize(300, 60);
    int presses = 0;
    // Every button click adds to presses, so any press that got through would show in the count.
    const auto button = [&](const char* name, int x) {
        auto* made = new QPushButton(QString::fromLatin1(name), &bar);
        made->setObjectName(QString::fromLatin1(name));
        made->setGeometry(x, 10, 80, 30);
        QObject::connect(made, &QPushButton::clicked, [&presses] { ++presses; });
        return made;
    };
    button("shown", 0);
    button("hidden", 100)->hide();
    button("disabled", 200)->setEnabled(false);
    auto* field = new QLineEdit(&bar);
    field->setObjectName(QStringLiteral("field"));
    field->setEnabled(false);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    ChannelEnd channel;
    ASSERT_TRUE(channel.open());
    // Each request carries the fields every command might need, so one shape serves all six
    // commands.
    const auto ask = [&](const QString& command, const QString& path) {
        return channel.request({ { QStringLiteral("command"), command },
            { QStringLiteral("path"), QStringLiteral("Bar/") + path }, { QStringLiteral("text"), QStringLiteral("1") },
            { QStringLiteral("from"), QJsonArray { 1, 1 } }, { QStringLiteral("to"), QJsonArray { 2, 2 } } });
    };
    for (const QString& command : { QStringLiteral("click"), QStringLiteral("clickAt"), QStringLiteral("doubleClick"),
             QStringLiteral("rightClick"), QStringLiteral("drag"), QStringLiteral("type") }) {
        SCOPED_TRACE(command.toStdString());
        // The error text must match exactly, including the widget's name.
        EXPECT_EQ(ask(command, QStringLiteral("hidden")).value(QStringLiteral("error")).toString(),
            QStringLiteral("widget is hidden: hidden"));
        EXPECT_EQ(ask(command, QStringLiteral("disabled")).value(QStringLiteral("error")).toString(),
            QStringLiteral("widget is disabled: disabled"));
    }
    // Typing into a disabled field is refused as well.
    EXPECT_FALSE(ask(QStringLiteral("type"), QStringLiteral("field")).value(QStringLiteral("ok")).toBool());
    // The short wait lets any queued press arrive before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(field->text().isEmpty());

    // The shown button is accepted, so the refusals above came from the hidden and disabled states
    // alone.
    EXPECT_TRUE(ask(QStringLiteral("click"), QStringLiteral("shown")).value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses == 1; }, 5000));
}
