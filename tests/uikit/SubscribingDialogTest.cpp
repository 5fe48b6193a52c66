// The customer-analysis subscription page in its dialog, from the demo cloud.
#include "TwoSites.h"
#include "WebEnvironment.h"

#include "tests/support/LogCapture.h"

#include "tests/support/Wait.h"
#include "uikit/SubscribingCustomerAnalysisDialog.h"

#include <QSignalSpy>
#include <QWebEngineView>
#include <gtest/gtest.h>

TEST(SubscribingDialog, ThePageClosesTheDialogAfterTellingItsOwner)
{
    SubscribingCustomerAnalysisDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("客流分析业务定购"));
    bool visibleWhenTold = false;
    // Connected before the spy, this slot records the dialog's visibility at the moment the signal
    // fires, so the test can tell the owner heard before the dialog hid.
    QObject::connect(
        &dialog, &SubscribingCustomerAnalysisDialog::signalCloseDialog, [&] { visibleWhenTold = dialog.isVisible(); });
    QSignalSpy told(&dialog, &SubscribingCustomerAnalysisDialog::signalCloseDialog);

    // Loaded with the demo=close query, the page is expected to close the dialog by itself; up to
    // 20 s is allowed for both the signal and the hide.
    dialog.loadUrl(vntest::webPageUrl(QStringLiteral("bmsdp/subscribe"), QStringLiteral("demo=close")));
    dialog.show();

    ASSERT_TRUE(vntest::waitUntil([&] { return told.count() > 0 && !dialog.isVisible(); }, 20000));
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(visibleWhenTold) << "the owner hears of it before the dialog closes";
}

TEST(SubscribingDialog, APageThatIsNotThePlatformsCannotCloseIt)
{
    SubscribingCustomerAnalysisDialog dialog;
    QSignalSpy told(&dialog, &SubscribingCustomerAnalysisDialog::signalCloseDialog);
    dialog.show();
    bool loaded = false;
    // Only a load that finishes with ok true counts as ready before the close call is tried.
    QObject::connect(dialog.webView(), &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok; });
    dialog.loadUrl(vntest::webPageUrl(QStringLiteral("bmsdp/subscribe")));
    ASSERT_TRUE(vntest::waitUntil([&] { return loaded; }, 20000));

    // The platform's pages now live elsewhere: the page shown is another site's.
    vntest::TwoSites sites;
    vntest::LogCapture log;
    // Calls the client's close method through the Qt WebChannel from inside the page; the call
    // must be refused and logged, emit no signal and leave the dialog shown.
    vntest::evaluate(dialog.webView(),
        QStringLiteral("new QWebChannel(qt.webChannelTransport, "
                       "c => c.objects.PCClient.QtBridge_CloseInfo4SubscribingCustomerAnalysis());"));
    ASSERT_TRUE(vntest::waitUntil([&] { return log.text().find("refused") != std::string::npos; }, 5000));
    EXPECT_EQ(told.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}
