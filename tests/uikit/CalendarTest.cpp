/*
 * Tests the calendar pickers, the date-time edit that opens them, and the rounded-rectangle path
 * helper. Each picker takes a clock through setClock, and the tests pin it to one fixed moment so
 * that today, the Now button and the days after today do not move; ScopedTimeZone changes the
 * computer's zone for one block. Buttons are found by object name. Rendering is checked by
 * grabbing the day table's viewport and sampling pixels inside the cell rectangles that
 * TracedDatePicker records while painting.
 */
#include "uikit/QCalendarDateTimeEdit.h"
#include "uikit/QCalendarDateTimeWidget.h"
#include "uikit/QCalendarDateWidget.h"
#include "uikit/RoundedRectPath.h"

#include "tests/support/ScopedTimeZone.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include <map>

namespace {

// A date picker that remembers where it painted each day.
class TracedDatePicker : public QCalendarDateWidget {
public:
    // Entries persist across paints; each repaint overwrites a day's rectangle with where it was
    // drawn last.
    std::map<QDate, QRect> cells;

protected:
    void paintCell(QPainter* painter, const QRect& rect, const QDate& date) const override
    {
        // paintCell is const, so recording into the map needs the cast.
        const_cast<TracedDatePicker*>(this)->cells[date] = rect;
        QCalendarDateWidget::paintCell(painter, rect, date);
    }
};

QPushButton* button(QWidget* picker, const char* name)
{
    // Null when no button has that object name.
    return picker->findChild<QPushButton*>(QLatin1String(name));
}

QDateTime pinnedNow()
{
    return QDateTime(QDate(2024, 5, 15), QTime(10, 15, 30));
}

// The darkest pixel of a cell: its day number's colour.
QColor textColour(const QImage& image, const QRect& cell)
{
    // Starting from white means a cell with no darker pixel yields white.
    QColor darkest(Qt::white);
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    }
    return darkest;
}

// Day numbers are antialiased: their darkest pixel is near the pen's grey.
void expectGreyText(const QColor& darkest, int level, const char* what)
{
    // Equal channels mean grey; the 25 of slack allows for antialiasing at the edges of the
    // digits.
    EXPECT_EQ(darkest.red(), darkest.green()) << what;
    EXPECT_EQ(darkest.green(), darkest.blue()) << what;
    EXPECT_NEAR(darkest.red(), level, 25) << what;
}

} // namespace

TEST(DatePicker, SureEmitsThePickedDayWithTheTimeOfDayAtUtcPlus8)
{
    // POSIX signs are reversed: UTC-1 is one hour east, so 10:15:30 local is 09:15:30 UTC and
    // 17:15:30 at UTC+8, and UTC+5 is five hours west, giving 15:15:30 UTC and 23:15:30 at UTC+8.
    const struct {
        const char* tz;
        QTime atPlus8; // 10:15:30 on the computer's clock
    } zones[] = {
        { "UTC-1", QTime(17, 15, 30) }, // POSIX signs: one hour east of UTC
        { "UTC+5", QTime(23, 15, 30) },
    };
    for (const auto& zone : zones) {
        // The zone is restored at the end of each iteration, before the next picker is made.
        vntest::ScopedTimeZone tz(zone.tz);
        QCalendarDateWidget picker;
        picker.setClock(&pinnedNow);
        picker.setSelectedDate(QDate(2024, 5, 3));
        QSignalSpy picked(&picker, &QCalendarDateWidget::signalSetCalendarTime);
        QSignalSpy activated(&picker, &QCalendarWidget::activated);
        button(&picker, "CalendarEnsureBtn")->click();
        ASSERT_EQ(picked.count(), 1) << zone.tz;
        const QDateTime dt = picked.at(0).at(0).toDateTime();
        // The day emitted is the selected one, not the clock's day; only the time of day comes
        // from the clock.
        EXPECT_EQ(dt.date(), QDate(2024, 5, 3)) << zone.tz;
        EXPECT_EQ(dt.time(), zone.atPlus8) << zone.tz;
        // 8 × 3600 = 28800 seconds, whatever the computer's zone.
        EXPECT_EQ(dt.offsetFromUtc(), 8 * 3600) << zone.tz;
        ASSERT_EQ(activated.count(), 1);
        EXPECT_EQ(activated.at(0).at(0).toDate(), QDate(2024, 5, 3));
    }
}

