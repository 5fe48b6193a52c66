// The alert-sound row reports presses and button clicks with its own id.
#include "preferences/MusicSettingItem.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The three spies attach at once, so each test can compare the counts of all three signals.
struct RowSpies {
    explicit RowSpies(MusicSettingItem& row)
        : clicked(&row, &MusicSettingItem::signalItemClicked)
        , tried(&row, &MusicSettingItem::signalTry2Listen)
        , upload(&row, &MusicSettingItem::signalUploadMusic)
    {
    }
    QSignalSpy clicked;
    QSignalSpy tried;
    QSignalSpy upload;
};

TEST(MusicSettingItemTest, OnlyALeftPressOnTheRowReportsTheRow)
{
    // With both flags false the row has no buttons. Tests below show the third flag adds the
    // upload button and the fourth the try button.
    MusicSettingItem row(-3, QStringLiteral("无"), false, false);
    row.resize(400, 40);
    RowSpies spies(row);
    EXPECT_EQ(row.findChild<QPushButton*>(), nullptr);

    // Right and middle presses are ignored, and only a left press reports the row.
    QTest::mouseClick(&row, Qt::RightButton);
    QTest::mouseClick(&row, Qt::MiddleButton);
    EXPECT_EQ(spies.clicked.count(), 0);

    // The label lets the press through to the row.
    QTest::mouseClick(row.findChild<QLabel*>(QStringLiteral("nameLabel")), Qt::LeftButton);
    ASSERT_EQ(spies.clicked.count(), 1);
    // The id travels as qint8, so a negative id such as -3 arrives unchanged.
    EXPECT_EQ(spies.clicked[0][0].value<qint8>(), qint8(-3));
}

TEST(MusicSettingItemTest, ButtonsReportThemselvesAndNotTheRow)
{
    MusicSettingItem row(3, QStringLiteral("Ring"), true, true);
    row.resize(400, 40);
    row.show();
    RowSpies spies(row);
    auto* upload = row.findChild<QPushButton*>(QStringLiteral("uploadButton"));
    auto* tryButton = row.findChild<QPushButton*>(QStringLiteral("tryButton"));
    ASSERT_TRUE(upload && tryButton);
    EXPECT_EQ(upload->text(), QStringLiteral("点击上传"));
    EXPECT_EQ(tryButton->text(), QStringLiteral("试听"));
    EXPECT_EQ(upload->size(), QSize(75, 24));

    QTest::mouseClick(tryButton, Qt::LeftButton);
    QTest::mouseClick(upload, Qt::LeftButton);
    ASSERT_EQ(spies.tried.count(), 1);
    EXPECT_EQ(spies.tried[0][0].value<qint8>(), qint8(3));
    EXPECT_EQ(spies.upload.count(), 1);
    // Clicks on the buttons report through their own signals and never through the row's clicked
    // signal.
    EXPECT_EQ(spies.clicked.count(), 0);
}

TEST(MusicSettingItemTest, RowsHaveOnlyTheButtonsAskedFor)
{
    MusicSettingItem tryOnly(0, QStringLiteral("默认声音"), false, true);
    MusicSettingItem uploadOnly(3, QStringLiteral("自定义（支持WAV格式）"), true, false);
    EXPECT_EQ(tryOnly.findChild<QPushButton*>(QStringLiteral("uploadButton")), nullptr);
    EXPECT_NE(tryOnly.findChild<QPushButton*>(QStringLiteral("tryButton")), nullptr);
    EXPECT_NE(uploadOnly.findChild<QPushButton*>(QStringLiteral("uploadButton")), nullptr);
    EXPECT_EQ(uploadOnly.findChild<QPushButton*>(QStringLiteral("tryButton")), nullptr);
    // The first label found is the name label, and it shows the name verbatim.
    EXPECT_EQ(uploadOnly.findChild<QLabel*>()->text(), QStringLiteral("自定义（支持WAV格式）"));
}

} // namespace
