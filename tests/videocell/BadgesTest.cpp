// The recording and call badges.
#include "videocell/WgtVideoInRecording.h"
#include "videocell/WgtVideoInTalk.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Text of the badge's child QLabel named lab_Time.
QString timeLabel(const QWidget& badge)
{
    return badge.findChild<QLabel*>(QStringLiteral("lab_Time"))->text();
}

// Emits the badge's timer's timeout directly `times` times, so seconds advance with no real
// waiting; each emission adds one second.
void tick(WgtVideoInTalk& badge, int times)
{
    auto* timer = badge.findChild<QTimer*>();
    for (int i = 0; i < times; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
}

TEST(Badges, RecordingTimeIsTheLengthInHoursMinutesAndSecondsWrappingAfterADay)
{
    // 3661 s is 1 h 1 min 1 s, shown as "01:01:01"; 90061 is 86400 plus 3661 and wraps to the same
    // text; 86400 itself wraps to "00:00:00".
    const std::pair<qint64, const char*> table[] = {
        { 0, "00:00:00" },
        { 59, "00:00:59" },
        { 3600, "01:00:00" },
        { 3661, "01:01:01" },
        { 90061, "01:01:01" },
        { 86400, "00:00:00" },
    };
    for (const auto& [seconds, text] : table)
        EXPECT_EQ(WgtVideoInRecording::timeText(seconds), QLatin1String(text)) << seconds;
}

TEST(Badges, RecordingBadgeShowsFromZeroAndTakesTimesWithoutShowingItself)
{
    WgtVideoInRecording badge;
    EXPECT_EQ(badge.size(), QSize(172, 42));
    EXPECT_EQ(badge.findChild<QPushButton*>(QStringLiteral("pBtn_StopRecord"))->text(), QStringLiteral("停止录像"));

    // setRecordTime updates the label but does not show the badge.
    badge.setRecordTime(59);
    EXPECT_EQ(timeLabel(badge), QStringLiteral("00:00:59"));
    EXPECT_FALSE(badge.isVisible());

    // Each startRecordUi shows the badge and resets the time to zero, even after 3600 was set.
    badge.startRecordUi();
    EXPECT_TRUE(badge.isVisible());
    EXPECT_EQ(timeLabel(badge), QStringLiteral("00:00:00"));
    badge.setRecordTime(3600);
    badge.startRecordUi();
    EXPECT_EQ(timeLabel(badge), QStringLiteral("00:00:00"));
    badge.stopRecordUi();
    EXPECT_FALSE(badge.isVisible());
}

TEST(Badges, CallBadgeCountsItsOwnSecondsFromEachStart)
{
    WgtVideoInTalk badge;
    EXPECT_EQ(badge.findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("通话中"));
    auto* timer = badge.findChild<QTimer*>();
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_FALSE(timer->isActive());

    badge.startTalkUi(true);
    EXPECT_TRUE(badge.isVisible());
    EXPECT_TRUE(timer->isActive());
    // 65 ticks are 1 min 5 s, shown as "00:01:05".
    tick(badge, 65);
    EXPECT_EQ(timeLabel(badge), QStringLiteral("00:01:05"));

    // A second start while running resets the count to zero.
    badge.startTalkUi(true);
    EXPECT_EQ(timeLabel(badge), QStringLiteral("00:00:00"));
    tick(badge, 3);
    EXPECT_EQ(timeLabel(badge), QStringLiteral("00:00:03"));

    badge.stopTalkUi();
    EXPECT_FALSE(badge.isVisible());
    EXPECT_FALSE(timer->isActive());
}

TEST(Badges, CallBadgeButtonShowsTheKindOfCall)
{
    WgtVideoInTalk badge;
    auto* button = badge.findChild<QPushButton*>(QStringLiteral("pBtn_Ico"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("<html><head/><body><p>点击以挂断</p></body></html>"));
    // The button is grabbed after an intercom start (false) and after a duplex start (true); the
    // two pictures must differ and the duplex property must be set.
    badge.startTalkUi(false);
    const QImage intercom = button->grab().toImage();
    badge.startTalkUi(true);
    const QImage duplex = button->grab().toImage();
    EXPECT_EQ(button->property("duplex").toBool(), true);
    EXPECT_NE(intercom, duplex);
    // Neither is left blank: the red disc fills the button's corner-free middle.
    EXPECT_EQ(duplex.pixelColor(18, 4).red(), 0xF2);
}

TEST(Badges, EveryClickOfAButtonAsksAgain)
{
    WgtVideoInRecording recording;
    QSignalSpy stopRecord(&recording, &WgtVideoInRecording::signalStopRecord);
    WgtVideoInTalk talk;
    QSignalSpy stopTalk(&talk, &WgtVideoInTalk::signalStopTalk);
    // Each click emits its stop signal again: two rounds give exactly two emissions per badge,
    // with no latch after the first.
    for (int i = 0; i < 2; ++i) {
        recording.findChild<QPushButton*>(QStringLiteral("pBtn_StopRecord"))->click();
        talk.findChild<QPushButton*>(QStringLiteral("pBtn_Ico"))->click();
    }
    EXPECT_EQ(stopRecord.count(), 2);
    EXPECT_EQ(stopTalk.count(), 2);
    // Asking changes nothing by itself: the badges go when the player confirms.
    recording.startRecordUi();
    recording.findChild<QPushButton*>(QStringLiteral("pBtn_StopRecord"))->click();
    EXPECT_TRUE(recording.isVisible());
}

} // namespace
