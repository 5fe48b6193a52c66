/*
 * Drops every focus-rectangle primitive and passes all other primitives to the proxied style
 * unchanged.
 */
#include "QCustomStyle.h"

QCustomStyle::QCustomStyle(QObject* owner)
{
    setParent(owner);
}

void QCustomStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
