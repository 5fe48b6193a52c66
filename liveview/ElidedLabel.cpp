/*
 * Keeps the whole text apart from the shown one: each new text or resize redoes the middle elision
 * for the current content width, while the size hints ask for the whole text so a layout can give
 * the room back.
 */
#include "ElidedLabel.h"

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

void ElidedLabel::setFullText(const QString& text)
{
    m_fullText = text;
    elide();
    updateGeometry();
}

void ElidedLabel::setPreferredWidth(int width)
{
    m_preferredWidth = width;
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    // E.g. a text 120 px wide with indent -1 and margin 0 asks for 120 + 0 + 0 + 2 = 122 px.
    const int width = m_preferredWidth > 0
        ? m_preferredWidth
        : fontMetrics().horizontalAdvance(m_fullText) + qMax(indent(), 0) + 2 * margin() + 2;
    return QSize(width, QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(minimumWidth(), QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    // qMax keeps the room from going negative when the label is squeezed below its indent and
    // margins.
    const int room = contentsRect().width() - qMax(indent(), 0) - 2 * margin();
    setText(fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, qMax(room, 0)));
}
