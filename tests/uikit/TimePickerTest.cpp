/*
 * Tests the time picker: QTimeModel's padded rows, QCalendarTimeEdit's text and popup, and
 * QScrollTime's columns, which turn a scroll position into a value at 35 pixels a row. The popup
 * is found among the top-level windows by its object name, and its columns by their list names, so
 * those names matter to every test here. Values are set through each column's vertical scroll bar;
 * the field text, signals and confirmed time are then read back.
 */
#include "uikit/BackPaintWidget.h"
#include "uikit/QCalendarTimeEdit.h"
#include "uikit/QScrollTime.h"
#include "uikit/QTimeModel.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void leftPress(QWidget* widget)
{
    const QPoint at(5, 5);
    QMouseEvent event(
        QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The edit argument is not used. The function returns the first top-level window named
// calendarFramWidget that holds a QScrollTime, or null if no popup exists yet.
BackPaintWidget* popupOf(const QCalendarTimeEdit&)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("calendarFramWidget") && window->findChild<QScrollTime*>())
            return static_cast<BackPaintWidget*>(window);
    }
    return nullptr;
}

QScrollBar* columnBar(QWidget* popup, const char* list)
{
    // A list with that name must exist.
    return popup->findChild<QListView*>(QLatin1String(list))->verticalScrollBar();
}

} // namespace

TEST(TimeModel, ValuesStandBetweenThreeBlankRowsAboveAndTwoBelow)
{
    QTimeModel hours(24);
    // 3 blank rows + 24 values + 2 blank rows = 29. A value's row is its number plus 3, so row 12
    // shows 09.
    EXPECT_EQ(hours.rowCount(), 29);
    EXPECT_EQ(hours.rowCount(hours.index(3)), 0);
    const struct {
        int row;
        QString text;
        bool selectable;
    } rows[] = {
        { 0, QString(), false },
        { 2, QString(), false },
        { 3, QStringLiteral("00"), true },
        { 12, QStringLiteral("09"), true },
        { 26, QStringLiteral("23"), true },
        { 27, QString(), false },
        { 28, QString(), false },
    };
    for (const auto& r : rows) {
        const QModelIndex index = hours.index(r.row);
        EXPECT_EQ(index.data().toString(), r.text) << r.row;
        EXPECT_EQ(index.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter)) << r.row;
        // Blank rows only pad the list and are never selectable; every row is centred.
        EXPECT_EQ(bool(hours.flags(index) & Qt::ItemIsSelectable), r.selectable) << r.row;
    }
}

TEST(TimeEdit, ColumnsMakeTheFormatOfTheText)
{
    const struct {
        int hours, minutes, seconds;
        QString text;
    } cases[] = {
        { 24, 60, 60, QStringLiteral("00:00:00") },
        { 0, 24, 1, QStringLiteral("00:00") },
        { 24, 60, 0, QStringLiteral("00:00") },
        { 0, 0, 60, QStringLiteral("00") },
    };
    for (const auto& c : cases) {
        QCalendarTimeEdit edit;
        // A count of 0 leaves that column out, so 0 hours with 24 minutes and 1 second gives
        // mm:ss, shown as 00:00.
        edit.setTimeColumns(false, c.hours, c.minutes, c.seconds);
        EXPECT_EQ(edit.text(), c.text) << c.hours << " " << c.minutes << " " << c.seconds;
    }
    EXPECT_EQ(QScrollTime::formatOf(false, true, true), QStringLiteral("mm:ss"));
    EXPECT_EQ(QScrollTime::formatOf(true, true, false), QStringLiteral("HH:mm"));
}

TEST(TimeEdit, ScrollingSnapsIntoTheBandAndWritesTheField)
{
    QCalendarTimeEdit edit;
    edit.setTimeColumns(false, 0, 24, 1);
    edit.move(100, 100);
    edit.show();
    leftPress(&edit);
    BackPaintWidget* popup = popupOf(edit);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(popup->findChild<QListView*>(QStringLiteral("listViewHour"))->isVisible());
    QScrollBar* minutes = columnBar(popup, "listViewMinute");
    // 23 × 35 = 805.
    EXPECT_EQ(minutes->maximum(), 805) << "24 values: the last one stands in the band";
    EXPECT_EQ(columnBar(popup, "listViewSecond")->maximum(), 0) << "one value";

    minutes->setValue(805);
    EXPECT_EQ(edit.text(), QStringLiteral("23:00"));
    // A row only partly in the band is moved into it at once.
    minutes->setValue(795);
    // 795 lies 25 past row 22 at 770 and only 10 short of row 23 at 805, yet the snap still goes
    // to 770.
    EXPECT_EQ(minutes->value(), 770);
    EXPECT_EQ(edit.text(), QStringLiteral("22:00"));

    // Cancel brings back the confirmed time; confirm keeps the scrolled one.
    QSignalSpy confirmed(&edit, &QCalendarTimeEdit::signalSetTime);
    popup->findChild<QPushButton*>(QStringLiteral("pBScrollCancel"))->click();
    // The confirmed time is still 0, so cancel restores 00:00 and emits no signalSetTime.
    EXPECT_EQ(edit.text(), QStringLiteral("00:00"));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(confirmed.count(), 0);

    // The same popup and scroll bars serve again after reopening; 35 × 7 = 245 puts minute 7 in
    // the band.
    leftPress(&edit);
    minutes->setValue(35 * 7);
    EXPECT_EQ(edit.text(), QStringLiteral("07:00"));
    popup->findChild<QPushButton*>(QStringLiteral("pBScrollConfirm"))->click();
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_FALSE(popup->isVisible());
    // The minutes column holds minute 7 of hour 0, so the confirmed time is 00:07:00.
    EXPECT_EQ(popup->findChild<QScrollTime*>()->confirmedTime(), QTime(0, 7, 0));
    EXPECT_EQ(edit.text(), QStringLiteral("07:00"));
}

