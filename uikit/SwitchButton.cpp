/*
 * An animated on/off switch. A press flips m_checked, emits checkedChanged at once, sets the
 * target m_endX from restingOffset, and starts a 5 ms timer. On each tick, updateValue moves
 * m_startX one m_step toward the target, then snaps to it and stops. A resize or setChecked moves
 * the knob straight to its resting place with no animation. Painting draws either a pixmap
 * (ImageStyle) or a track, a knob and a text, all placed from m_startX.
 */
#include "SwitchButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

SwitchButton::SwitchButton(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    updateStep();
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, &SwitchButton::updateValue);
}

// Example: width 60, height 24, m_space 2 gives 30 for RoundRect, 36 for Pill and 38 for Overhang.
// ImageStyle returns the current offset, so the knob stays where it is.
int SwitchButton::restingOffset(bool checked) const
{
    if (!checked)
        return 0;
    switch (m_buttonStyle) {
    case RoundRectStyle:
        return width() - width() / 2;
    case PillStyle:
        return width() - height();
    case OverhangStyle:
        return width() + m_space - height();
    case ImageStyle:
        break;
    }
    return m_startX;
}

void SwitchButton::updateStep()
{
    // Widths of 50–99 give a step of 1, and widths below 50 give 0, which becomes 2. A width of
    // 120 gives 2.
    m_step = width() / 50;
    if (m_step == 0)
        m_step = 2;
}

void SwitchButton::mousePressEvent(QMouseEvent*)
{
    // A press during a slide reverses it from the knob's current offset.
    m_checked = !m_checked;
    emit checkedChanged(m_checked);
    updateStep();
    m_endX = restingOffset(m_checked);
    m_timer->start();
}

void SwitchButton::updateValue()
{
    // The last step can pass the target: from 35 toward 36 with a step of 5, one frame shows 40,
    // and the next tick snaps back to 36 and stops the timer.
    if (m_checked && m_startX < m_endX) {
        m_startX += m_step;
    } else if (!m_checked && m_startX > m_endX) {
        m_startX -= m_step;
    } else {
        m_startX = m_endX;
        m_timer->stop();
    }
    update();
}

void SwitchButton::resizeEvent(QResizeEvent*)
{
    updateStep();
    // Offsets depend on the size, so after a resize the knob jumps to its resting place.
    m_startX = restingOffset(m_checked);
    update();
}

void SwitchButton::setChecked(bool checked)
{
    if (checked != m_checked) {
        // The offset is worked out from the new state before m_checked changes, and no signal is
        // sent when the state does not change.
        m_startX = restingOffset(checked);
        m_checked = checked;
        emit checkedChanged(checked);
    }
    update();
}

void SwitchButton::setButtonStyle(SwitchButton::ButtonStyle buttonStyle)
{
    m_buttonStyle = buttonStyle;
    update();
}

void SwitchButton::setBgColor(const QColor& bgColorOff, const QColor& bgColorOn)
{
    m_bgColorOff = bgColorOff;
    m_bgColorOn = bgColorOn;
    update();
}

void SwitchButton::setSliderColor(const QColor& sliderColorOff, const QColor& sliderColorOn)
{
    m_sliderColorOff = sliderColorOff;
    m_sliderColorOn = sliderColorOn;
    update();
}

void SwitchButton::setTextColor(const QColor& textColorOff, const QColor& textColorOn)
{
    m_textColorOff = textColorOff;
    m_textColorOn = textColorOn;
    update();
}

void SwitchButton::setText(const QString& textOff, const QString& textOn)
{
    m_textOff = textOff;
    m_textOn = textOn;
    update();
}

void SwitchButton::setImage(const QString& imageOff, const QString& imageOn)
{
    m_imageOff = imageOff;
    m_imageOn = imageOn;
    update();
}

void SwitchButton::setSpace(int space)
{
    m_space = space;
    update();
}

void SwitchButton::setRectRadius(int rectRadius)
{
    m_rectRadius = rectRadius;
    update();
}

void SwitchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_buttonStyle == ImageStyle) {
        const QPixmap image(m_checked ? m_imageOn : m_imageOff);
        // The pixmap is centred in the widget.
        painter.drawPixmap(rect().center() - image.rect().center(), image);
        return;
    }
    painter.setPen(Qt::NoPen);
    paintTrack(painter);
    paintKnob(painter);
    paintText(painter);
}

void SwitchButton::paintTrack(QPainter& painter)
{
    const int w = width();
    const int h = height();
    painter.setBrush(m_checked ? m_bgColorOn : m_bgColorOff);
    if (m_buttonStyle == RoundRectStyle) {
        painter.drawRoundedRect(rect(), m_rectRadius, m_rectRadius);
    } else if (m_buttonStyle == PillStyle) {
        // Two half-circles of diameter h joined by straight lines. With w 60 and h 24, the arcs
        // span x 0–24 and 36–60.
        QPainterPath pill;
        pill.moveTo(h / 2, 0);
        pill.arcTo(QRectF(0, 0, h, h), 90, 180);
        pill.lineTo(w - h / 2, h);
        pill.arcTo(QRectF(w - h, 0, h, h), 270, 180);
        pill.lineTo(h / 2, 0);
        painter.drawPath(pill);
    } else {
        // Overhang style: the track is inset by m_space on every side, so the knob drawn below can
        // stand out past it.
        painter.drawRoundedRect(QRect(m_space, m_space, w - 2 * m_space, h - 2 * m_space), m_rectRadius, m_rectRadius);
    }
}

void SwitchButton::paintKnob(QPainter& painter)
{
    const int w = width();
    const int h = height();
    painter.setBrush(m_checked ? m_sliderColorOn : m_sliderColorOff);
    if (m_buttonStyle == RoundRectStyle) {
        // The knob takes the left half of the widget, inset by m_space; at rest when on, an offset
        // of w - w/2 places it in the right half.
        painter.drawRoundedRect(
            QRect(m_startX + m_space, m_space, w / 2 - 2 * m_space, h - 2 * m_space), m_rectRadius, m_rectRadius);
    } else if (m_buttonStyle == PillStyle) {
        const int d = h - 2 * m_space;
        painter.drawEllipse(QRect(m_startX + m_space, m_space, d, d));
    } else {
        // The knob's diameter is h - m_space, so it reaches above and below the inset track.
        const int d = h - m_space;
        painter.drawEllipse(QRect(m_startX, m_space / 2, d, d));
    }
}

void SwitchButton::paintText(QPainter& painter)
{
    const int w = width();
    const int h = height();
    // The text sits on the half the knob has left: the "on" text on the left, the "off" text on
    // the right.
    if (m_checked) {
        painter.setPen(m_textColorOn);
        painter.drawText(QRect(0, 0, w / 2 + 2 * m_space, h), Qt::AlignCenter, m_textOn);
    } else {
        painter.setPen(m_textColorOff);
        painter.drawText(QRect(w / 2, 0, w / 2 - m_space, h), Qt::AlignCenter, m_textOff);
    }
}
