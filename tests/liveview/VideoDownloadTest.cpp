// The video download window: its start time across showings, the duration
// forms with their limits and split-file tip, and a confirm that says the
// download does not exist rather than closing as if it had run.
#include "datacore/ZRPermissionsManager.h"
#include "liveview/WgtVideoDownload.h"
#include "provider/sharedata/Language.h"
#include "tests/support/LocalConfigReset.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TipWatcher.h"
#include "uikit/QCalendarDateTimeEdit.h"
#include "uikit/QCalendarDateTimeWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The window gets a fixed clock and a first showing before each test; tips records every tip
// raised during the test.
class VideoDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed "now" of 2024-05-02 10:00 makes the default start, five minutes earlier, 09:55.
        window.setClock([] { return QDateTime(QDate(2024, 5, 2), QTime(10, 0)); });
        // A start of 0 is what the tests pass when they expect the window to choose the start
        // itself.
        show(QDateTime::fromMSecsSinceEpoch(0));
    }
    // One test grants the long-clip permission; it is cleared so later tests see the minutes form.
    void TearDown() override { Base::CSingleton<ZRPermissionsManager>::Instance().longClipPermission = 0; }

    // What the owner does at every showing.
    void show(const QDateTime& start)
    {
        // Start time, then the duration lists, then show, which is the order the window's owner
        // uses at every showing.
        window.setStartTime(start);
        window.initDurationLists();
        window.show();
    }
    QComboBox* combo(const char* name) { return window.findChild<QComboBox*>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(QString::fromLatin1(name)); }
    QString startText() { return window.findChild<QCalendarDateTimeEdit*>()->text(); }
    QString tip() { return window.findChild<QTextEdit*>(QStringLiteral("textEdit_Tip"))->toPlainText(); }
    // Sets the first combo, then the second; in the minutes form these are minutes and seconds, in
    // the hours form hours and minutes.
    void choose(const QString& first, const QString& second)
    {
        combo("comboBox_hour")->setCurrentText(first);
        combo("comboBox_min")->setCurrentText(second);
    }

    // Declared before tips, so the watcher is destroyed first and the window last.
    WgtVideoDownload window;
    vntest::TipWatcher tips;
};

TEST_F(VideoDownloadTest, StartTimeIsTheLastConfirmedOneUntilTheCloseButton)
{
    EXPECT_EQ(startText(), QStringLiteral("2024-05-02 09:55:00")) << "five minutes ago";
    // An instant is shown at the devices' clock, whatever the computer's zone.
    show(QDateTime(QDate(2024, 4, 1), QTime(2, 0), Qt::UTC).toOffsetFromUtc(28800));
    // 02:00 UTC is 10:00 at UTC+8, the devices' clock.
    EXPECT_EQ(startText(), QStringLiteral("2024-04-01 10:00:00"));

    // The date and time typed in the edit are taken as the devices' wall-clock time, which is why
    // the remembered start below is 08:30 at +08:00.
    window.findChild<QCalendarDateTimeEdit*>()->setDateTime(QDateTime(QDate(2024, 4, 3), QTime(8, 30)));
    choose(QStringLiteral("01"), QStringLiteral("00"));
    // One minute is a valid length, so confirming makes this start the remembered one.
    button("pBtn_SaveToLocal")->click();
    EXPECT_EQ(window.rememberedStartTime(), QDateTime(QDate(2024, 4, 3), QTime(8, 30), Qt::OffsetFromUTC, 28800));

    QSignalSpy closed(&window, &WgtVideoDownload::signalClose);
    // Cancel emits signalClose but keeps the remembered start; the Close button below emits it and
    // forgets, so the next showing falls back to 09:55.
    button("pBtn_Cancle")->click();
    EXPECT_EQ(closed.size(), 1);
    show(QDateTime::fromMSecsSinceEpoch(0));
    EXPECT_EQ(startText(), QStringLiteral("2024-04-03 08:30:00"));

    button("pBtn_Close")->click();
    EXPECT_EQ(closed.size(), 2);
    show(QDateTime::fromMSecsSinceEpoch(0));
    EXPECT_EQ(startText(), QStringLiteral("2024-05-02 09:55:00"));
}

