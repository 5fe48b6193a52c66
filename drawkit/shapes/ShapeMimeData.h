#pragma once

#include <QList>
#include <QMimeData>

class QGraphicsItem;

// Clipboard carrier: holds copies of the given shapes and deletes them with itself.
class ShapeMimeData : public QMimeData {
    Q_OBJECT
public:
    explicit ShapeMimeData(const QList<QGraphicsItem*>& items);
    ~ShapeMimeData() override;

    QList<QGraphicsItem*> items() const { return m_items; }

private:
    QList<QGraphicsItem*> m_items;
};
