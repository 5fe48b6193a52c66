#pragma once

#include "drawkit/shapes/GraphicsTextItem.h"

#include <QPointer>
#include <QWidget>

class DrawScene;
class QCheckBox;
class QLabel;
class QLineEdit;

// One row of the detection page's floor list: a check box marking it for
// deletion, its place in the list and the floor number (1 to 100) of its
// label on the picture. Changing the number relabels the label; a row whose
// label was deleted makes a new one at the scene's centre. GUI thread only.
class WgtFloorEdit : public QWidget {
    Q_OBJECT
public:
    WgtFloorEdit(QWidget* parent, int index, DrawScene* scene);

    void setIndex(int i);
    bool isChecked() const;
    int floorNumber() const;
    void setFloorNumber(int n);
    void setTextItem(GraphicsTextItem* item);
    // Takes the label off the scene; the editor's history may still hold it.
    void removeTextItem();
    GraphicsTextItem* textItem() const { return m_pTextItem; }

signals:
    void floorTextChanged(QString text);

public slots:
    void onTextChanged(const QString& text);

private:
    // The editor's history may destroy the label while the row still names it.
    QPointer<GraphicsTextItem> m_pTextItem;
    DrawScene* m_pScene;
    QCheckBox* m_checkBox;
    QLabel* m_pLabelText;
    QLineEdit* m_pEditText;
};
