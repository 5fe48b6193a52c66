/*
 * Ties a read-only time field to a QScrollTime picker in a parentless popup frame, which this
 * field creates on first need and deletes itself. The column counts and the current-time choice
 * are read only when createScrollTime first runs, so setTimeColumns must come before the first
 * press or setTime. While the picker scrolls, timeChanged writes each time into the text. Confirm
 * hides the frame and emits signalSetTime; cancel writes the time it hands back and hides the
 * frame.
 */
#include "QCalendarTimeEdit.h"

#include "BackPaintWidget.h"
#include "KitFont.h"
#include "PickerPopup.h"
#include "QScrollTime.h"

#include <QMouseEvent>

QCalendarTimeEdit::QCalendarTimeEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setStyleSheet(kitFontSheet(12) + QStringLiteral("padding: 6px;border:1px solid #CCCCCC;border-radius:4px;"));
    setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

QCalendarTimeEdit::~QCalendarTimeEdit()
{
    delete m_popupFrame;
}

void QCalendarTimeEdit::setTimeColumns(bool showCurrentTime, int hourRows, int minuteRows, int secondRows)
{
    m_showCurrentTime = showCurrentTime;
    m_hourRows = hourRows;
    m_minuteRows = minuteRows;
    m_secondRows = secondRows;
    if (showCurrentTime) {
        setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
        return;
    }
    // Each column with a count above 0 adds its part to the format: counts 24, 60 and 0 pass true,
    // true, false.
    setText(QTime(0, 0, 0).toString(QScrollTime::formatOf(hourRows > 0, minuteRows > 0, secondRows > 0)));
}

void QCalendarTimeEdit::setTime(const QTime& time)
{
    createScrollTime();
    m_scrollTime->setTime(time);
}

void QCalendarTimeEdit::createScrollTime()
{
    // The frame pointer marks that the picker exists, so later calls reuse the same picker and
    // keep its columns.
    if (m_popupFrame)
        return;
    m_popupFrame = makePickerFrame(false);
    m_scrollTime = new QScrollTime(m_showCurrentTime, m_hourRows, m_minuteRows, m_secondRows, m_popupFrame);
    connect(m_scrollTime, &QScrollTime::timeChanged, this,
        [this](const QTime& time, const QString& format) { setText(time.toString(format)); });
    connect(m_scrollTime, &QScrollTime::signalConfirmClicked, this, [this] {
        hideScrollTimeWidget();
        emit signalSetTime();
    });
    connect(m_scrollTime, &QScrollTime::signalCancelClicked, this, [this](const QTime& time, const QString& format) {
        setText(time.toString(format));
        hideScrollTimeWidget();
    });
    // No layout: shown, the frame takes the picker's size.
    m_popupFrame->resize(m_scrollTime->size());
    m_popupFrame->hide();
}

void QCalendarTimeEdit::showScrollTime()
{
    createScrollTime();
    m_popupFrame->move(popupPoint(this, m_scrollTime->height()));
    m_popupFrame->show();
}

void QCalendarTimeEdit::hideScrollTimeWidget()
{
    m_popupFrame->hide();
}

void QCalendarTimeEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        showScrollTime();
}
