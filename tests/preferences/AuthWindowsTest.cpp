/*
 * Tests three authorization widgets. The authority overlay's button and notice link each emit
 * signalLoadAuth with a page type. The prompt box's two buttons and Escape each end exec() with a
 * fixed result. The request dialog ignores close requests from the bridge singleton that do not
 * name it, and emits signalFinish once when it is closed itself.
 */
#include "preferences/AuthMessageBox.h"
#include "preferences/WgtAuthority.h"
#include "preferences/WgtRequestAuth.h"
#include "provider/jsbridge/VnJsBridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

TEST(AuthorityOverlay, ButtonAndLinkAskForTheirPageTypes)
{
    WgtAuthority overlay;
    auto* pages = overlay.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    EXPECT_EQ(pages->currentIndex(), 0);
    QSignalSpy asked(&overlay, &WgtAuthority::signalLoadAuth);

    // The button is clicked while page 0 is current, and it asks for type 0. The page switch comes
    // after it, so the recorded order is button first, then link.
    overlay.findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
    overlay.setCurrentIndex(1);
    EXPECT_EQ(pages->currentIndex(), 1);
    auto* notice = overlay.findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
    EXPECT_TRUE(notice->toHtml().contains(QStringLiteral("立即申请")));
    EXPECT_FALSE(overlay.findChild<QLabel*>(QStringLiteral("label"))->pixmap(Qt::ReturnByValue).isNull())
        << "the notice has its icon";
    // Emitting anchorClicked directly stands in for a press on the notice's link. The link asks
    // for type 1 even though its target is only "#".
    emit notice->anchorClicked(QUrl(QStringLiteral("#")));

    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.at(0).first().toInt(), 0);
    EXPECT_EQ(asked.at(1).first().toInt(), 1) << "whatever the link's target";
    // The source staying empty shows that the overlay handles the link itself and the browser
    // never navigates to it.
    EXPECT_EQ(notice->source(), QUrl()) << "the browser does not follow the link";
}

TEST(AuthPrompt, ButtonsAndEscapeGiveTheirResults)
{
    const struct {
        const char* what;
        std::function<void(AuthMessageBox&)> answer;
        int result;
    } cases[] = {
        { "got it", [](AuthMessageBox& box) { box.findChild<QPushButton*>(QStringLiteral("pBtn_Cancel"))->click(); },
            1 },
        { "certify now",
            [](AuthMessageBox& box) { box.findChild<QPushButton*>(QStringLiteral("pBtn_Confirm"))->click(); }, 0 },
        { "escape",
            [](AuthMessageBox& box) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&box, &escape);
            },
            1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AuthMessageBox box;
        box.setContent(QStringLiteral("<b>认证</b>"), QStringLiteral("请先认证"));
        box.setConfirmText(QStringLiteral("去认证"));
        // The title label is plain text, so markup passed as the title is shown literally rather
        // than rendered.
        EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lab_Title"))->textFormat(), Qt::PlainText);
        EXPECT_EQ(box.findChild<QPushButton*>(QStringLiteral("pBtn_Confirm"))->text(), QStringLiteral("去认证"));
        // exec() blocks in its own event loop, so the answer is queued on a zero-delay timer. It
        // runs inside that loop and ends it.
        QTimer::singleShot(0, &box, [&] { c.answer(box); });
        box.exec();
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), c.result);
    }
}

TEST(RequestAuthDialog, AnotherPagesCloseRequestLeavesItOpen)
{
    WgtRequestAuth dialog;
    dialog.show();
    QSignalSpy finished(&dialog, &WgtRequestAuth::signalFinish);
    int otherView = 0;
    // One request carries another view's address and one carries null. Neither may close or finish
    // this dialog.
    emit Base::CSingleton<VnJsBridge>::Instance().signalCloseWidget(&otherView);
    emit Base::CSingleton<VnJsBridge>::Instance().signalCloseWidget(nullptr);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(finished.count(), 0);

    dialog.close();
    ASSERT_EQ(finished.count(), 1);
    // Closing the dialog directly finishes with -1, the value used when no page was loaded.
    EXPECT_EQ(finished.first().first().toInt(), -1) << "no page was loaded";
}
