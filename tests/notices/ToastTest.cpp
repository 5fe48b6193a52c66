// The fire-alarm toast on the real record list: slide, sound, counter,
// arrows, red dot and the view button.
#include "FireAlarmTestSupport.h"

#include "foundation/CSignalCtrlMsg.h"
#include "notices/CPopMsgTipsDlg.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace vntest;

namespace {

// Fire-alarm records live in the FireAlarmInfos singleton, so it is cleared on both sides of each
// test. shownAt is the bottom-right corner of the available screen area, and belowAt is the same x
// just under it. For an area at 0,0 of 1920×1040 and a 300×120 toast, right is 1919 and bottom
// 1039, giving shownAt (1620, 920) and belowAt (1620, 1040).
class ToastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FireAlarmInfos::Instance().Clear();
        toast = std::make_unique<CPopMsgTipsDlg>();
        toast->setSoundPlayer([this](const QString& file) { sounds << file; });
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        shownAt = QPoint(area.right() + 1 - toast->width(), area.bottom() + 1 - toast->height());
        belowAt = QPoint(shownAt.x(), area.bottom() + 1);
    }
    void TearDown() override
    {
        // The dialog is destroyed before the shared records are cleared, so it is gone when the
        // next test starts.
        toast.reset();
        FireAlarmInfos::Instance().Clear();
    }

    // Looks a child up by object name. A missing one is reported as a failure naming it, and null
    // is returned.
    template <typename T> T* part(const char* name) const
    {
        T* widget = toast->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString counter() const { return part<QLabel>("m_pLabelCount")->text(); }
    bool leftEnabled() const { return part<QPushButton>("m_pBtnTabLeft")->isEnabled(); }
    bool rightEnabled() const { return part<QPushButton>("m_pBtnTabRight")->isEnabled(); }
    bool redDot() const { return part<QLabel>("m_pLabelRedDot")->isVisible(); }
    // Jumps a running slide to its end, so the final position and the end-of-slide handling, such
    // as hiding after a slide-out, apply at once. A stopped slide is left alone.
    void finishSlide() const
    {
        QPropertyAnimation* slide = toast->slideAnimation();
        if (slide->state() == QAbstractAnimation::Running)
            slide->setCurrentTime(slide->duration());
    }

    std::unique_ptr<CPopMsgTipsDlg> toast;
    QStringList sounds;
    QPoint shownAt;
    QPoint belowAt;
};

TEST_F(ToastTest, FirstPushSlidesIntoTheCornerWithSoundAndShowsTheRecord)
{
    EXPECT_EQ(toast->pos(), belowAt);
    EXPECT_FALSE(toast->isVisible());
    // The arguments are the device key, device name, time and content.
    toast->slotSetAlarmInfos(fireAlarmA("k1", "Kitchen", "2024-03-01 10:20:30", "检测到烟雾"));

    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(toast->windowFlags() & Qt::WindowStaysOnTopHint);
    QPropertyAnimation* slide = toast->slideAnimation();
    EXPECT_EQ(slide->state(), QAbstractAnimation::Running);
    EXPECT_EQ(slide->duration(), 100);
    EXPECT_EQ(slide->startValue().toPoint(), belowAt);
    EXPECT_EQ(slide->endValue().toPoint(), shownAt);
    finishSlide();
    EXPECT_EQ(toast->pos(), shownAt);

    EXPECT_EQ(sounds, QStringList { CPopMsgTipsDlg::soundPath() });
    EXPECT_EQ(counter(), "1/1");
    EXPECT_FALSE(leftEnabled());
    EXPECT_FALSE(rightEnabled());
    EXPECT_TRUE(redDot());
    EXPECT_EQ(part<QLineEdit>("deviceName")->text(), "Kitchen");
    EXPECT_EQ(part<QLineEdit>("alarmTime")->text(), "2024-03-01 10:20:30");
    EXPECT_EQ(part<QLineEdit>("alarmContent")->text(), "检测到烟雾");
    EXPECT_EQ(part<QLabel>("m_pLabelTitle")->text(), "告警提示");
    EXPECT_EQ(part<QPushButton>("m_pBtnEnter")->text(), "前往查看");
}