TEST(DatePicker, NowSelectsTodayAndEmitsNothing)
{
    QCalendarDateWidget picker;
    picker.setClock(&pinnedNow);
    picker.setSelectedDate(QDate(2024, 2, 10));
    QSignalSpy picked(&picker, &QCalendarDateWidget::signalSetCalendarTime);
    // Now only moves the selection to the clock's day; emitting is left to the sure button.
    button(&picker, "CalendarTodayBtn")->click();
    EXPECT_EQ(picker.selectedDate(), QDate(2024, 5, 15));
    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(button(&picker, "CalendarTodayBtn")->text(), QStringLiteral("现在"));
    EXPECT_EQ(button(&picker, "CalendarEnsureBtn")->text(), QStringLiteral("确定"));
}

TEST(DatePicker, NavigationTurnsThePageAndTheLabelFollows)
{
    QCalendarDateWidget picker;
    picker.setSelectedDate(QDate(2024, 5, 3));
    // The page shown is set apart from the selection, so the label starts at the selected month.
    picker.setCurrentPage(2024, 5);
    auto* label = picker.findChild<QLabel*>(QStringLiteral("CalendarDataLabel"));
    EXPECT_EQ(label->text(), QStringLiteral("2024年5月"));
    const struct {
        const char* button;
        QString label;
    } steps[] = {
        { "CalendarLeftMonthBtn", QStringLiteral("2024年4月") },
        { "CalendarLeftYearBtn", QStringLiteral("2023年4月") },
        { "CalendarRightMonthBtn", QStringLiteral("2023年5月") },
        { "CalendarRightYearBtn", QStringLiteral("2024年5月") },
    };
    // Each step starts from the previous page: a month back, a year back, a month forward, a year
    // forward, ending where it began.
    for (const auto& step : steps) {
        button(&picker, step.button)->click();
        EXPECT_EQ(label->text(), step.label) << step.button;
    }
}

TEST(DatePicker, CellsShowSelectionTodayAndDaysThatCannotBePicked)
{
    TracedDatePicker picker;
    picker.setClock(&pinnedNow);
    picker.setSelectedDate(QDate(2024, 5, 3));
    picker.setCurrentPage(2024, 5);
    picker.show();
    QApplication::processEvents();
    // The first item view under the picker is the day table.
    auto* table = picker.findChild<QAbstractItemView*>();
    const QImage shown = table->viewport()->grab().toImage();
    // Inside the disc, above the day number.
    auto inDisc = [&](const QDate& d) {
        const QRect cell = picker.cells.at(d);
        // Moves up from the centre by a quarter of the shorter side plus one: for a 40×30 cell, 30
        // / 4 = 7, plus 1 gives 8 pixels up.
        return QPoint(cell.center().x(), cell.center().y() - qMin(cell.width(), cell.height()) / 4 - 1);
    };
    EXPECT_EQ(shown.pixelColor(inDisc(QDate(2024, 5, 3))).rgb(), QColor(60, 189, 255).rgb()) << "the selected day";
    // Antialiased text blends the blue with white, which shifts its lightness but keeps its hue
    // within a few degrees.
    EXPECT_NEAR(textColour(shown, picker.cells.at(QDate(2024, 5, 15))).hue(), QColor(60, 189, 255).hue(), 3)
        << "today in blue";
    // A day that can be picked draws near grey 102; a day after today or from another month draws
    // near 204.
    expectGreyText(textColour(shown, picker.cells.at(QDate(2024, 5, 10))), 102, "a day to pick");
    expectGreyText(textColour(shown, picker.cells.at(QDate(2024, 5, 20))), 204, "after today");
    // at() throws when a day was never painted, so its presence is checked first.
    ASSERT_TRUE(picker.cells.count(QDate(2024, 4, 30))) << "the page starts in April";
    expectGreyText(textColour(shown, picker.cells.at(QDate(2024, 4, 30))), 204, "another month");

    // A new selection repaints the old day plain.
    picker.setSelectedDate(QDate(2024, 5, 10));
    QApplication::processEvents();
    const QImage after = table->viewport()->grab().toImage();
    EXPECT_EQ(after.pixelColor(inDisc(QDate(2024, 5, 10))).rgb(), QColor(60, 189, 255).rgb());
    // The point inside the old day's disc is back to the background white.
    EXPECT_EQ(after.pixelColor(inDisc(QDate(2024, 5, 3))).rgb(), QColor(Qt::white).rgb());

    // Turning to the previous month greys May's days at once.
    button(&picker, "CalendarLeftMonthBtn")->click();
    QApplication::processEvents();
    const QImage april = table->viewport()->grab().toImage();
    expectGreyText(textColour(april, picker.cells.at(QDate(2024, 4, 10))), 102, "April on its own page");
    // On April's page the May days fall outside the page's month and are greyed.
    expectGreyText(textColour(april, picker.cells.at(QDate(2024, 5, 2))), 204, "May on April's page");
}

