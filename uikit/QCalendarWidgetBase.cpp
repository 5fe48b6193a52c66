/*
 * Shared core of the pickers over QCalendarWidget: styling, clock handling, a top navigation bar
 * and custom day painting. A subclass calls applyPickerLook and then addTopBar with a slot that
 * passes its sender to navigate. Page changes reach updateDataLabel, which also stores the shown
 * month that greying uses. now, inClock and dateTimeAt all read the optional UTC offset, so times
 * follow the devices' clock when one is set and local time otherwise. resizeEvent keeps the day
 * grid in equal sections.
 */
#include "QCalendarWidgetBase.h"

#include "KitFont.h"
#include "QCustomStyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTextCharFormat>

namespace {

QTableView* dayTable(const QCalendarWidget* calendar)
{
    // findChild returns the first QTableView found below the calendar, which is its day grid, or
    // null if there is none.
    return calendar->findChild<QTableView*>();
}

QPushButton* navigationButton(
    QWidget* bar, const char* name, const QString& image, const QString& hoverImage, bool borderless)
{
    auto* button = new QPushButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(16, 16);
    const QString border = borderless ? QStringLiteral("border:0px;") : QString();
    // One template serves three states: %1 is the pseudo-state, %2 the image and %3 the optional
    // border reset. Pressed reuses the hover image.
    const QString rule = QStringLiteral("QPushButton%1{image:url(%2);border-style:solid;%3}");
    button->setStyleSheet(rule.arg(QString(), image, border) + rule.arg(QStringLiteral(":hover"), hoverImage, border)
        + rule.arg(QStringLiteral(":pressed"), hoverImage, border));
    return button;
}

} // namespace

QCalendarWidgetBase::QCalendarWidgetBase(QWidget* parent)
    : QCalendarWidget(parent)
{
    setObjectName(QStringLiteral("baseCalendar"));
    setStyleSheet(QStringLiteral("QCalendarWidget#baseCalendar QTableView{%1}").arg(kitFontSheet(12)));
    // Fixed section modes leave cell sizes to resizeEvent.
    if (QTableView* table = dayTable(this)) {
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    }
    // Starts at the computer's date, which is also the calendar's starting selection, so the first
    // change repaints that cell.
    m_lastSelectedDate = QDate::currentDate();
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        // paintCell draws the selection disc itself, so the old cell is repainted here or it would
        // keep its disc.
        updateCell(m_lastSelectedDate);
        m_lastSelectedDate = selectedDate();
        // Focus moves to the parent, normally the popup frame, away from the day table.
        if (QWidget* frame = parentWidget())
            frame->setFocus();
    });
}

QDateTime QCalendarWidgetBase::now() const
{
    return inClock(m_now());
}

QDateTime QCalendarWidgetBase::inClock(const QDateTime& time) const
{
    // With no offset the time keeps its own spec. An offset of 28800 turns 02:00 UTC into 10:00 at
    // +08:00.
    return m_utcOffset ? time.toOffsetFromUtc(*m_utcOffset) : time;
}

QDateTime QCalendarWidgetBase::dateTimeAt(const QDate& date, const QTime& time) const
{
    // Unlike inClock, this builds the time in the offset rather than converting it: 10:00 with an
    // offset of 28800 is 02:00 UTC.
    return m_utcOffset ? QDateTime(date, time, Qt::OffsetFromUTC, *m_utcOffset) : QDateTime(date, time);
}

void QCalendarWidgetBase::applyPickerLook()
{
    // A fixed-size constraint makes the calendar take its size hint, so a popup frame can size
    // itself to it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setLocale(QLocale(QLocale::Chinese, QLocale::AnyCountry));
    setNavigationBarVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setStyle(new QCustomStyle(this));
    QTextCharFormat grey;
    grey.setForeground(QBrush(QColor(160, 160, 160)));
    grey.setBackground(QBrush(Qt::white));
    setHeaderTextFormat(grey);
    // The same grey format for all seven days replaces the default colouring of weekend days.
    for (const Qt::DayOfWeek day :
        { Qt::Saturday, Qt::Sunday, Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday })
        setWeekdayTextFormat(day, grey);
}