// Pushes come in as k3, k2, k1 and the newest is listed first, so page 1 is k1 and page 3 is k3.
// The red dot goes once the last page has been reached and stays off when paging back. There is
// one sound per push.
TEST_F(ToastTest, ArrowsPageToTheOldestRecordWhichHidesTheRedDot)
{
    for (const char* key : { "k3", "k2", "k1" })
        toast->slotSetAlarmInfos(fireAlarmA(key, QStringLiteral("name-") + key));
    EXPECT_EQ(sounds.size(), 3);
    EXPECT_EQ(counter(), "1/3");
    EXPECT_FALSE(leftEnabled());
    EXPECT_TRUE(rightEnabled());
    EXPECT_TRUE(redDot());

    part<QPushButton>("m_pBtnTabRight")->click();
    EXPECT_EQ(counter(), "2/3");
    EXPECT_TRUE(redDot());
    part<QPushButton>("m_pBtnTabRight")->click();
    EXPECT_EQ(counter(), "3/3");
    EXPECT_TRUE(leftEnabled());
    EXPECT_FALSE(rightEnabled());
    EXPECT_FALSE(redDot());
    EXPECT_EQ(part<QLineEdit>("deviceName")->text(), "name-k3");

    part<QPushButton>("m_pBtnTabLeft")->click();
    EXPECT_EQ(counter(), "2/3");
    EXPECT_FALSE(redDot());
    EXPECT_EQ(part<QLineEdit>("deviceName")->text(), "name-k2");

    // A listed device comes back on top without a new record.
    toast->slotSetAlarmInfos(fireAlarmA("k3", "renamed"));
    // The count stays at three and the old name is kept: a repeat key moves its record to the top
    // without replacing it, and brings the red dot back.
    EXPECT_EQ(counter(), "1/3");
    EXPECT_TRUE(redDot());
    EXPECT_EQ(part<QLineEdit>("deviceName")->text(), "name-k3");
}

// Form A asks for the dialog through signalExpand and leaves the window alone. Form B emits
// nothing but maximises a minimised main window; one already shown is not maximised.
TEST_F(ToastTest, ViewButtonOpensTheDialogForFormAAndRestoresTheWindowForFormB)
{
    struct Case {
        const char* name;
        QJsonObject push;
        bool minimised;
        int expands;
        bool maximisedAfter;
    };
    const Case cases[] = {
        { "form A", fireAlarmA("k1", "Kitchen"), true, 1, false },
        { "form B, window minimised", fireAlarmB("k2", "Shop", "Hall"), true, 0, true },
        { "form B, window shown", fireAlarmB("k2", "Shop", "Hall"), false, 0, false },
    };
    // Each case gets a new main window and spy. Viewing keeps the record but hides the toast, so
    // the list is cleared by hand before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget mainWindow;
        mainWindow.resize(400, 300);
        if (c.minimised)
            mainWindow.showMinimized();
        else
            mainWindow.show();
        toast->setMainWindow(&mainWindow);
        QSignalSpy expands(toast.get(), &CPopMsgTipsDlg::signalExpand);
        toast->slotSetAlarmInfos(c.push);
        finishSlide();

        part<QPushButton>("m_pBtnEnter")->click();
        EXPECT_EQ(expands.count(), c.expands);
        EXPECT_EQ(bool(mainWindow.windowState() & Qt::WindowMaximized), c.maximisedAfter);
        EXPECT_FALSE(redDot());
        // Viewing starts a slide back under the screen instead of hiding at once.
        EXPECT_EQ(toast->slideAnimation()->endValue().toPoint(), belowAt);
        finishSlide();
        EXPECT_FALSE(toast->isVisible());
        EXPECT_EQ(FireAlarmInfos::Instance().model()->rowCount(), 1);
        FireAlarmInfos::Instance().Clear();
    }
}

// Close only starts the slide-out; the toast is hidden when it ends. The record stays, so the next
// push counts 1/2.
TEST_F(ToastTest, CloseSlidesOutAndTheNextPushSlidesInFromBelow)
{
    toast->slotSetAlarmInfos(fireAlarmA("k1", "Kitchen"));
    finishSlide();
    part<QPushButton>("m_pBtnClose")->click();
    EXPECT_TRUE(toast->isVisible());
    finishSlide();
    EXPECT_FALSE(toast->isVisible());
    EXPECT_EQ(toast->pos(), belowAt);
    EXPECT_EQ(FireAlarmInfos::Instance().model()->rowCount(), 1);

    toast->slotSetAlarmInfos(fireAlarmA("k2", "Hall"));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->slideAnimation()->startValue().toPoint(), belowAt);
    finishSlide();
    EXPECT_EQ(toast->pos(), shownAt);
    EXPECT_EQ(counter(), "1/2");
}

