/*
 * Tests the kit's notices: VnTip, ZRToastDlg, VnDlgWaiting and WgtLoading, used alone and through
 * CommonUIProxy. Many of these block in a modal loop, so actions on them are queued beforehand
 * with a zero timer or vntest::whenModal and run from inside that loop. Widths are checked against
 * the font metrics of the same text. Clean-up is checked through QPointer, the list of top-level
 * windows and the process's thread count.
 */
#include "UiTestHelpers.h"

#include "uikit/CommonUIProxy.h"
#include "uikit/VnDlgWaiting.h"
#include "uikit/VnTip.h"
#include "uikit/WgtLoading.h"
#include "uikit/ZRToastDlg.h"

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

int textWidth(const QString& family, int pixelSize, const QString& text)
{
    // An empty family means the application font; the pixel size is set either way.
    QFont font = family.isEmpty() ? QApplication::font() : QFont(family);
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).horizontalAdvance(text);
}

int osThreads()
{
    // Each entry of /proc/self/task is one thread of this process, so this count works only where
    // that Linux directory exists.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QList<ZRToastDlg*> liveToasts()
{
    QList<ZRToastDlg*> toasts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* toast = qobject_cast<ZRToastDlg*>(window))
            toasts << toast;
    }
    return toasts;
}

} // namespace

TEST(Tip, WidthFollowsItsTextAndItShowsCentredForItsDuration)
{
    EXPECT_EQ(VnTip(VnTip::Success, QString(), 10).width(), 106);
    const QString text = QStringLiteral("保存成功");
    // 106 is the width with no text; a text adds its advance at 14 pixels.
    EXPECT_EQ(VnTip(VnTip::Success, text, 10).width(), textWidth(QString(), 14, text) + 106);

    QWidget parent;
    parent.setGeometry(100, 100, 800, 600);
    parent.show();
    VnTip tip(VnTip::Failure, text, 30, &parent);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(tip.exec(), QDialog::Accepted) << "it closes itself";
    // Given 30 ms, at least 25 must pass before exec returns.
    EXPECT_GE(clock.elapsed(), 25);
    EXPECT_EQ(tip.geometry().center(), parent.geometry().center());
}

TEST(Tip, SuccessAndFailureTipsShowTheirPictureAndText)
{
    for (const bool success : { true, false }) {
        QString shown;
        bool picture = false;
        // The action is queued before the call because showSuccessTip and showFailTip block in the
        // tip's modal loop until the action accepts it.
        vntest::whenModal([&](QWidget* tip) {
            shown = tip->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text();
            picture = !tip->findChild<QLabel*>(QStringLiteral("lab_Ico"))->pixmap(Qt::ReturnByValue).isNull();
            static_cast<QDialog*>(tip)->accept();
        });
        if (success)
            CommonUIProxy::showSuccessTip(QStringLiteral("保存成功"), nullptr);
        else
            CommonUIProxy::showFailTip(QStringLiteral("保存失败"), nullptr);
        EXPECT_EQ(shown, success ? QStringLiteral("保存成功") : QStringLiteral("保存失败"));
        EXPECT_TRUE(picture);
    }
}

// A long tip holds the window while it shows: a click on it ends it at once.
TEST(Tip, AClickClosesIt)
{
    VnTip tip(VnTip::Failure, QStringLiteral("磁盘空间不足"), 60000);
    // On its text, as a user would click.
    QTimer::singleShot(0, &tip, [&] {
        QTest::mouseClick(tip.findChild<QLabel*>(QStringLiteral("lab_Desc")), Qt::LeftButton, {}, QPoint(2, 2));
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(tip.exec(), QDialog::Accepted);
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST(Toast, HundredToastsLeaveNoWindowOrThreadBehind)
{
    const int threadsBefore = osThreads();
    for (int i = 0; i < 100; ++i)
        ZRToastDlg::showToast(QStringLiteral("已添加"), nullptr, 0);
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            // Deferred deletions are flushed on each poll, before the windows are counted.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return liveToasts().isEmpty();
        },
        10000));
    // All 100 toasts together may leave at most two more threads than before.
    EXPECT_LE(osThreads(), threadsBefore + 2);
}

TEST(Toast, ClosesAfterItsSecondsAndRestartsOnNewText)
{
    ZRToastDlg toast;
    toast.setTextAndShow(QStringLiteral("第一条"), 60);
    // The second call replaces both the text and the 60-second time, so the toast hides within 5
    // s.
    toast.setTextAndShow(QStringLiteral("第二条"), 0);
    EXPECT_TRUE(toast.isVisible());
    EXPECT_EQ(toast.findChild<QLabel*>()->text(), QStringLiteral("第二条"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toast.isVisible(); }, 5000));
    // After hiding, the toast is still a top-level window.
    EXPECT_TRUE(toast.isWindow());
}

TEST(Waiting, WidthAndCentring)
{
    QWidget wide;
    wide.setGeometry(0, 0, 1000, 800);
    wide.show();
    VnDlgWaiting shortText(QStringLiteral("加载中"), 1000, &wide);
    // 160 is the width for a short text. A wider text sets the width to its advance at 13 pixels
    // in Microsoft YaHei, plus 24.
    EXPECT_EQ(shortText.width(), 160);
    EXPECT_EQ(shortText.geometry().center(), wide.geometry().center());

    const QString longText = QStringLiteral("正在同步设备列表与分组信息，请稍候再试一次吧");
    VnDlgWaiting longOne(longText, 1000, &wide);
    EXPECT_EQ(longOne.width(), textWidth(QStringLiteral("Microsoft YaHei"), 13, longText) + 24);
    EXPECT_GT(longOne.width(), 160);

    QWidget narrow;
    narrow.setGeometry(300, 200, 100, 60);
    narrow.show();
    VnDlgWaiting overNarrow(QStringLiteral("加载中"), 1000, &narrow);
    // The narrow widget's centre is (300 + 50, 200 + 30).
    EXPECT_EQ(overNarrow.pos(), QPoint(350, 230)) << "its corner lands on the narrow widget's centre";
}

