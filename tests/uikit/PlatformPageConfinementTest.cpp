// A platform page and another site, both of the test's own: what of the page's
// address reaches the other site, where the page may take the view, where the
// client's scripts run and what a right click opens.
#include "TwoSites.h"
#include "WebEnvironment.h"

#include "provider/webengine/WkeWebWindow.h"
#include "tests/mainwindow/UrlCatcher.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Wait.h"
#include "uikit/MgrMiniBlink.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWebEnginePage>
#include <gtest/gtest.h>

namespace {

using vntest::evaluate;
using vntest::waitUntil;

constexpr int kReadyMs = 20000;
const QString kToken = QStringLiteral("tok3nS3cretValue");
const QString kPhone = QStringLiteral("13800000000");
const QString kMachine = QStringLiteral("pcMachine77");

// The two query forms of the platform's pages that carry the login.
const QString kMemberQuery = QStringLiteral("&rivuzuToken=%1&deviceId=%2").arg(kToken, kMachine);
const QString kAlarmQuery = QStringLiteral(
    "AuthorizationToken=%1&AppName=zavazOrude&Version=1.0.7&PhoneNumber=%2&DeviceId=%3&DeviceType=PC")
                                .arg(kToken, kPhone, kMachine);

class PlatformPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.setGeometry(120, 80, 900, 600);
        host.show();
        // Another site's page reports what it was told of where it was opened from.
        const vntest::TestSite::Reply reporting { 200,
            "<!DOCTYPE html><title>other</title><script>new Image().src = '/seen?r=' + "
            "encodeURIComponent(document.referrer);</script>" };
        sites.other.setReply("/frame", reporting);
        sites.other.setReply("/page", reporting);
        sites.other.setReply("/img.png", { 200, "GIF89a", "image/gif" });
        sites.other.setReply("/script.js", { 200, "window.otherScript = 1;", "application/javascript" });
        // A platform page with a link to the other site over its top left corner,
        // a picture, a script and a frame of it.
        const QByteArray other = sites.other.origin().toUtf8();
        sites.platform.setReply("/h5/bmsdp/member",
            { 200,
                "<!DOCTYPE html><html><head><title>platform</title><script src=\"" + other
                    + "/script.js\"></script></head><body style=\"margin:0\">"
                      "<a id=\"out\" href=\""
                    + other
                    + "/page\" style=\"display:block;width:300px;height:120px\">out</a>"
                      "<a id=\"blank\" target=\"_blank\" href=\""
                    + other
                    + "/window\" style=\"display:block;width:300px;height:120px\">window</a>"
                      "<img src=\""
                    + other + "/img.png\"><iframe src=\"" + other
                    + "/frame\"></iframe>"
                      "<script>document.addEventListener('contextmenu', () => document.title = 'menu');</script>"
                      "</body></html>" });
        sites.platform.setReply("/h5/redirect", { 302, QByteArray(), "text/html", { { "Location", other + "/page" } } });
    }

    WkeWebWindow* loadPlatformPage(MgrMiniBlink& manager, const QString& query)
    {
        manager.LoadUrl(sites.platformPage(QStringLiteral("bmsdp/member"), query));
        WkeWebWindow* view = manager.webView();
        EXPECT_TRUE(view && view->isVisible());
        return view;
    }

    QWidget host;
    vntest::TwoSites sites;
};

TEST_F(PlatformPages, NoTokenPhoneNumberOrDeviceIdReachesAnotherSite)
{
    for (const QString& query : { kMemberQuery, kAlarmQuery }) {
        SCOPED_TRACE(query.toStdString());
        MgrMiniBlink manager(&host, MgrMiniBlink::ChildWindow, kReadyMs);
        ASSERT_TRUE(loadPlatformPage(manager, query));
        ASSERT_TRUE(waitUntil(
            [&] {
                return sites.other.received("/img.png") && sites.other.received("/script.js")
                    && sites.other.received("/seen");
            },
            10000));
        for (const vntest::TestSite::Request& request : sites.other.requests()) {
            const QString head = QString::fromUtf8(request.head);
            SCOPED_TRACE(head.toStdString());
            for (const QString& secret : { kToken, kPhone, kMachine })
                EXPECT_FALSE(head.contains(secret));
        }
    }
}