// A push during the slide-out must not be hidden when that slide-out ends.
TEST_F(ToastTest, PushDuringTheSlideOutKeepsTheToastShown)
{
    // Real timers here: the close comes after the slide-in, and the push arrives 40 ms into the
    // 100 ms slide-out. Waiting 300 ms lets the old slide-out end, and the toast must still be
    // back in the corner and shown.
    toast->slotSetAlarmInfos(fireAlarmA("k1", "Kitchen"));
    QTRY_COMPARE_WITH_TIMEOUT(toast->pos(), shownAt, 2000);
    part<QPushButton>("m_pBtnClose")->click();
    QTest::qWait(40);
    toast->slotSetAlarmInfos(fireAlarmA("k2", "Hall"));
    QTest::qWait(300);
    QTRY_COMPARE_WITH_TIMEOUT(toast->pos(), shownAt, 2000);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(counter(), "1/2");

    for (int i = 0; i < 10; ++i)
        toast->slotSetAlarmInfos(fireAlarmA("k1", "Kitchen"));
    // Repeated pushes reuse the one slide animation instead of creating a new child each time.
    EXPECT_EQ(toast->findChildren<QPropertyAnimation*>().size(), 1);
}

// Logout hides the toast without a slide and clears the records. The toast stays where it stood,
// so the next slide starts at shownAt, and the counter restarts at 1/1.
TEST_F(ToastTest, LogOutAndClosingAllHideTheToastWhereItStands)
{
    toast->slotSetAlarmInfos(fireAlarmA("k1", "Kitchen"));
    finishSlide();
    emit CSignalCtrlMsg::Instance().signalLogout();
    EXPECT_FALSE(toast->isVisible());
    EXPECT_EQ(FireAlarmInfos::Instance().model()->rowCount(), 0);

    toast->slotSetAlarmInfos(fireAlarmA("k2", "Hall"));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->slideAnimation()->startValue().toPoint(), shownAt);
    EXPECT_EQ(counter(), "1/1");
    EXPECT_TRUE(redDot());

    emit CSignalCtrlMsg::Instance().signalAlarmWgtClose();
    EXPECT_FALSE(toast->isVisible());
}

TEST(SmokeAlarmSound, IsAnAudiblePcmWaveBesideTheExecutable)
{
    // The alarm sound must be a RIFF WAVE file at soundPath.
    QFile file(CPopMsgTipsDlg::soundPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray wave = file.readAll();
    // More than the 44 bytes of a bare header are needed before any chunk can be read.
    ASSERT_GT(wave.size(), 44);
    EXPECT_EQ(wave.left(4), "RIFF");
    EXPECT_EQ(wave.mid(8, 4), "WAVE");
    // Walk the chunks: a PCM format chunk, then samples that are not silence.
    int pos = 12;
    int bits = 0;
    int format = 0;
    QByteArray samples;
    while (pos + 8 <= wave.size()) {
        const QByteArray id = wave.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(wave.constData() + pos + 4);
        if (id == "fmt ") {
            // In the fmt chunk, the format tag is the first field after the chunk header, and bits
            // per sample sits 22 bytes from the chunk start.
            format = qFromLittleEndian<quint16>(wave.constData() + pos + 8);
            bits = qFromLittleEndian<quint16>(wave.constData() + pos + 22);
        } else if (id == "data") {
            samples = wave.mid(pos + 8, int(size));
        }
        pos += 8 + int(size) + int(size & 1);
    }
    // Format tag 1 means uncompressed PCM.
    EXPECT_EQ(format, 1);
    ASSERT_EQ(bits, 16);
    // Over 2000 bytes, that is over 1000 16-bit samples.
    ASSERT_GT(samples.size(), 2000);
    int loudest = 0;
    // Samples are signed 16-bit little-endian. The largest magnitude must pass 8000, about a
    // quarter of full scale, so the file is not silent or nearly so.
    for (int i = 0; i + 1 < samples.size(); i += 2)
        loudest = std::max(loudest, std::abs(int(qFromLittleEndian<qint16>(samples.constData() + i))));
    EXPECT_GT(loudest, 8000);
}

} // namespace
