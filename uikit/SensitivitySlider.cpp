/*
 * A slider with a styled groove that paints white dots on the unfilled track at each step above
 * the current value. A click on the track jumps straight to that spot instead of paging.
 */
#include "SensitivitySlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

SensitivitySlider::SensitivitySlider(QWidget* parent)
    : QSlider(parent)
{
    setMinimum(0);
    setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal{border:none;border-radius:3px;height:10px;margin:0px;left:8px;right:8px;}"
        "QSlider::handle:horizontal{width:16px;height:16px;margin:-3px -8px -3px -8px;"
        "border-image:url(:/Oravin/Assets/Image/ico_oval_big.png);}"
        "QSlider::sub-page:horizontal{background:#3CBDFF;border-radius:5px;}"
        "QSlider::sub-page:horizontal:disabled{background:#D8D8D8;}"
        "QSlider::add-page:horizontal{background:#E6EAEE;border-radius:5px;}"));
}

QList<int> SensitivitySlider::dotPositions() const
{
    QList<int> positions;
    // A slider without steps has no spacing to place dots by.
    if (maximum() < 1)
        return positions;
    // Integer spacing: 200 wide with maximum 4 gives 50, so at value 1 dots go at 2 × 50 − 5 = 95
    // and 145.
    const int spacing = width() / maximum();
    for (int i = 1; i < maximum(); ++i) {
        if (i > value())
            positions << i * spacing - 5;
    }
    return positions;
}

void SensitivitySlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    // Dots are centred vertically and drawn fully round, with half their size as radius.
    const int top = (height() - m_dotSize) / 2;
    for (const int left : dotPositions())
        painter.drawRoundedRect(QRect(left, top, m_dotSize, m_dotSize), m_dotSize / 2.0, m_dotSize / 2.0);
}

void SensitivitySlider::mousePressEvent(QMouseEvent* event)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // Other buttons and presses on the handle keep QSlider's own behaviour, dragging included.
    if (event->button() != Qt::LeftButton || handle.contains(event->pos())) {
        QSlider::mousePressEvent(event);
        return;
    }
    // The usable track leaves out half a handle at each end; a 16-wide handle gives 8.5.
    const double half = handle.width() * 0.5 + 0.5;
    int x = event->pos().x();
    if (x < half)
        x = int(half);
    else if (x > width() - half)
        x = int(width() - half);
    // A slider no wider than its handle has no track to measure against.
    const double track = width() - 2 * half;
    const double ratio = track > 0 ? (x - half) / track : 0.0;
    // Rounds to the nearest step: 200 wide, x 100, range 0 to 4 gives (100 − 8.5) / 183 = 0.5,
    // then 4 × 0.5 + 0.5 = 2.5, so 2.
    const int picked = int(minimum() + (maximum() - minimum()) * ratio + 0.5);
    setValue(invertedAppearance() ? maximum() - picked : picked);
    event->accept();
}
