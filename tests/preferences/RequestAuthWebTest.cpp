// The permission dialog with a page of the demo cloud: only its own page closes it.
#include "preferences/WgtRequestAuth.h"
#include "tests/support/Wait.h"
#include "tests/uikit/WebEnvironment.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(RequestAuthDialog, ItsOwnPageClosesItAndItTellsThePageType)
{
    QWidget host;
    host.resize(800, 600);
    host.show();
    // This dialog loads the same page without the close request and must stay shown while the
    // other dialog finishes.
    WgtRequestAuth staying(&host);
    staying.resize(400, 300);
    staying.show();
    staying.LoadUrl(vntest::webPageUrl(QStringLiteral("rumo/people")).toUtf8().constData(), 3);
    ASSERT_TRUE(staying.isVisible());

    WgtRequestAuth closing(&host);
    closing.resize(400, 300);
    closing.show();
    // Both spies exist before the closing page loads, so a finish from either dialog is counted,
    // and the staying one must count none.
    QSignalSpy finished(&closing, &WgtRequestAuth::signalFinish);
    QSignalSpy stayingFinished(&staying, &WgtRequestAuth::signalFinish);
    closing.LoadUrl(
        vntest::webPageUrl(QStringLiteral("rumo/people"), QStringLiteral("demo=close")).toUtf8().constData(), 2);

    ASSERT_TRUE(vntest::waitUntil([&] { return finished.count() == 1; }, 20000));
    // The finish signal carries the number given to LoadUrl, 2 here, not the staying dialog's 3.
    EXPECT_EQ(finished.first().first().toInt(), 2);
    EXPECT_FALSE(closing.isVisible());
    EXPECT_TRUE(staying.isVisible()) << "another page's request is not this dialog's";
    EXPECT_EQ(stayingFinished.count(), 0);
}
