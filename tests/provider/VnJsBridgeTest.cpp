// The bridge without a web engine: which addresses count as the platform's,
// what a page's endpoint passes on, and which device texts become scripts.
#include "provider/jsbridge/VnJsBridge.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

// All endpoints emit their signals through this one singleton bridge, which is why the spies below
// attach to it and not to an endpoint.
VnJsBridge& bridge()
{
    return Base::CSingleton<VnJsBridge>::Instance();
}

// SetUp maps key "12" of hostUrls to a mixed-case https host on port 8443. TearDown clears the
// setting with a null value, so no other test sees a platform host.
class JsBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        config().SetValue(QStringLiteral("hostUrls"),
            QJsonObject { { QStringLiteral("12"), QStringLiteral("https://Pages.Example.test:8443/h5/") } });
    }
    void TearDown() override { config().SetValue(QStringLiteral("hostUrls"), QJsonValue()); }
    static VnLocalConfig& config() { return Base::CSingleton<VnLocalConfig>::Instance(); }
};

TEST_F(JsBridge, OnlyHttpsAddressesOfThePlatformsWebHostArePlatformPages)
{
    // The host is compared without regard to case and the path is not checked, but scheme and port
    // must match. A URL with no port means 443 and so fails against 8443. A longer host that only
    // begins with the platform's name fails, as does a URL carrying a user and password.
    const struct {
        const char* url;
        bool platform;
    } cases[] = {
        { "https://pages.example.test:8443/h5/bmsdp/member?rivuzuToken=t", true },
        { "https://PAGES.example.test:8443/other/path", true },
        { "http://pages.example.test:8443/h5/bmsdp/member", false },
        { "https://pages.example.test/h5/bmsdp/member", false },
        { "https://pages.example.test:9443/h5/", false },
        { "https://evil.test:8443/h5/", false },
        { "https://pages.example.test.evil.test:8443/h5/", false },
        { "https://user:pw@pages.example.test:8443/h5/", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "about:blank", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(VnJsBridge::isPlatformPageUrl(QUrl(QString::fromLatin1(c.url))), c.platform) << c.url;
}

TEST_F(JsBridge, AnEndpointAnswersOnlyThePlatformsPagesAndOpensOnlyItsAddresses)
{
    QUrl page(QStringLiteral("https://pages.example.test:8443/h5/bmsdp/analysis"));
    int view = 0;
    // The endpoint gets an opaque view pointer and a function that returns the page's current URL.
    // The lambda holds page by reference, so reassigning page later changes what every following
    // call is judged against.
    std::unique_ptr<QObject> endpoint(VnJsBridge::createPageEndpoint(&view, [&page] { return page; }));
    QSignalSpy closed(&bridge(), &VnJsBridge::signalCloseWidget);
    QSignalSpy opened(&bridge(), &VnJsBridge::signalOpenURL);
    QSignalSpy subscribed(&bridge(), &VnJsBridge::signalShowSubscribeInfo);
    QSignalSpy played(&bridge(), &VnJsBridge::signalPlayVideoFormMap);
    // Slots are invoked by name through the meta-object; a null argument selects the overload
    // without an argument, so the slots that take a string are always given a non-null one.
    const auto call = [&](const char* slot, const QString& argument = QString()) {
        if (argument.isNull())
            QMetaObject::invokeMethod(endpoint.get(), slot);
        else
            QMetaObject::invokeMethod(endpoint.get(), slot, Q_ARG(QString, argument));
    };

    // Of these six calls only three pass: the close, the https open and the subscribe on the
    // platform's host; the http open, the file open and the subscribe to another host are dropped.
    call("closeWidget");
    call("openURL", QStringLiteral("https://pages.example.test:8443/h5/rumo/people"));
    call("openURL", QStringLiteral("http://pages.example.test:8443/h5/rumo/people"));
    call("openURL", QStringLiteral("file:///usr/bin/xterm"));
    call("showSubscribeInfo", QStringLiteral("https://evil.test/subscribe"));
    call("showSubscribeInfo", QStringLiteral("https://pages.example.test:8443/h5/bmsdp/subscribe"));
    ASSERT_EQ(closed.count(), 1);
    // The close signal carries the same view pointer the endpoint was created with.
    EXPECT_EQ(closed.first().first().value<void*>(), static_cast<void*>(&view));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first().first().toString(), QStringLiteral("https://pages.example.test:8443/h5/rumo/people"));
    ASSERT_EQ(subscribed.count(), 1);
    EXPECT_EQ(
        subscribed.first().first().toString(), QStringLiteral("https://pages.example.test:8443/h5/bmsdp/subscribe"));

    // A page the view navigated to elsewhere is not the platform's.
    page = QUrl(QStringLiteral("https://evil.test:8443/h5/"));
    // After the page has moved away, close, play and open are all dropped, so every count stays
    // where it was and play never fires.
    call("closeWidget");
    call("playVideoFormMap", QStringLiteral("zr-demo-0001"));
    call("openURL", QStringLiteral("https://pages.example.test:8443/h5/rumo/people"));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(played.count(), 0);
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(JsBridge, OnlyJsonDevicesBecomeScripts)
{
    // A text that parses as one JSON value is compacted into the script with result 0. Anything
    // else gives -1 and an empty script, including valid JSON followed by script text.
    const struct {
        const char* device;
        int64_t result;
        const char* script;
    } cases[] = {
        { "{\n    \"deviceId\": \"zr-1\"\n}\n", 0, R"(window.QtBridge_Call_ChangeDevice({"deviceId":"zr-1"});)" },
        { "[1,2]", 0, "window.QtBridge_Call_ChangeDevice([1,2]);" },
        { "{\"deviceId\":\"zr-1\"}); alert(1); ({", -1, "" },
        { "alert(1)", -1, "" },
        { "", -1, "" },
    };
    for (const auto& c : cases) {
        // The script starts non-empty, so a refusal is shown to empty it and not merely to leave
        // it alone.
        std::string script = "left over";
        EXPECT_EQ(bridge().QtBridge_ChangeDevice(c.device, script), c.result) << c.device;
        EXPECT_EQ(script, c.script) << c.device;
    }
}

} // namespace
