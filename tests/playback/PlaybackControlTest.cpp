// The timeline strip over a fake media core, with the clock pinned: day data,
// drags, steps, spans, the date popup, device status, log-out and painting.
#include "FakeTimelineCore.h"

#include "foundation/CSignalCtrlMsg.h"
#include "playback/TimelineRuler.h"
#include "playback/WgtPlaybackControl.h"
#include "playback/WgtTimelineTip.h"
#include "provider/sharedata/Language.h"
#include "tests/support/LocalConfigReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTimeZone.h"
#include "uikit/QCalendarDateWidget.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kMinute = 60000;
constexpr qint64 kHour = 60 * kMinute;

// ms of hh:mm:ss.zzz on 2024-05-02 at UTC+8, whatever the computer's zone.
qint64 at(int h, int m, int s = 0, int ms = 0)
{
    return QDateTime(QDate(2024, 5, 2), QTime(0, 0), Qt::OffsetFromUTC, 28800).toMSecsSinceEpoch() + h * kHour
        + m * kMinute + s * 1000 + ms;
}

std::shared_ptr<SPECIFIC_REGION> region(qint64 start, qint64 end, int type = 0)
{
    auto record = std::make_shared<SPECIFIC_REGION>();
    record->startTime = start;
    record->endTime = end;
    record->eventType = type;
    return record;
}

CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

class PlaybackControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strip.setCore(&core);
        strip.setClock([this] { return now; });
        strip.resize(1000, WgtPlaybackControl::kHeight);
    }

    // A day whose last section starts at 10:05 and holds events of kinds 2 and 1.
    void loadDay()
    {
        strip.slotGetSectionAndEventListFinish({ region(at(8, 0), at(9, 0)), region(at(10, 5), at(11, 0)) },
            { region(at(8, 10), at(8, 20), 2), region(at(10, 0), at(10, 30), 1) });
    }

    void drag(const std::vector<int>& xs)
    {
        QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(xs.front(), 20));
        for (size_t i = 1; i < xs.size(); ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(xs[i], 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&strip, &move);
        }
        QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(xs.back(), 20));
    }

    QPushButton* button(const char* name) { return strip.findChild<QPushButton*>(QString::fromLatin1(name)); }
    QString tipTime() { return strip.timelineTip()->findChild<QLabel*>(QStringLiteral("lab_Time"))->text(); }
    bool tipIconShown() { return !strip.timelineTip()->findChild<QLabel*>(QStringLiteral("lab_Type"))->isHidden(); }

    FakeTimelineCore core;
    qint64 now = at(15, 30);
    WgtPlaybackControl strip;
};

TEST_F(PlaybackControlTest, DayDataCentresTheLastSectionAndAllowsTheStrip)
{
    strip.setEnabled(false);
    emit hub().signalGetSectionAndEventListStart();
    EXPECT_FALSE(strip.isEnabled());
    loadDay();
    EXPECT_TRUE(strip.isEnabled());
    EXPECT_TRUE(strip.isShowEnabled());
    EXPECT_EQ(strip.currentTime(), at(10, 5));
    EXPECT_EQ(strip.currentDate(), TimelineRuler::dayOf(at(10, 5), 8));
    EXPECT_EQ(strip.utcOffset(), 8);
    EXPECT_TRUE(tipIconShown()) << "10:05 lies in the motion event";

    // Clearing keeps the time and still lets the strip show.
    strip.setShowEnabled(false);
    emit hub().signalClearSectionAndEventLis();
    EXPECT_TRUE(strip.isShowEnabled());
    EXPECT_EQ(strip.currentTime(), at(10, 5));
}

