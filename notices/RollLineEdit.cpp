/*
 * Paints the text as a marquee when it is too wide, restarting the scroll when it fits; a timer
 * asks for a repaint at a fixed rate.
 */
#include "RollLineEdit.h"

#include <QPainter>
#include <QStyleOption>
#include <QTimer>

namespace {

constexpr int kRepaintMs = 200;
// Room kept free at the field's right before the text starts to scroll.
constexpr int kSlackPx = 60;

} // namespace

RollLineEdit::RollLineEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_timer->start(kRepaintMs);
}

void RollLineEdit::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);

    const QString content = text();
    const int textWidth = fontMetrics().boundingRect(rect(), Qt::AlignLeft | Qt::TextSingleLine, content).width();
    // With a field 300 pixels wide, scrolling starts once the text is wider than 240.
    if (textWidth <= width() - kSlackPx) {
        painter.end();
        QLineEdit::paintEvent(event);
        m_offset = 0;
        return;
    }
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, content.mid(m_offset));
    // Advances one character per paint and wraps after the end: a 10-character text goes 0, 1, …,
    // 10 (nothing drawn), then 0.
    m_offset = m_offset >= content.size() ? 0 : m_offset + 1;
}