TEST(Waiting, TimeOutAcceptsStopRejectsAndKeysDoNothing)
{
    QWidget anchor;
    anchor.show();
    VnDlgWaiting timed(QStringLiteral("加载中"), 0, &anchor);
    QSignalSpy timedOut(&timed, &VnDlgWaiting::signalTimeout);
    // A time-out of 0 ends the wait at once as Accepted and emits signalTimeout once.
    EXPECT_EQ(timed.startWaiting(), QDialog::Accepted);
    EXPECT_EQ(timedOut.count(), 1);

    VnDlgWaiting stopped(QStringLiteral("加载中"), 60000, &anchor);
    QSignalSpy stoppedOut(&stopped, &VnDlgWaiting::signalTimeout);
    vntest::whenModal([&stopped](QWidget* modal) {
        for (const int key : { Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter })
            QTest::keyClick(modal, Qt::Key(key));
        EXPECT_TRUE(modal->isVisible()) << "the keyboard cannot dismiss it";
        EXPECT_EQ(modal->findChild<QLabel*>(QStringLiteral("lab_Movie"))->movie()->state(), QMovie::Running);
        // Only stopWaiting ends this run, and it ends it as Rejected with no time-out signal.
        EXPECT_TRUE(stopped.stopWaiting());
    });
    EXPECT_EQ(stopped.startWaiting(), QDialog::Rejected);
    EXPECT_EQ(stoppedOut.count(), 0);

    // A leavable one ends its wait on Esc; its time-out still comes.
    VnDlgWaiting leavable(QStringLiteral("加载中"), 1500, &anchor);
    leavable.setLeavable(true);
    QSignalSpy leftOut(&leavable, &VnDlgWaiting::signalTimeout);
    QElapsedTimer held;
    held.start();
    vntest::whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(leavable.startWaiting(), QDialog::Rejected);
    EXPECT_LT(held.elapsed(), 1000) << "ended by the time-out, not by Esc";
    EXPECT_FALSE(leavable.isVisible());
    // The time-out still arrives after the dialog has left its run.
    EXPECT_TRUE(leftOut.wait(4000));
}

TEST(Waiting, ProxyHidesTheCurrentOneAndANestedOneNeverDestroysARunningDialog)
{
    QWidget anchor;
    anchor.show();

    QPointer<QWidget> outer;
    bool outerAliveAfterNested = false;
    bool hidInner = false;
    vntest::whenModal([&](QWidget* modal) {
        outer = modal;
        // A second waiting dialog replaces the first while the first is still in its modal loop.
        CommonUIProxy::showWaiting(QStringLiteral("正在注销，请稍候"), 0, &anchor);
        outerAliveAfterNested = !outer.isNull() && outer->isVisible();
        hidInner = CommonUIProxy::hideWaiting();
        // Ending the outer run is what lets the showWaiting call below return.
        static_cast<VnDlgWaiting*>(outer.data())->stopWaiting();
    });
    CommonUIProxy::showWaiting(QStringLiteral("加载中"), 60000, &anchor);
    EXPECT_TRUE(outerAliveAfterNested);
    EXPECT_TRUE(hidInner);
    EXPECT_TRUE(outer.isNull()) << "released once its own run has ended";

    // The showWaiting call below returns only once hideWaiting has ended this run.
    vntest::whenModal([](QWidget*) { EXPECT_TRUE(CommonUIProxy::hideWaiting()); });
    CommonUIProxy::showWaiting(QStringLiteral("加载中"), 60000, &anchor);
}

TEST(Loading, KeepsItsTextOnEmptyAndSharesOneAnimation)
{
    auto* first = new WgtLoading();
    EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("lab_PleaseWait"))->text(), QStringLiteral("加载中，请等待..."));
    // An empty text is ignored and the default stays.
    first->setLoadingText(QString());
    EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("lab_PleaseWait"))->text(), QStringLiteral("加载中，请等待..."));
    first->setLoadingText(QStringLiteral("关闭中..."));
    EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("lab_PleaseWait"))->text(), QStringLiteral("关闭中..."));

    WgtLoading second;
    QMovie* shared = second.findChild<QLabel*>(QStringLiteral("lab_Waiting"))->movie();
    ASSERT_NE(shared, nullptr);
    // Both panels show the same QMovie object.
    EXPECT_EQ(shared, first->findChild<QLabel*>(QStringLiteral("lab_Waiting"))->movie());
    EXPECT_EQ(shared->state(), QMovie::Running);
    EXPECT_TRUE(shared->isValid()) << "the animation's picture is missing";
    delete first;
    EXPECT_EQ(second.findChild<QLabel*>(QStringLiteral("lab_Waiting"))->movie(), nullptr)
        << "any panel's end ends the shared animation";
    WgtLoading third;
    // A panel made after that gets a running animation again.
    EXPECT_EQ(third.findChild<QLabel*>(QStringLiteral("lab_Waiting"))->movie()->state(), QMovie::Running);
}