// The host hears, once the strip may show, of each day or failure that arrives, so that a pointer
// already resting on the video sees the strip.
TEST_F(PlaybackControlTest, TheHostHearsEachTimeTheStripMayShow)
{
    QStringList heard;
    strip.setShowAllowedHandler([&] { heard << (strip.isShowEnabled() ? "may show" : "may not show"); });
    emit hub().signalGetSectionAndEventListStart();
    EXPECT_TRUE(heard.isEmpty());
    loadDay();
    emit hub().signalZRGetSectionAndEventListFinish({ region(at(9, 0), at(9, 30)) }, {});
    emit hub().signalSectionListFailed(at(0, 0));
    EXPECT_EQ(heard, (QStringList { "may show", "may show", "may show" }));
}

TEST_F(PlaybackControlTest, SecondPlatformDayFromAWorkerIsTakenBeforeTheWorkerGoesOn)
{
    bool taken = false;
    QThread* worker = QThread::create([&] {
        emit hub().signalZRGetSectionAndEventListFinish({ region(at(7, 0), at(7, 30)) }, {});
        taken = strip.currentTime() == at(7, 0);
    });
    worker->start();
    while (!worker->wait(10))
        QCoreApplication::processEvents();
    delete worker;
    EXPECT_TRUE(taken);
    // From the strip's own thread the day arrives too, without waiting for itself.
    emit hub().signalZRGetSectionAndEventListFinish({ region(at(9, 0), at(9, 30)) }, {});
    EXPECT_EQ(strip.currentTime(), at(9, 0));
}

TEST(FindCurrentRegion, ScansFromTheLastFoundEvent)
{
    const SpecificRegionList events
        = { region(100, 200, 1), region(150, 300, 0), region(400, 500, 2), region(450, 600, 3) };
    struct Case {
        qint64 time;
        int startIndex;
        int type;
        int index;
    };
    const Case cases[] = {
        { 120, 0, 1, 0 }, // only the first holds it
        { 460, 0, 3, 3 }, // the later of two is found first from the end
        { 400, 0, 0, 0 }, // a start is not inside on the first scan, nor held ending anywhere
        { 200, 2, 0, 1 }, // the second scan leaves out an event's end: the next one holds it
        { 170, 2, 1, 0 }, // the second scan looks before the last found index
        { 250, 0, 0, 1 }, // found with kind 0 and nothing of another kind: 0, the index moves
        { 700, 1, 0, 1 }, // nothing: the index stays
        { 120, -1, 1, 0 }, // an index outside the list counts as 0
        { 120, 9, 1, 0 },
    };
    for (const Case& c : cases) {
        int index = c.startIndex;
        EXPECT_EQ(WgtPlaybackControl::FindCurrentRegion(events, c.time, &index), c.type) << c.time;
        EXPECT_EQ(index, c.index) << c.time << " from " << c.startIndex;
    }
    int index = -1;
    EXPECT_EQ(WgtPlaybackControl::FindCurrentRegion({}, 120, &index), 0);
}

TEST_F(PlaybackControlTest, DraggingSeeksOnceByTheRulersScale)
{
    loadDay();
    strip.slotChangeTimeSpan(1);
    const qint64 start = strip.currentTime();
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(436, 20));
    EXPECT_EQ(core.calls, QStringList { QStringLiteral("stopPlaybackTimeline") });
    EXPECT_TRUE(strip.timelineTip()->isVisible());
    EXPECT_EQ(tipTime(), QStringLiteral("05/02 10:05:00"));
    EXPECT_EQ(strip.timelineTip()->x() + 57, strip.mapToGlobal(QPoint(436, 0)).x());
    EXPECT_EQ(strip.timelineTip()->geometry().bottom() + 1, strip.mapToGlobal(QPoint(0, 0)).y());

    for (int x : { 400, 336 }) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &move);
    }
    // The playing time does not move the ruler while it is held.
    emit hub().signalWindowPlayTime(-1, at(12, 0));
    EXPECT_EQ(strip.currentTime(), start + 851060);
    EXPECT_EQ(tipTime(), QStringLiteral("05/02 10:19:11"));
    EXPECT_TRUE(tipIconShown()) << "10:19 lies in the motion event";
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(336, 20));

    EXPECT_FALSE(strip.timelineTip()->isVisible());
    EXPECT_EQ(core.seeks, QList<VnInt64> { start + 851060 });
    EXPECT_EQ(core.forwards, QList<bool> { false });
}

