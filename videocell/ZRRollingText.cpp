/*
 * Draws a white caption label in its own frameless, translucent tool window. Its paint step first
 * clears the window to transparent, or to dark grey where no compositor is active, and then lets
 * QLabel draw the text.
 */
#include "ZRRollingText.h"

#include "uikit/WindowCompositing.h"

#include <QPainter>

ZRRollingText::ZRRollingText(QWidget* parent)
    : QLabel(parent)
{
    // As a Qt::Tool window with a parent, it is kept above that parent's window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(200, 40);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}

void ZRRollingText::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        // Source mode replaces the pixels instead of blending with them, so the transparent fill
        // really clears the previous frame's text.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Where no compositor blends it with the video, a clear caption would show black.
        painter.fillRect(rect(), WindowCompositing::blended() ? QColor(0, 0, 0, 0) : QColor(0x3E, 0x3E, 0x3E));
    }
    // Called after the painter above has ended, since a widget cannot have two active painters at
    // once.
    QLabel::paintEvent(event);
}
