// The waiting, buffering and error pages of a video cell.
#include "videocell/WgtVideoBuffering.h"
#include "videocell/WgtVideoError.h"
#include "videocell/WgtVideoWaiting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>

namespace {

// Text of the QLabel with this object name under the page.
QString label(const QWidget* page, const char* name)
{
    return page->findChild<QLabel*>(QLatin1String(name))->text();
}

// Gives the colour at a fixed point of the pBtnIcon button's rendering, used to tell which icon
// picture is shown.
QColor iconMiddle(const WgtVideoError& page)
{
    auto* icon = page.findChild<QPushButton*>(QStringLiteral("pBtnIcon"));
    const QImage picture = icon->grab().toImage();
    // Off the glyph, inside both the triangle and the disc.
    return picture.pixelColor(picture.width() / 2 - 6, picture.height() / 2 + 6);
}

TEST(StatusPages, SpinnerIsMadeOnFirstShowReusedAndRunsOnlyWhileShown)
{
    // Both spinner pages must make no movie before their first show, then one valid running movie
    // of several frames, keep it across a repeated show event, stop it on hide and reuse it on the
    // next show.
    for (SpinnerPage* page : std::initializer_list<SpinnerPage*> { new WgtVideoWaiting, new WgtVideoBuffering }) {
        std::unique_ptr<SpinnerPage> owner(page);
        EXPECT_EQ(page->animation(), nullptr);
        page->show();
        QMovie* movie = page->animation();
        ASSERT_NE(movie, nullptr);
        EXPECT_TRUE(movie->isValid()) << movie->fileName().toStdString();
        EXPECT_GT(movie->frameCount(), 1);
        EXPECT_EQ(movie->state(), QMovie::Running);

        // A second show while it runs goes on from where it is.
        QElapsedTimer clock;
        clock.start();
        // Waits up to 2 s for the movie to pass frame 0, so a restart by the extra show event
        // would be visible as frame 0 again.
        while (movie->currentFrameNumber() == 0 && clock.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const int frame = movie->currentFrameNumber();
        ASSERT_GT(frame, 0);
        QShowEvent again;
        QApplication::sendEvent(page, &again);
        EXPECT_EQ(movie->currentFrameNumber(), frame);

        page->hide();
        EXPECT_EQ(movie->state(), QMovie::NotRunning);
        page->show();
        EXPECT_EQ(page->animation(), movie);
        EXPECT_EQ(movie->state(), QMovie::Running);
    }
}

TEST(StatusPages, TextsAreShownInChineseAndTipTextsAsGiven)
{
    WgtVideoWaiting waiting;
    WgtVideoBuffering buffering;
    WgtVideoError error;
    EXPECT_EQ(label(&waiting, "lab_PleaseWait"), QStringLiteral("加载中，请等待..."));
    EXPECT_EQ(label(&buffering, "lab_PleaseWait"), QStringLiteral("加载中，请等待..."));
    EXPECT_EQ(label(&error, "lab_Error"), QStringLiteral("错误"));

    // setTipText takes the text as given, an empty one included.
    waiting.setTipText(QString());
    EXPECT_EQ(label(&waiting, "lab_PleaseWait"), QString());
    buffering.setTipText(QStringLiteral("Play failed,retrying..."));
    EXPECT_EQ(label(&buffering, "lab_PleaseWait"), QStringLiteral("Play failed,retrying..."));
}

TEST(StatusPages, ErrorTextIsElidedToTheWidthAndComesBackWhole)
{
    WgtVideoError page;
    page.resize(488, 222);
    page.show();
    const QString message = QStringLiteral("播放失败，无法获取视频流，请检查设备的网络连接后重试");
    page.setErrorInfo(message, false);
    EXPECT_EQ(label(&page, "lab_Error"), message);

    // At 200 px wide the label is cut to end in an ellipsis (U+2026) and must fit within 200 - 44
    // - 24 = 132 px.
    page.resize(200, 222);
    const QString cut = label(&page, "lab_Error");
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_LT(cut.size(), message.size());
    const QFontMetrics metrics = page.findChild<QLabel*>(QStringLiteral("lab_Error"))->fontMetrics();
    EXPECT_LE(metrics.horizontalAdvance(cut), 200 - 44 - 24);

    // Widening again restores the whole message, so eliding starts from the kept full text and not
    // from the cut one.
    page.resize(488, 222);
    EXPECT_EQ(label(&page, "lab_Error"), message);
}

TEST(StatusPages, ErrorIconFollowsTheFinishedFlagAtOnce)
{
    WgtVideoError page;
    page.show();
    // Taken before any setErrorInfo; equal to the finished=true colour, so the page starts with
    // the message picture.
    const QColor finishedLook = iconMiddle(page);
    page.setErrorInfo(QStringLiteral("设备不在线"), false);
    const QColor warning = iconMiddle(page);
    page.setErrorInfo(QStringLiteral("播放完毕"), true);
    const QColor message = iconMiddle(page);

    // The warning picture is orange, the message picture blue.
    EXPECT_GT(warning.red(), warning.blue() + 100) << warning.name().toStdString();
    EXPECT_GT(message.blue(), message.red() + 100) << message.name().toStdString();
    EXPECT_EQ(finishedLook, message);
}

// Records the mouse and menu events a widget receives.
class EventLog : public QWidget {
public:
    QList<QEvent::Type> seen;

protected:
    void mousePressEvent(QMouseEvent*) override { seen << QEvent::MouseButtonPress; }
    void mouseReleaseEvent(QMouseEvent*) override { seen << QEvent::MouseButtonRelease; }
    void mouseDoubleClickEvent(QMouseEvent*) override { seen << QEvent::MouseButtonDblClick; }
    void contextMenuEvent(QContextMenuEvent*) override { seen << QEvent::ContextMenu; }
};

TEST(StatusPages, ClicksOnTheFloatingBufferingPageReachTheWidgetUnderIt)
{
    // With a parent the buffering page is a window of its own; press, release, double click and
    // context menu sent to it must reach the owner in that order.
    EventLog owner;
    auto* page = new WgtVideoBuffering(&owner);
    EXPECT_TRUE(page->isWindow());
    page->show();
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick }) {
        QMouseEvent event(type, QPointF(5, 5), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(page, &event);
    }
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(page, &menu);
    const QList<QEvent::Type> expected { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
        QEvent::MouseButtonDblClick, QEvent::ContextMenu };
    EXPECT_EQ(owner.seen, expected);

    // Without a parent the click goes nowhere and breaks nothing.
    WgtVideoBuffering alone;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&alone, &press);
}

// A hide event sent directly, as the window system would send it, must leave the page hidden and
// its movie stopped, and a later show must work again.
TEST(StatusPages, BufferingPageHiddenByTheWindowSystemStaysHidden)
{
    QWidget owner;
    auto* page = new WgtVideoBuffering(&owner);
    page->show();
    ASSERT_TRUE(page->isVisible());
    QHideEvent unmapped;
    QApplication::sendEvent(page, &unmapped);
    EXPECT_TRUE(page->isHidden());
    EXPECT_EQ(page->animation()->state(), QMovie::NotRunning);
    page->show();
    EXPECT_TRUE(page->isVisible());
}

} // namespace
