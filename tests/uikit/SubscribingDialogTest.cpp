// The customer-analysis subscription page in its dialog, from the demo cloud.
#include "WebEnvironment.h"

#include "tests/support/Wait.h"
#include "uikit/SubscribingCustomerAnalysisDialog.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(SubscribingDialog, ThePageClosesTheDialogAfterTellingItsOwner)
{
    SubscribingCustomerAnalysisDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("客流分析业务定购"));
    bool visibleWhenTold = false;
    QObject::connect(
        &dialog, &SubscribingCustomerAnalysisDialog::signalCloseDialog, [&] { visibleWhenTold = dialog.isVisible(); });
    QSignalSpy told(&dialog, &SubscribingCustomerAnalysisDialog::signalCloseDialog);

    dialog.loadUrl(vntest::webPageUrl(QStringLiteral("bmsdp/subscribe"), QStringLiteral("demo=close")));
    dialog.show();

    ASSERT_TRUE(vntest::waitUntil([&] { return told.count() > 0 && !dialog.isVisible(); }, 20000));
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(visibleWhenTold) << "the owner hears of it before the dialog closes";
}
