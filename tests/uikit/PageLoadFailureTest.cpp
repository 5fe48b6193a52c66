// Pages of the platform that do not come: an error answer, an untrusted
// certificate, a redirect loop or a server out of reach is told at once with
// its cause, in place of the page, which a button loads again.
#include "TwoSites.h"
#include "WebEnvironment.h"

#include "provider/webengine/WkeWebWindow.h"
#include "tests/support/Wait.h"
#include "uikit/MgrMiniBlink.h"
#include "uikit/PageLoadFailure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Long enough that a failure told by it is not the one told at once.
constexpr int kTimeoutMs = 15000;

// Texts the failure panel must show for each cause, compared verbatim; kNoAnswer is the one for a
// load that only the time-out ends.
const QString kServerError = QStringLiteral("页面加载失败：服务器返回了错误。");
const QString kUnreachable = QStringLiteral("页面加载失败：无法连接到服务器，请检查网络连接。");
const QString kCertificate = QStringLiteral("页面加载失败：服务器证书无效。");
const QString kRedirects = QStringLiteral("页面加载失败：服务器重定向次数过多。");
const QString kNoAnswer = QStringLiteral("页面长时间没有响应。");

// Finds the failure panel by object name anywhere under the area; null while none has been made.
PageLoadFailure* failure(QWidget* area)
{
    return area->findChild<PageLoadFailure*>(QStringLiteral("m_loadFailure"));
}