// Late evening on a computer at UTC is already the next day for devices at UTC+8.
TEST_F(VideoDownloadTest, ThePickersTodayIsTheDevicesDay)
{
    // The computer's zone is UTC only while this object lives.
    vntest::ScopedTimeZone utc("UTC");
    window.setClock([] { return QDateTime(QDate(2024, 5, 2), QTime(23, 30), Qt::UTC).toLocalTime(); });
    show(QDateTime(QDate(2024, 5, 2), QTime(22, 0), Qt::UTC).toOffsetFromUtc(28800));
    // 22:00 UTC is 06:00 on 2024-05-03 at UTC+8.
    EXPECT_EQ(startText(), QStringLiteral("2024-05-03 06:00:00"));

    // The edit's first push button opens the picker.
    window.findChild<QCalendarDateTimeEdit*>()->findChild<QPushButton*>()->click();
    // The picker is a window of its own: the one shown now.
    QCalendarDateTimeWidget* picker = nullptr;
    // Only the visible calendar is kept, so one made for another window is skipped.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* calendar = qobject_cast<QCalendarDateTimeWidget*>(widget); calendar && calendar->isVisible())
            picker = calendar;
    }
    ASSERT_TRUE(picker);
    // The picker's latest day is the devices' 2024-05-03, not the computer's 2024-05-02.
    EXPECT_EQ(picker->maximumDate(), QDate(2024, 5, 3));
}

TEST_F(VideoDownloadTest, PlaybackPositionBecomesTheStartUnlessZeroAndNoVideoIsTold)
{
    // On the devices' clock, whatever the computer's zone.
    const QDateTime position(QDate(2024, 4, 5), QTime(7, 15), Qt::OffsetFromUTC, WgtVideoDownload::kDeviceOffsetSecs);
    // A position of 0 is ignored, so the earlier position stays remembered.
    window.slotSetCurrentPlaybackTime(position.toMSecsSinceEpoch());
    window.slotSetCurrentPlaybackTime(0);
    EXPECT_EQ(window.rememberedStartTime(), position);
    show(QDateTime::fromMSecsSinceEpoch(0));
    EXPECT_EQ(startText(), QStringLiteral("2024-04-05 07:15:00"));

    // The window's own signal raises the no-recording tip.
    emit window.signalShowNoVideo();
    EXPECT_EQ(tips.texts, QStringList { QStringLiteral("该时间段内没有录像！") });
}

TEST_F(VideoDownloadTest, MinutesFormRefusesUnderTenSecondsAndSaysDownloadIsMissing)
{
    // Minutes form: ten minute entries 00 to 09 and sixty second entries.
    EXPECT_EQ(combo("comboBox_hour")->count(), 10);
    EXPECT_EQ(combo("comboBox_min")->count(), 60);
    EXPECT_EQ(combo("comboBox_hour")->itemText(9), QStringLiteral("09"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("label_h"))->text(), QStringLiteral("分钟"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("label_m"))->text(), QStringLiteral("秒"));
    // The cloud button is hidden in this form.
    EXPECT_TRUE(button("pBtn_SaveToCloud")->isHidden());

    QSignalSpy closed(&window, &WgtVideoDownload::signalClose);
    // Nine seconds is refused with the length tip; ten seconds and 9 min 59 s are accepted but
    // each reports that download is not supported, which is why the list has three tips.
    choose(QStringLiteral("00"), QStringLiteral("09"));
    button("pBtn_SaveToLocal")->click();
    choose(QStringLiteral("00"), QStringLiteral("10"));
    button("pBtn_SaveToLocal")->click();
    choose(QStringLiteral("09"), QStringLiteral("59"));
    // The minutes form never shows the split tip.
    EXPECT_TRUE(tip().isEmpty());
    button("pBtn_SaveToLocal")->click();

    EXPECT_EQ(tips.texts,
        (QStringList { QStringLiteral("下载录像长度不得少于10秒！"), QStringLiteral("暂不支持下载录像"),
            QStringLiteral("暂不支持下载录像") }));
    EXPECT_TRUE(closed.isEmpty()) << "nothing was downloaded, so the window stays";
    // A refused or unsupported confirm keeps the chosen length.
    EXPECT_EQ(combo("comboBox_hour")->currentText(), QStringLiteral("09"));
    EXPECT_EQ(combo("comboBox_min")->currentText(), QStringLiteral("59"));

    // The next showing starts again at 00 / 00.
    show(QDateTime::fromMSecsSinceEpoch(0));
    // A new showing resets both combos.
    EXPECT_EQ(combo("comboBox_hour")->currentText(), QStringLiteral("00"));
    EXPECT_EQ(combo("comboBox_min")->currentText(), QStringLiteral("00"));
}

