// What one account's pages stored, seen by the pages of the account signed in
// after it on the same client: cookies (also the server's HttpOnly one) and
// local storage stay with their account.
#include "TwoSites.h"
#include "WebEnvironment.h"

#include "cloud/ZRHttpData.h"
#include "provider/webengine/WkeWebWindow.h"
#include "tests/support/Wait.h"
#include "uikit/MgrMiniBlink.h"

#include <gtest/gtest.h>

namespace {

constexpr int kReadyMs = 20000;

ZRHttpData& login()
{
    return Base::CSingleton<ZRHttpData>::Instance();
}

class AccountWebData : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.setGeometry(120, 80, 900, 600);
        host.show();
        // The page stores who saw it, in every way a page can.
        sites.platform.setReply("/h5/bmsdp/member",
            { 200,
                "<!DOCTYPE html><title>stored</title><script>localStorage.setItem('who', "
                "new URLSearchParams(location.search).get('who')); document.cookie = 'script=' + "
                "localStorage.getItem('who') + '; path=/; secure';</script>",
                "text/html;charset=utf-8", { { "Set-Cookie", "session=server-secret; Path=/; Secure; HttpOnly" } } });
        sites.platform.setReply("/h5/bmsdp/analysis",
            { 200,
                "<!DOCTYPE html><title>read</title><script>document.title = 'read:' + "
                "localStorage.getItem('who') + '|' + document.cookie;</script>" });
    }
    void TearDown() override { login().clear(); }

    // The title the reading page ends with, for the account signed in now.
    QString readingPageTitle()
    {
        MgrMiniBlink manager(&host, MgrMiniBlink::ChildWindow, kReadyMs);
        manager.LoadUrl(sites.platformPage(QStringLiteral("bmsdp/analysis")));
        WkeWebWindow* view = manager.webView();
        vntest::waitUntil([&] { return view->title().startsWith(QLatin1String("read:")); }, 5000);
        return view->title();
    }

    QWidget host;
    vntest::TwoSites sites;
};

TEST_F(AccountWebData, TheNextAccountsPagesSeeNothingTheLastOnesStored)
{
    login().setPhone(QStringLiteral("13800000000"));
    {
        MgrMiniBlink manager(&host, MgrMiniBlink::ChildWindow, kReadyMs);
        manager.LoadUrl(sites.platformPage(QStringLiteral("bmsdp/member"), QStringLiteral("who=first")));
        ASSERT_TRUE(manager.webView()->isVisible());
    }
    ASSERT_EQ(readingPageTitle(), QStringLiteral("read:first|script=first"));

    login().clear();
    login().setPhone(QStringLiteral("13800000002"));
    const int seen = sites.platform.requests().size();
    EXPECT_EQ(readingPageTitle(), QStringLiteral("read:null|"));
    const QList<vntest::TestSite::Request> requests = sites.platform.requests().mid(seen);
    ASSERT_FALSE(requests.isEmpty());
    for (const vntest::TestSite::Request& request : requests)
        EXPECT_FALSE(request.head.contains("Cookie:")) << request.head.toStdString();

    // The first account finds its own again when it comes back.
    login().clear();
    login().setPhone(QStringLiteral("13800000000"));
    EXPECT_EQ(readingPageTitle(), QStringLiteral("read:first|script=first"));
}

} // namespace