// A port on which nothing listens.
int closedPort()
{
    // Port 0 lets the system pick a free port; the server closes when it leaves scope, so a
    // connection to the returned port is refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// A certificate for 127.0.0.1 that nothing trusts, made with the openssl program: "<dir>/cert.pem" and "key.pem".
bool makeUntrustedCertificate(const QTemporaryDir& dir)
{
    return QProcess::execute(QStringLiteral("openssl"),
               { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=stranger"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                   dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   dir.filePath(QStringLiteral("cert.pem")) })
        == 0;
}

TEST(PageLoadFailure, AFailedLoadIsToldAtOnceWithItsCauseAndLoadsAgainFromThere)
{
    QWidget area;
    area.setGeometry(120, 80, 900, 600);
    area.show();
    vntest::TwoSites sites;
    // Each path gives one failure: a 500 with a page, a 500 with nothing, a connection closed
    // unanswered, and a 302 pointing back to itself.
    sites.platform.setReply("/h5/error-body", { 500, "<!DOCTYPE html><title>broken</title><h1>broken</h1>" });
    sites.platform.setReply("/h5/error-empty", { 500, QByteArray() });
    sites.platform.setClosing("/h5/closed");
    const QString unreachableHost = QStringLiteral("https://127.0.0.1:%1/h5/").arg(closedPort());
    sites.platform.setReply("/h5/loop", { 302, QByteArray(), "text/html", { { "Location", "/h5/loop" } } });
    QTemporaryDir untrustedFiles;
    ASSERT_TRUE(makeUntrustedCertificate(untrustedFiles));
    // A second site serving through the untrusted certificate, so its member page fails on trust
    // alone.
    vntest::TestSite untrusted(
        untrustedFiles.filePath(QStringLiteral("cert.pem")), untrustedFiles.filePath(QStringLiteral("key.pem")));
    ASSERT_TRUE(untrusted.start());
    untrusted.setReply("/h5/member", { 200, "<!DOCTYPE html><title>member</title>" });

    const struct {
        const char* what;
        QString host;
        QString page;
        QString told;
    } cases[] = {
        { "HTTP 500 with a body", QString(), QStringLiteral("error-body"), kServerError },
        { "HTTP 500 without a body", QString(), QStringLiteral("error-empty"), kServerError },
        { "a connection closed without an answer", QString(), QStringLiteral("closed"), kUnreachable },
        { "a refused connection", unreachableHost, QStringLiteral("member"), kUnreachable },
        { "an untrusted certificate", untrusted.origin() + QStringLiteral("/h5/"), QStringLiteral("member"),
            kCertificate },
        { "a redirect loop", QString(), QStringLiteral("loop"), kRedirects },
    };
    // Each case moves the platform's web host to its own host, or to the platform's /h5/ when it
    // names none, and loads with a fresh manager; the panel must show within 2 s, well inside the
    // 15 s time-out, with the case's text and covering the whole area.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sites.moveWebHost(c.host.isEmpty() ? sites.platform.origin() + QStringLiteral("/h5/") : c.host);
        const QString url = (c.host.isEmpty() ? sites.platform.origin() + QStringLiteral("/h5/") : c.host) + c.page;
        MgrMiniBlink manager(&area, MgrMiniBlink::ChildWindow, kTimeoutMs);
        vntest::BoxWatcher watcher;
        manager.LoadUrl(url);
        // LoadUrl returns only after its wait, and by then no message box may have come up: the
        // cause belongs in the panel.
        EXPECT_TRUE(watcher.boxes.isEmpty()) << "told by the time-out";
        EXPECT_FALSE(manager.webView()->isVisible());
        ASSERT_TRUE(vntest::waitUntil([&] { return failure(&area) && failure(&area)->isVisible(); }, 2000));
        EXPECT_EQ(failure(&area)->text(), c.told);
        EXPECT_EQ(failure(&area)->geometry(), area.rect());
    }

    // The page mended, its failure's button shows it.
    sites.moveWebHost(sites.platform.origin() + QStringLiteral("/h5/"));
    // The closed page fails first; its reply is then changed to a 200 page, so the panel's reload
    // button must bring up the view with the mended title and hide the panel.
    MgrMiniBlink manager(&area, MgrMiniBlink::ChildWindow, kTimeoutMs);
    manager.LoadUrl(sites.platformPage(QStringLiteral("closed")));
    ASSERT_TRUE(vntest::waitUntil([&] { return failure(&area) && failure(&area)->isVisible(); }, 2000));
    sites.platform.setReply("/h5/closed", { 200, "<!DOCTYPE html><title>mended</title>" });
    QTest::mouseClick(failure(&area)->findChild<QPushButton*>(QStringLiteral("pBtn_Reload")), Qt::LeftButton);
    EXPECT_TRUE(manager.webView()->isVisible());
    EXPECT_EQ(manager.webView()->title(), QStringLiteral("mended"));
    EXPECT_FALSE(failure(&area)->isVisible());
}

// Loading a page is only a read: Esc leaves its waiting box at once, and the page
// area still says why the page did not come once its time-out passes.
TEST(PageLoadFailure, EscLeavesTheLoadingBoxAndThePageAreaStillSaysWhyLater)
{
    QWidget area;
    area.setGeometry(120, 80, 900, 600);
    area.show();
    vntest::TwoSites sites;
    // Takes the connection and never answers it.
    QTcpServer silent;
    // The server takes connections and never answers, so only the time-out can end the load.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QString host = QStringLiteral("https://127.0.0.1:%1/h5/").arg(silent.serverPort());
    sites.moveWebHost(host);
    constexpr int kShortTimeoutMs = 4000;
    MgrMiniBlink manager(&area, MgrMiniBlink::ChildWindow, kShortTimeoutMs);
    bool left = false;
    // LoadUrl waits inside its modal loading box, so Escape is sent from a timer firing 300 ms
    // into that wait; a failed ASSERT here ends only the lambda.
    QTimer::singleShot(300, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr) << "no loading box";
        QTest::keyClick(box, Qt::Key_Escape);
        left = true;
    });
    QElapsedTimer waited;
    waited.start();
    manager.LoadUrl(host + QStringLiteral("member"));
    EXPECT_TRUE(left);
    // Under half of the 4000 ms time-out, that is 2000 ms, shows Escape ended the wait and not the
    // time-out.
    EXPECT_LT(waited.elapsed(), kShortTimeoutMs / 2) << "Esc did not leave the box";
    // Right after Escape the panel must not show yet, as no cause is known until the time-out.
    EXPECT_FALSE(failure(&area) && failure(&area)->isVisible()) << "told before its time";
    ASSERT_TRUE(
        vntest::waitUntil([&] { return failure(&area) && failure(&area)->isVisible(); }, kShortTimeoutMs + 3000));
    EXPECT_EQ(failure(&area)->text(), kNoAnswer);
    EXPECT_FALSE(manager.webView()->isVisible());
}

} // namespace