TEST_F(PlaybackControlTest, PressAndReleaseWithoutMovingSeeksNothingAndTheStripFollowsAgain)
{
    loadDay();
    drag({ 436 });
    drag({ 436, 300, 436 });
    EXPECT_TRUE(core.seeks.isEmpty());
    EXPECT_EQ(core.calls,
        QStringList(
            { "stopPlaybackTimeline", "resumePlaybackTimeline", "stopPlaybackTimeline", "resumePlaybackTimeline" }));
    // A right press starts no drag.
    QTest::mousePress(&strip, Qt::RightButton, Qt::NoModifier, QPoint(436, 20));
    EXPECT_EQ(core.calls.count(QStringLiteral("stopPlaybackTimeline")), 2);
    QTest::mouseRelease(&strip, Qt::RightButton, Qt::NoModifier, QPoint(436, 20));
}

TEST_F(PlaybackControlTest, DragsAndStepsStopAtTheEdgesOfTheShownDay)
{
    loadDay();
    strip.slotChangeTimeSpan(4); // two hours a tick: the whole ruler is a day
    drag({ 436, 1200 }); // kept at the ruler's right end, 12 hours earlier
    EXPECT_EQ(core.seeks.takeLast(), at(0, 0));
    strip.slotUIChangeTimelineTime(at(13, 0));
    drag({ 436, 300, 0 });
    EXPECT_EQ(core.seeks.takeLast(), at(23, 59, 59, 999));

    strip.slotForwardTime();
    EXPECT_EQ(core.seeks.takeLast(), at(23, 59, 59, 999)) << "the last step emits the same time again";
    strip.slotUIChangeTimelineTime(at(0, 30));
    strip.slotBackwardTime();
    EXPECT_EQ(core.seeks.takeLast(), at(0, 0));
    strip.slotBackwardTime();
    EXPECT_EQ(core.seeks.takeLast(), at(0, 0));
    strip.slotChangeTimeSpan(0);
    strip.slotForwardTime();
    EXPECT_EQ(core.seeks.takeLast(), at(0, 5));
}

TEST_F(PlaybackControlTest, TooNarrowAStripIgnoresDragsAndStillPaints)
{
    // Over a narrow cell the strip is narrower than its buttons want.
    QWidget cell;
    WgtPlaybackControl narrow(&cell);
    narrow.setCore(&core);
    narrow.slotGetSectionAndEventListFinish({ region(at(10, 5), at(11, 0)) }, {});
    for (int width : { 154, 120 }) {
        narrow.setGeometry(0, 0, width, WgtPlaybackControl::kHeight);
        ASSERT_EQ(narrow.width(), width);
        QTest::mousePress(&narrow, Qt::LeftButton, Qt::NoModifier, QPoint(60, 20));
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&narrow, &move);
        QTest::mouseRelease(&narrow, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        EXPECT_EQ(narrow.currentTime(), at(10, 5)) << width;
        EXPECT_FALSE(narrow.grab().isNull());
    }
    EXPECT_TRUE(core.seeks.isEmpty());
}

TEST_F(PlaybackControlTest, OnlyThePlaybackWindowsTimeMovesTheStrip)
{
    loadDay();
    emit hub().signalWindowPlayTime(-2, at(13, 0));
    emit hub().signalWindowPlayTime(0, at(13, 0));
    EXPECT_EQ(strip.currentTime(), at(10, 5));
    emit hub().signalWindowPlayTime(-1, at(13, 0));
    EXPECT_EQ(strip.currentTime(), at(13, 0));
    // A day's start moves the shown day; the start-time notice moves only the time.
    emit hub().signal_zr_UIChangeTimelineDate(at(0, 0) - TimelineRuler::kDayMs);
    EXPECT_EQ(strip.currentDate(), TimelineRuler::dayOf(at(0, 0), 8) - 1);
    emit hub().signalModifyStartTime(at(14, 0));
    EXPECT_EQ(strip.currentTime(), at(14, 0));
    EXPECT_EQ(strip.currentDate(), TimelineRuler::dayOf(at(0, 0), 8) - 1);
}