void QCalendarWidgetBase::addTopBar(const TopBarLook& look, const char* navigationSlot)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("CalendarTopWidget"));
    bar->setFixedHeight(40);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bar->setStyleSheet(look.barSheet);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    // A negative value keeps the style's default gap.
    if (look.spacing >= 0)
        row->setSpacing(look.spacing);

    const bool borderless = look.borderlessButtons;
    m_prevYear = navigationButton(bar, "CalendarLeftYearBtn", QStringLiteral(":/Image/previousyear.png"),
        QStringLiteral(":/Image/previousyear-hover.png"), borderless);
    m_prevMonth = navigationButton(bar, "CalendarLeftMonthBtn", QStringLiteral(":/Image/previousmonth.png"),
        QStringLiteral(":/Image/previous-hover.png"), borderless);
    m_nextYear = navigationButton(bar, "CalendarRightYearBtn", QStringLiteral(":/Image/nextyear.png"),
        QStringLiteral(":/Image/nextyear-hover.png"), borderless);
    m_nextMonth = navigationButton(bar, "CalendarRightMonthBtn", QStringLiteral(":/Image/nextmonth.png"),
        QStringLiteral(":/Image/nextmonth-hover.png"), borderless);
    m_monthLabel = new QLabel(bar);
    m_monthLabel->setObjectName(QStringLiteral("CalendarDataLabel"));
    m_monthLabel->setStyleSheet(look.labelSheet);

    row->addWidget(m_prevYear);
    row->addWidget(m_prevMonth);
    row->addStretch();
    row->addWidget(m_monthLabel);
    row->addStretch();
    row->addWidget(m_nextMonth);
    row->addWidget(m_nextYear);
    // Inserted at index 0, the bar sits above the day table and replaces the native bar hidden by
    // applyPickerLook.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);

    for (QPushButton* button : { m_prevYear, m_prevMonth, m_nextYear, m_nextMonth }) {
        // The parent's filter is added only when the look asks for it and a parent already exists.
        if (look.filteredByParent && parentWidget())
            button->installEventFilter(parentWidget());
        // The string-based connect takes the slot named by the subclass through SLOT(). A slot
        // that does not exist only produces a warning at run time.
        connect(button, SIGNAL(clicked()), this, navigationSlot);
    }
    // Fills the label for the selected date's month before any page change.
    updateDataLabel(selectedDate().year(), selectedDate().month());
}

void QCalendarWidgetBase::navigate(QObject* button)
{
    if (button == m_prevYear)
        showPreviousYear();
    else if (button == m_prevMonth)
        showPreviousMonth();
    else if (button == m_nextYear)
        showNextYear();
    else if (button == m_nextMonth)
        showNextMonth();
}

void QCalendarWidgetBase::updateDataLabel(int year, int month)
{
    m_shownMonth = month;
    // Translated in the picker's own context.
    const char* context = metaObject()->className();
    m_monthLabel->setText(QString::number(year) + QCoreApplication::translate(context, "year") + QString::number(month)
        + QCoreApplication::translate(context, "month"));
}

void QCalendarWidgetBase::resizeEvent(QResizeEvent* event)
{
    QCalendarWidget::resizeEvent(event);
    QTableView* table = dayTable(this);
    if (!table)
        return;
    // A 280 by 180 table gives 40-pixel columns and 30-pixel rows. Remainders of the integer
    // division are dropped.
    const int columnWidth = table->width() / 7;
    const int rowHeight = table->height() / 6;
    for (QHeaderView* header : { table->horizontalHeader(), table->verticalHeader() }) {
        const int size = header == table->horizontalHeader() ? columnWidth : rowHeight;
        header->setMinimumSectionSize(size);
        header->setDefaultSectionSize(size);
    }
}

void QCalendarWidgetBase::paintCell(QPainter* painter, const QRect& rect, const QDate& date) const
{
    const int w = rect.width();
    const int h = rect.height();
    const int d = qMin(w, h);
    // A square on the shorter side, centred in the cell: a 40 by 30 cell gives a 30-pixel disc
    // moved 5 pixels right.
    const QRect disc
        = w > h ? QRect(rect.x() + (w - h) / 2, rect.y(), d, d) : QRect(rect.x(), rect.y() + (h - w) / 2, d, d);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    // The font is set before save(), so it stays on the painter after this cell.
    painter->setFont(font);
    const QString day = QString::number(date.day());
    const QColor blue(60, 189, 255);
    const QDate today = this->today();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // Both the selected day and today take this branch, and selection wins. The selected day is a
    // blue disc with white text; an unselected today is a white disc with blue text.
    if (date == selectedDate() || date == today) {
        const bool selected = date == selectedDate();
        // Covers the view's own selection highlight, which some styles paint first.
        painter->fillRect(rect, Qt::white);
        painter->setBrush(selected ? blue : QColor(Qt::white));
        painter->drawEllipse(disc);
        painter->setPen(selected ? QColor(Qt::white) : blue);
        painter->drawText(rect, Qt::AlignCenter, day);
        painter->restore();
        // The early return means the selected day and today are never greyed and never get the
        // range dot.
        return;
    }
    // Greying needs m_bGreyOutside. A day is then grey if it lies in a neighbouring month, after
    // today, or before the minimum date.
    const bool grey = m_bGreyOutside && (date.month() != m_shownMonth || date > today || date < minimumDate());
    painter->setBrush(Qt::white);
    painter->drawRect(rect);
    painter->setPen(grey ? QColor(204, 204, 204) : QColor(102, 102, 102));
    painter->drawText(rect, Qt::AlignCenter, day);
    painter->restore();
    // After restore, the range dot marks each day from the minimum to the maximum date with a
    // 4-pixel red circle, centred across the cell and starting 8 pixels above its bottom edge.
    if (m_bMarkRange && date >= minimumDate() && date <= maximumDate()) {
        painter->setPen(QColor(0xFF, 0x4A, 0x40));
        painter->setBrush(QColor(0xFF, 0x4A, 0x40));
        painter->drawEllipse(QRect(rect.x() + w / 2 - 2, rect.y() + h - 8, 4, 4));
    }
}