TEST(TimeEdit, SetTimeScrollsTheColumnsWithoutTellingAChange)
{
    QCalendarTimeEdit edit;
    edit.setTimeColumns(false, 24, 60, 60);
    edit.move(100, 100);
    edit.show();
    // Set before the picker was ever shown: it opens at that time.
    edit.setTime(QTime(13, 45, 9));
    leftPress(&edit);
    BackPaintWidget* popup = popupOf(edit);
    ASSERT_TRUE(popup);
    EXPECT_EQ(columnBar(popup, "listViewHour")->value(), 13 * 35);
    EXPECT_EQ(columnBar(popup, "listViewSecond")->value(), 9 * 35);

    auto* picker = popup->findChild<QScrollTime*>();
    QSignalSpy changed(picker, &QScrollTime::timeChanged);
    picker->setTime(QTime(5, 6, 7));
    EXPECT_EQ(columnBar(popup, "listViewHour")->value(), 5 * 35);
    EXPECT_EQ(columnBar(popup, "listViewMinute")->value(), 6 * 35);
    EXPECT_EQ(columnBar(popup, "listViewSecond")->value(), 7 * 35);
    // setTime moves all three columns but emits no timeChanged.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(edit.text(), QStringLiteral("00:00:00")) << "the field keeps its text";

    picker->setTime(QTime());
    // An invalid time resets the edited time to midnight and leaves the confirmed time as it was.
    EXPECT_EQ(picker->editedTime(), QTime(0, 0, 0));
    EXPECT_EQ(picker->confirmedTime(), QTime(5, 6, 7));
}

TEST(TimeEdit, ClickAboveTheBandPicksThatValueAndClicksOnTheBandAreSwallowed)
{
    QScrollTime picker(false, 24, 60, 60);
    picker.show();
    picker.setTime(QTime(5, 0, 0));
    EXPECT_EQ(picker.selectionBand().topLeft(), QPoint(8, 95));
    EXPECT_EQ(picker.selectionBand().height(), 35);
    auto* hours = picker.findChild<QListView*>(QStringLiteral("listViewHour"));
    QSignalSpy changed(&picker, &QScrollTime::timeChanged);

    // The band is the viewport's rows 87 to 122.
    QTest::mouseClick(hours->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 100));
    // A click inside the band leaves the scroll at 5 × 35 = 175 and emits nothing.
    EXPECT_EQ(hours->verticalScrollBar()->value(), 5 * 35);
    EXPECT_EQ(changed.count(), 0);

    // Two rows up: the value 3 moves into the band.
    QTest::mouseClick(hours->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    // y 20 is 67 above the band's top at 87, which is within two rows of 35, so the value becomes
    // 5 − 2 = 3 at scroll 105.
    EXPECT_EQ(hours->verticalScrollBar()->value(), 3 * 35);
    EXPECT_EQ(picker.editedTime(), QTime(3, 0, 0));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).toString(), QStringLiteral("HH:mm:ss"));
}

TEST(TimeEdit, NearTheScreenBottomThePickerOpensAboveTheField)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCalendarTimeEdit edit;
    edit.resize(120, 30);
    edit.move(200, screen.height() - 60);
    edit.show();
    leftPress(&edit);
    BackPaintWidget* popup = popupOf(edit);
    ASSERT_TRUE(popup);
    const QPoint fieldTop = edit.mapToGlobal(QPoint(0, 0));
    // The popup's bottom edge meets the field's top, and its left edge sits 8 pixels left of the
    // field.
    EXPECT_EQ(popup->pos(), QPoint(fieldTop.x() - 8, fieldTop.y() - popup->height()));
}