TEST_F(PlaybackControlTest, ReduceAndEnlargeStayWithinTheFiveSpans)
{
    auto* slider = strip.findChild<QSlider*>(QStringLiteral("sld_TimeSpan"));
    button("pBtn_Reduce")->click();
    EXPECT_EQ(strip.timeSpan(), 0);
    for (int i = 0; i < 6; ++i)
        button("pBtn_Enlarge")->click();
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(strip.timeSpan(), 4);
    button("pBtn_Reduce")->click();
    EXPECT_EQ(strip.timeSpan(), 3);
}

TEST_F(PlaybackControlTest, PickingADayStopsPlaybackAndAsksForThatDay)
{
    const QDateTime picked(QDate(2024, 4, 20), QTime(15, 30, 12), Qt::OffsetFromUTC, 28800);
    strip.slotSetDate(picked);
    ASSERT_EQ(core.calls, (QStringList { QStringLiteral("StopPlayback"), QStringLiteral("SetCurrentPlaybackDate") }));
    EXPECT_EQ(core.dates.at(0).deviceId, QStringLiteral("sdk-demo-0001"));
    EXPECT_EQ(core.dates.at(0).end, QDateTime(QDate(2024, 4, 20), QTime(23, 59, 59, 900), Qt::OffsetFromUTC, 28800));
    EXPECT_EQ(core.dates.at(0).storage, 1);

    const QDateTime today(QDate(2024, 5, 2), QTime(15, 30, 12), Qt::OffsetFromUTC, 28800);
    strip.slotSetDate(today);
    EXPECT_EQ(core.dates.at(1).end, today) << "today is asked for up to the calendar's time";
}

// Positions within 2 px: the test platform may add a window frame to the shown strip.
void expectNear(const QPoint& actual, const QPoint& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 2);
    EXPECT_NEAR(actual.y(), expected.y(), 2);
}

TEST_F(PlaybackControlTest, DatePopupOpensAboveTheDateButtonFurtherLeftTheFirstTime)
{
    QWidget* popup = strip.datePopup();
    const QPushButton* date = button("pBtn_DatePicker");
    strip.show();
    // Room on the screen: centred on the button, 290 px above the strip.
    strip.move(-700, 400);
    const int firstWidth = popup->width();
    strip.slotPickDate();
    expectNear(popup->pos(), strip.mapToGlobal(QPoint(date->x() - firstWidth / 2 - 85, -290)));
    popup->hide();
    strip.slotPickDate();
    expectNear(popup->pos(), strip.mapToGlobal(QPoint(date->x() - popup->width() / 2, -290)));
    popup->hide();
    // Too close to the screen's right edge: right-aligned with the button.
    strip.move(300, 400);
    strip.slotPickDate();
    expectNear(popup->pos(), strip.mapToGlobal(QPoint(date->x() + date->width() - popup->width(), -290)));
    popup->hide();
}

TEST_F(PlaybackControlTest, TheCalendarsDayNamesFollowTheInterfaceLanguage)
{
    const auto calendarLanguage = [](const WgtPlaybackControl& control) {
        return control.datePopup()->findChild<QCalendarDateWidget*>()->locale().language();
    };
    EXPECT_EQ(calendarLanguage(strip), QLocale::Chinese);

    vn::SetLanguage("english");
    const WgtPlaybackControl english;
    EXPECT_EQ(calendarLanguage(english), QLocale::English);
    vntest::resetLocalConfig();
}