TEST_F(VideoDownloadTest, HoursFormTipsHowTheRecordingWouldBeSplit)
{
    // The long-clip permission switches the window to the hours form on its next showing.
    Base::CSingleton<ZRPermissionsManager>::Instance().longClipPermission = 1;
    show(QDateTime::fromMSecsSinceEpoch(0));
    // Five hour entries, 00 to 04.
    EXPECT_EQ(combo("comboBox_hour")->count(), 5);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("label_h"))->text(), QStringLiteral("小时"));
    const QString head = QStringLiteral("为确保下载成功，您的录像将会被分隔为:\n");
    struct Case {
        const char* hours;
        const char* minutes;
        QString tip;
    };
    // Files are counted in 30-minute parts: 29 minutes has no tip, 30 is one file, 1 h 45 min is
    // 105 minutes, three 30-minute files and one of 15, and 4 h is 240 minutes, eight files.
    const Case cases[] = {
        { "00", "29", QString() },
        { "00", "30", head + QStringLiteral("1个30分钟左右的视频文件") },
        { "01", "45", head + QStringLiteral("3个30分钟左右与1个15分钟的视频文件") },
        { "04", "00", head + QStringLiteral("8个30分钟左右的视频文件") },
    };
    for (const Case& c : cases) {
        choose(QString::fromLatin1(c.hours), QString::fromLatin1(c.minutes));
        EXPECT_EQ(tip(), c.tip) << c.hours << ":" << c.minutes;
    }
    // With 04 hours chosen, minute 30 would pass the four-hour limit, so the minute combo falls
    // back to 00.
    combo("comboBox_min")->setCurrentText(QStringLiteral("30"));
    EXPECT_EQ(combo("comboBox_min")->currentText(), QStringLiteral("00")) << "four hours is the longest";
    EXPECT_EQ(tip(), head + QStringLiteral("8个30分钟左右的视频文件"));
}

} // namespace

// Builds a window, gathers the language of every calendar picker alive at that moment, and
// compares it before and after switching the language to English.
TEST(VideoDownloadLanguage, TheStartCalendarIsEnglishOnlyInEnglish)
{
    // The picker is a window of its own, so it is found among all widgets.
    const auto calendarLanguage = [] {
        // The window lives only inside the lambda, so each call finds just the picker of the
        // window it built.
        const WgtVideoDownload window;
        QList<QLocale::Language> languages;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* calendar = qobject_cast<QCalendarDateTimeWidget*>(widget))
                languages << calendar->locale().language();
        return languages;
    };
    // Before any switch, the picker is in Chinese.
    EXPECT_EQ(calendarLanguage(), QList<QLocale::Language> { QLocale::Chinese });
    vn::SetLanguage("english");
    EXPECT_EQ(calendarLanguage(), QList<QLocale::Language> { QLocale::English });
    // The stored configuration is reset so the English setting does not reach later tests.
    vntest::resetLocalConfig();
}
