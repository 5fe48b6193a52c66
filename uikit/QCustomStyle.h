#pragma once

#include <QProxyStyle>

// The application's style without focus rectangles; it dies with its owner.
class QCustomStyle : public QProxyStyle {
public:
    explicit QCustomStyle(QObject* owner);

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
};