TEST_F(PlaybackControlTest, ThePlaybackDeviceGoingAwayHidesTheStrip)
{
    struct Case {
        QString device;
        ZR_DEV_STATUS_E status;
        bool hidden;
    };
    const Case cases[] = {
        { QStringLiteral("other"), ZR_DEV_STATUS_DELETED, false },
        { QString(), ZR_DEV_STATUS_DELETED, false },
        { QStringLiteral("sdk-demo-0001"), ZR_DEV_STATUS_OFFLINE, false },
        { QStringLiteral("sdk-demo-0001"), ZR_DEV_STATUS_SWITCHED_OFF, false },
        { QStringLiteral("sdk-demo-0001"), ZR_DEV_STATUS_DELETED, true },
        { QStringLiteral("sdk-demo-0001"), ZR_DEV_STATUS_UNSHARED, true },
    };
    for (const Case& c : cases) {
        strip.setShowEnabled(true);
        strip.showIfEnabled();
        emit hub().signalDeviceStatusChanged(c.device, c.status);
        EXPECT_EQ(strip.isHidden(), c.hidden) << c.device.toStdString() << " " << c.status;
        EXPECT_EQ(strip.isShowEnabled(), !c.hidden);
        strip.showIfEnabled();
        EXPECT_EQ(strip.isHidden(), c.hidden);
    }
}

TEST_F(PlaybackControlTest, TodayIsTheDevicesDay)
{
    // 01:00 at UTC+8 is the evening before in UTC and further west; noon and the calendar follow UTC+8.
    now = at(1, 0);
    strip.SetCurrentTimeToLocal();
    EXPECT_EQ(strip.currentTime(), at(12, 0));
    strip.resetCalendarDate();
    strip.slotPickDate();
    auto* calendar = strip.datePopup()->findChild<QCalendarWidget*>();
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 5, 2));
    EXPECT_EQ(calendar->maximumDate(), QDate(2024, 5, 2));
    strip.datePopup()->hide();
    // A pick of that day is today, asked up to its time, whatever the computer's date.
    const QDateTime today(QDate(2024, 5, 2), QTime(0, 50), Qt::OffsetFromUTC, 28800);
    strip.slotSetDate(today);
    EXPECT_EQ(core.dates.at(0).end, today);

    loadDay();
    emit hub().signalLogout();
    EXPECT_EQ(strip.currentTime(), at(12, 0));
    EXPECT_EQ(strip.utcOffset(), 8);
}

TEST_F(PlaybackControlTest, AroundMidnightTheCalendarsTodayItsNowAndTheAskedDayAreTheDevicesDay)
{
    // 00:30 at UTC+8 is 16:30 of the day before on a computer at UTC.
    vntest::ScopedTimeZone utc("UTC");
    now = at(0, 30);
    strip.slotPickDate();
    auto* calendar = strip.datePopup()->findChild<QCalendarDateWidget*>();
    EXPECT_EQ(calendar->today(), QDate(2024, 5, 2));
    EXPECT_EQ(calendar->maximumDate(), QDate(2024, 5, 2));
    calendar->setSelectedDate(QDate(2024, 4, 28));
    calendar->findChild<QPushButton*>(QStringLiteral("CalendarTodayBtn"))->click();
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 5, 2));
    calendar->findChild<QPushButton*>(QStringLiteral("CalendarEnsureBtn"))->click();
    ASSERT_EQ(core.dates.size(), 1);
    EXPECT_EQ(core.dates.at(0).end.toMSecsSinceEpoch(), at(0, 30)) << "today, up to now";

    // The strip names the day its ruler shows.
    strip.slotGetSectionAndEventListFinish({ region(at(0, 5), at(0, 20)) }, {});
    EXPECT_EQ(strip.shownDay(), QDate(2024, 5, 2));
}