TEST_F(PlatformPages, TheViewStaysOnThePlatformAndALinkTheUserClicksOpensInTheBrowser)
{
    MgrMiniBlink manager(&host, MgrMiniBlink::ChildWindow, kReadyMs);
    WkeWebWindow* view = loadPlatformPage(manager, kMemberQuery);
    ASSERT_TRUE(view);
    const QUrl shown = view->url();
    const QString other = sites.other.origin();

    const struct {
        const char* what;
        QString script;
        bool clicked;
    } ways[] = {
        { "a script", QStringLiteral("location.href = '%1/page';").arg(other), false },
        { "a redirect of the platform", QStringLiteral("location.href = '/h5/redirect';"), false },
        { "a data: address", QStringLiteral("location.href = 'data:text/html,<title>data</title>';"), false },
        { "a script after the user's click",
            QStringLiteral("document.getElementById('out').onclick = () => { "
                           "location.href = '%1/page'; return false; };")
                .arg(other),
            true },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        vntest::LogCapture log;
        evaluate(view, way.script);
        if (way.clicked)
            QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
        EXPECT_TRUE(waitUntil([&] { return log.text().find("refused") != std::string::npos; }, 5000))
            << "the refusal is logged";
        EXPECT_EQ(view->url(), shown);
        EXPECT_EQ(evaluate(view, QStringLiteral("document.title")).toString(), QStringLiteral("platform"));
    }
    // The engine itself keeps a page of the web from local files.
    evaluate(view, QStringLiteral("location.href = 'file:///etc/hostname';"));
    EXPECT_EQ(evaluate(view, QStringLiteral("document.title")).toString(), QStringLiteral("platform"));
    EXPECT_EQ(view->url(), shown);
    EXPECT_FALSE(sites.other.received("/page"));

    // A link the user clicks goes to the browser, without the page's address.
    evaluate(view, QStringLiteral("document.getElementById('out').onclick = null;"));
    UrlCatcher browser({ QStringLiteral("https") });
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    ASSERT_TRUE(waitUntil([&] { return !browser.opened.isEmpty(); }, 5000));
    EXPECT_EQ(browser.opened, QList<QUrl> { QUrl(other + QStringLiteral("/page")) });
    // So does one for a new window; a window a script opens comes nowhere.
    evaluate(view, QStringLiteral("window.open('%1/script-window');").arg(other));
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 180));
    ASSERT_TRUE(waitUntil([&] { return browser.opened.size() > 1; }, 5000));
    EXPECT_EQ(browser.opened.last(), QUrl(other + QStringLiteral("/window")));
    EXPECT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(view->url(), shown);
    for (const QByteArray path : { "/page", "/window", "/script-window" })
        EXPECT_FALSE(sites.other.received(path)) << path.constData();
}

TEST_F(PlatformPages, TheClientsScriptsRunOnlyWhileAPlatformPageIsShown)
{
    MgrMiniBlink manager(&host, MgrMiniBlink::ChildWindow, kReadyMs);
    WkeWebWindow* view = loadPlatformPage(manager, kMemberQuery);
    ASSERT_TRUE(view);
    ASSERT_TRUE(manager.RunJS("document.title = 'told';"));
    EXPECT_EQ(evaluate(view, QStringLiteral("document.title")).toString(), QStringLiteral("told"));

    // The page shown is no longer the platform's once the platform's pages live elsewhere.
    sites.moveWebHost(sites.other.origin() + QStringLiteral("/h5/"));
    EXPECT_FALSE(manager.RunJS("document.title = 'leaked';"));
    EXPECT_EQ(evaluate(view, QStringLiteral("document.title")).toString(), QStringLiteral("told"));
}

TEST_F(PlatformPages, ARightClickOpensNoMenuOfTheEngine)
{
    MgrMiniBlink manager(&host, MgrMiniBlink::ChildWindow, kReadyMs);
    WkeWebWindow* view = loadPlatformPage(manager, kMemberQuery);
    ASSERT_TRUE(view);
    QTest::mouseClick(view->focusProxy(), Qt::RightButton, Qt::NoModifier, QPoint(400, 300));
    ASSERT_TRUE(waitUntil([&] { return view->title() == QLatin1String("menu"); }, 5000));
    // The engine asks for its menu right after the page heard the click.
    QTest::qWait(300);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMenu*>(window) && window->isVisible()) << window->metaObject()->className();
}

} // namespace
