/*
 * Ties a read-only date-time field to a QCalendarDateTimeWidget in a parentless popup frame, which
 * this field builds in its constructor and deletes itself. A left press or a button click moves
 * the frame under the field and shows it. The picker's chosen time is written into the text in
 * m_strFormat, and then the frame is hidden. The text is the only stored value: dateTime() parses
 * it back. The other setters pass the clock, offset, locale and greying settings straight to the
 * picker.
 */
#include "QCalendarDateTimeEdit.h"

#include "BackPaintWidget.h"
#include "KitFont.h"
#include "PickerPopup.h"
#include "QCalendarDateTimeWidget.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>

QCalendarDateTimeEdit::QCalendarDateTimeEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setStyleSheet(kitFontSheet(12) + QStringLiteral("padding: 6px;"));
    setReadOnly(true);
    // Starts on the computer's current time until setDateTime or the picker replaces it.
    setText(QDateTime::currentDateTime().toString(m_strFormat));

    auto* button = new QPushButton(this);
    button->setStyleSheet(QStringLiteral("border-style:solid;border:0;image:url(:/Image/calendarico.png);"));
    button->resize(14, 14);
    auto* row = new QHBoxLayout(this);
    row->addWidget(button, 0, Qt::AlignRight);
    row->setContentsMargins(1, 1, 1, 1);
    connect(button, &QPushButton::clicked, this, [this] {
        // The cap is set again on each click, from the picker's today at that moment, so it
        // follows an offset or clock set later.
        if (m_bDisableFuture)
            m_pCalendar->setMaximumDate(m_pCalendar->today());
        showCalendarTimeWidget();
    });
    setContextMenuPolicy(Qt::NoContextMenu);
    initCalendarTimeWidget();
}

QCalendarDateTimeEdit::~QCalendarDateTimeEdit()
{
    // makePickerFrame gives the frame no parent, so it is not deleted along with the field.
    delete m_pCalendarFrame;
}

void QCalendarDateTimeEdit::initCalendarTimeWidget()
{
    m_pCalendarFrame = makePickerFrame(true);
    auto* row = new QHBoxLayout(m_pCalendarFrame);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(0);
    m_pCalendar = new QCalendarDateTimeWidget(m_pCalendarFrame);
    row->addWidget(m_pCalendar);
    connect(m_pCalendar, &QCalendarDateTimeWidget::signalSetCalendarTime, this, [this](const QDateTime& dt) {
        setText(dt.toString(m_strFormat));
        m_pCalendarFrame->hide();
    });
    // Laid out now, so that the first opening already knows the picker's height.
    m_pCalendar->layout()->activate();
    m_pCalendarFrame->adjustSize();
    m_pCalendarFrame->hide();
}

void QCalendarDateTimeEdit::showCalendarTimeWidget()
{
    if (!m_pCalendar)
        initCalendarTimeWidget();
    m_pCalendarFrame->move(popupPoint(this, m_pCalendar->height()));
    m_pCalendarFrame->show();
}

void QCalendarDateTimeEdit::hideCalendarTimeWidget()
{
    m_pCalendarFrame->hide();
}

void QCalendarDateTimeEdit::setUtcOffset(int seconds)
{
    m_pCalendar->setUtcOffset(seconds);
}

void QCalendarDateTimeEdit::setClock(std::function<QDateTime()> now)
{
    m_pCalendar->setClock(std::move(now));
}

void QCalendarDateTimeEdit::setDateTime(const QDateTime& dt)
{
    // Both the text and the picker are set, so the next opening starts on this value.
    setText(dt.toString(m_strFormat));
    m_pCalendar->setDateTime(dt);
}

QDateTime QCalendarDateTimeEdit::dateTime() const
{
    return QDateTime::fromString(text(), m_strFormat);
}

void QCalendarDateTimeEdit::setDisableFuture(bool disable)
{
    m_bDisableFuture = disable;
    m_pCalendar->setGreyOutside(disable);
}

void QCalendarDateTimeEdit::setEnglishLocale()
{
    m_pCalendar->setLocale(QLocale(QLocale::English, QLocale::AnyCountry));
}

void QCalendarDateTimeEdit::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so the line edit's own press handling still happens. Only a
    // left press opens the popup.
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        showCalendarTimeWidget();
}