TEST_F(PlaybackControlTest, BarsAndRulerArePaintedWhereTheScaleSays)
{
    strip.slotGetSectionAndEventListFinish({ region(at(10, 0), at(11, 0)) }, { region(at(10, 20), at(10, 25), 1) });
    strip.slotUIChangeTimelineTime(at(10, 5));
    strip.slotChangeTimeSpan(1);
    const QImage picture = strip.grab().toImage();
    EXPECT_EQ(picture.pixelColor(500, 20), QColor(QStringLiteral("#D3F0FF"))) << "the section";
    EXPECT_EQ(picture.pixelColor(550, 20), QColor(QStringLiteral("#5DC5FA"))) << "the event over it, from x 541";
    EXPECT_EQ(picture.pixelColor(780, 20), QColor(Qt::white)) << "right of the bar area";
    EXPECT_EQ(picture.pixelColor(200, 42), QColor(QStringLiteral("#E5E5E5"))) << "the baseline";
    EXPECT_EQ(picture.pixelColor(436, 30), QColor(QStringLiteral("#FF5A4E"))) << "the centre line";
    EXPECT_EQ(picture.pixelColor(49, 44), QColor(QStringLiteral("#E5E5E5"))) << "the first tick mark";
}

// Whether the picture holds pixels of the colour within the rows of the bar area.
bool barAreaHas(const QImage& picture, const QColor& colour)
{
    for (int y = 0; y < TimelineRuler::kBarHeight; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// A day whose sections failed is shown empty and says so, in place of the
// sections it had; failed events keep the sections and say that the marks
// are missing. The next listed day clears either notice.
TEST_F(PlaybackControlTest, FailedSectionsOrMarksAreSaidOnTheStrip)
{
    const QColor sectionColour(QStringLiteral("#D3F0FF"));
    const QColor noticeColour(QStringLiteral("#E02020"));
    strip.slotChangeTimeSpan(4); // the widest span: every bar of the day in view
    loadDay();
    EXPECT_TRUE(strip.notice().isEmpty());
    EXPECT_FALSE(barAreaHas(strip.grab().toImage(), noticeColour));

    strip.setEnabled(false);
    strip.setShowEnabled(false);
    emit hub().signalSectionListFailed(at(0, 0) + TimelineRuler::kDayMs);
    EXPECT_EQ(strip.notice(), QStringLiteral("获取当天录像失败"));
    EXPECT_TRUE(strip.isEnabled()) << "another day can be chosen";
    EXPECT_TRUE(strip.isShowEnabled());
    EXPECT_EQ(strip.shownDay(), QDate(2024, 5, 3));
    strip.slotUIChangeTimelineTime(at(10, 30));
    QImage picture = strip.grab().toImage();
    EXPECT_FALSE(barAreaHas(picture, sectionColour)) << "the earlier day's sections are gone";
    EXPECT_TRUE(barAreaHas(picture, noticeColour));

    loadDay();
    EXPECT_TRUE(strip.notice().isEmpty());
    emit hub().signalEventMarksFailed();
    EXPECT_EQ(strip.notice(), QStringLiteral("事件标记加载失败"));
    picture = strip.grab().toImage();
    EXPECT_TRUE(barAreaHas(picture, sectionColour)) << "the sections stay";
    EXPECT_TRUE(barAreaHas(picture, noticeColour));
    strip.slotGetSectionAndEventListFinish({ region(at(10, 0), at(11, 0)) }, {});
    EXPECT_TRUE(strip.notice().isEmpty());
}

TEST_F(PlaybackControlTest, RepaintsWriteNoLogLinesAboveDebug)
{
    vntest::LogCapture log;
    loadDay();
    for (int i = 0; i < 3; ++i)
        strip.grab();
    EXPECT_EQ(log.text().find("paintTime"), std::string::npos);
    EXPECT_NE(log.text().find(std::to_string(at(10, 5))), std::string::npos) << "the day's data logs its time";
}

} // namespace
