/*
 * The list view paints first. The picture and grey text then go over it while the root has at most
 * m_maxRows rows and the placeholder is on.
 */
#include "EmptyList.h"

#include <QPainter>

EmptyList::EmptyList(QWidget* parent)
    : QListView(parent)
{
}

EmptyList::~EmptyList() = default;

void EmptyList::setEmptyInfo(const QString& text, const QPixmap& picture, int maxRows)
{
    m_emptyText = text;
    m_emptyPixmap = picture;
    m_maxRows = maxRows;
}

void EmptyList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // With no model the placeholder always shows; with m_maxRows at 0 it shows only on an empty
    // list.
    if (model() && model()->rowCount(rootIndex()) > m_maxRows)
        return;
    if (!m_placeholderEnabled)
        return;
    // Placed by the list's own width, not its viewport's.
    QPainter painter(viewport());
    painter.drawPixmap(width() / 2 - m_emptyPixmap.width() / 2, 120, m_emptyPixmap);
    QFont font = this->font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(0x66, 0x66, 0x66));
    painter.drawText(QRect(0, 255, width(), 24), Qt::AlignCenter, m_emptyText);
}
