#include "DemoCloudTest.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "devicerecords/CameraInfoCache.h"
#include "platform/ClockOffset.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QStringList>

std::unique_ptr<vntest::DemoCloudFixture> DemoCloudTest::s_cloud;

void DemoCloudTest::SetUpTestSuite()
{
    s_cloud = std::make_unique<vntest::DemoCloudFixture>();
    QString error;
    ASSERT_TRUE(s_cloud->start(&error)) << error.toStdString();
}

void DemoCloudTest::TearDownTestSuite()
{
    s_cloud.reset();
}

void DemoCloudTest::SetUp()
{
    ASSERT_TRUE(cloud().resetControl());
    ClearCameraInfo();
    platform::setClockOffsetMs(0);
    Base::CSingleton<ZRNetManager>::Instance().setReplyWaitMs(ZRNetManager::kDefaultReplyWaitMs);
    Base::CSingleton<ZRNetManager>::Instance().clearDcsUrls();
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    login.setPhone(demoPhone());
    login.setToken(cloud().currentToken(demoPhone()));
    ASSERT_FALSE(login.token().isEmpty());
}

void DemoCloudTest::TearDown()
{
    platform::setClockOffsetMs(0);
    ClearCameraInfo();
}

QString DemoCloudTest::demoPhone()
{
    return cloud().demoPhone();
}

QString DemoCloudTest::signSecret()
{
    return cloud().fixtureData().value(QStringLiteral("signSecret")).toString();
}

int DemoCloudTest::countRequests(const QString& path)
{
    return cloud().requests(path).size();
}

QList<QPair<QString, QString>> DemoCloudTest::wirePairs(const QByteArray& text)
{
    QList<QPair<QString, QString>> pairs;
    for (const QByteArray& item : text.split('&')) {
        if (item.isEmpty())
            continue;
        const int eq = item.indexOf('=');
        pairs.append({ QString::fromUtf8(QByteArray::fromPercentEncoding(item.left(eq))),
            QString::fromUtf8(QByteArray::fromPercentEncoding(item.mid(eq + 1))) });
    }
    return pairs;
}

QByteArray DemoCloudTest::queryOf(const QJsonObject& recorded)
{
    const QByteArray target = recorded.value(QStringLiteral("target")).toString().toUtf8();
    const int mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

QString DemoCloudTest::expectedSign(const QList<QPair<QString, QString>>& signedPairs, const QString& path)
{
    QStringList pieces;
    for (const auto& [key, value] : signedPairs)
        pieces << key + value;
    pieces.sort();
    const QByteArray text = (pieces.join(QString()) + path + signSecret()).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}
