#pragma once

#include "AbstractShapeType.h"

#include <QGraphicsTextItem>

// A text label in green bold 16-pixel type that the user moves but cannot
// edit on the scene. Its shape operations do nothing: it is never reshaped,
// and its handles stay hidden.
class GraphicsTextItem : public AbstractShapeType<QGraphicsTextItem> {
    Q_OBJECT
public:
    explicit GraphicsTextItem(const QString& text, QGraphicsItem* parent = nullptr);

    QString typeLabel() const override;
    int shapeKind() const override { return 10; }

    void setText(const QString& text) { setPlainText(text); }
    QString text() const { return toPlainText(); }
    void setFontSize(int pixels);

signals:
    void signalDeleteItem();
};