TEST(DateTimePicker, SureWritesTheDayAndTimeAndNowWritesTheClock)
{
    QCalendarDateTimeWidget picker;
    picker.setClock(&pinnedNow);
    picker.setSelectedDate(QDate(2024, 5, 3));
    picker.findChild<QTimeEdit*>()->setTime(QTime(8, 0, 0));
    QSignalSpy picked(&picker, &QCalendarDateTimeWidget::signalSetCalendarTime);
    button(&picker, "CalendarEnsureBtn")->click();
    // Sure emits the selection with the time row, then Now emits the clock's moment, in that
    // order.
    button(&picker, "CalendarNowBtn")->click();
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked.at(0).at(0).toDateTime(), QDateTime(QDate(2024, 5, 3), QTime(8, 0, 0)));
    EXPECT_EQ(picked.at(1).at(0).toDateTime(), pinnedNow());
    EXPECT_EQ(picker.selectedDate(), QDate(2024, 5, 3)) << "now changes neither day nor time row";
}

TEST(DateTimeEdit, PopupWritesItsPickBackAndCloses)
{
    QCalendarDateTimeEdit edit;
    const QDateTime shown = edit.dateTime();
    // A fresh edit shows the current time, allowed 5 seconds of drift.
    EXPECT_LE(qAbs(shown.secsTo(QDateTime::currentDateTime())), 5) << qPrintable(edit.text());

    edit.move(100, 100);
    edit.show();
    // A press on the field itself opens the popup, unlike the calendar button below.
    QMouseEvent press(
        QEvent::MouseButtonPress, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&edit, &press);
    QCalendarDateTimeWidget* picker = nullptr;
    // The popup is a top-level window named calendarFramWidget; if more than one is visible, the
    // last one found wins.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1String("calendarFramWidget"))
            picker = window->findChild<QCalendarDateTimeWidget*>();
    }
    ASSERT_TRUE(picker);
    // The time row of a picker opened from an edit that was never set stays at midnight.
    EXPECT_EQ(picker->findChild<QTimeEdit*>()->time(), QTime(0, 0, 0)) << "never set: midnight";
    EXPECT_GT(picker->maximumDate(), QDate::currentDate()) << "a press on the field leaves the future open";
    picker->setSelectedDate(QDate(2024, 5, 3));
    picker->findChild<QTimeEdit*>()->setTime(QTime(8, 0, 0));
    button(picker, "CalendarEnsureBtn")->click();
    EXPECT_EQ(edit.text(), QStringLiteral("2024-05-03 08:00:00"));
    // Sure hides the frame that holds the picker.
    EXPECT_FALSE(picker->parentWidget()->isVisible());

    // The calendar button caps the days at today before it opens.
    edit.findChild<QPushButton*>()->click();
    EXPECT_TRUE(picker->parentWidget()->isVisible());
    EXPECT_EQ(picker->maximumDate(), QDate::currentDate());

    // Setting the edit also moves the picker's selected day and time row.
    edit.setDateTime(QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(edit.text(), QStringLiteral("2023-01-02 03:04:05"));
    EXPECT_EQ(picker->selectedDate(), QDate(2023, 1, 2));
    EXPECT_EQ(picker->findChild<QTimeEdit*>()->time(), QTime(3, 4, 5));

    edit.setText(QStringLiteral("2023/01/02"));
    // Text in any other layout than the edit's own gives an invalid date-time.
    EXPECT_FALSE(edit.dateTime().isValid());
}

TEST(DateTimeEdit, WithoutTheFutureCapTheButtonLeavesLaterDaysOpen)
{
    QCalendarDateTimeEdit edit;
    edit.setDisableFuture(false);
    edit.move(100, 100);
    edit.show();
    edit.findChild<QPushButton*>()->click();
    QCalendarDateTimeWidget* picker = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1String("calendarFramWidget"))
            picker = window->findChild<QCalendarDateTimeWidget*>();
    }
    ASSERT_TRUE(picker);
    EXPECT_GT(picker->maximumDate(), QDate::currentDate());

    // Picking a day keeps the time row.
    picker->findChild<QTimeEdit*>()->setTime(QTime(6, 7, 8));
    // The day table's clicked signal is emitted directly, as a click on a day would.
    emit picker->clicked(QDate(2024, 5, 3));
    EXPECT_EQ(picker->findChild<QTimeEdit*>()->time(), QTime(6, 7, 8));
}

TEST(DateTimeEdit, NearTheScreenBottomThePopupOpensAboveTheField)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCalendarDateTimeEdit edit;
    edit.resize(200, 30);
    edit.move(100, screen.height() - 50);
    edit.show();
    edit.findChild<QPushButton*>()->click();
    QWidget* frame = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1String("calendarFramWidget"))
            frame = window;
    }
    ASSERT_TRUE(frame);
    const QPoint fieldTop = edit.mapToGlobal(QPoint(0, 0));
    // The frame sits 8 pixels left of the field, with its top the picker's height above the
    // field's top, so the picker ends where the field begins.
    EXPECT_EQ(
        frame->pos(), QPoint(fieldTop.x() - 8, fieldTop.y() - frame->findChild<QCalendarDateTimeWidget*>()->height()));
}

TEST(RoundedRectPath, RoundsTheFourCornersAlongTheInclusiveEdges)
{
    // QRect edges are inclusive: right = 10 + 100 − 1 = 109, bottom = 20 + 50 − 1 = 69.
    const QRect rect(10, 20, 100, 50); // right 109, bottom 69
    const QPainterPath path = roundedRectPath(rect, 20);
    // The path runs from 10 to 109 and 20 to 69, giving a size of 99 × 49.
    EXPECT_EQ(path.boundingRect(), QRectF(10, 20, 99, 49));
    EXPECT_EQ(path.elementAt(0), QPointF(20, 20)) << "starts a radius right of the top-left corner";
    EXPECT_TRUE(path.contains(QPointF(60, 45)));
    // A point one pixel in from each corner lies in the region cut away by the radius-20 rounding.
    for (const QPointF corner : { QPointF(11, 21), QPointF(108, 21), QPointF(11, 68), QPointF(108, 68) })
        EXPECT_FALSE(path.contains(corner)) << corner.x() << "," << corner.y();
}
