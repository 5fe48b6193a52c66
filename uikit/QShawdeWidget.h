#pragma once

#include <QWidget>

// A translucent white shade its owner lays over an area. It keeps its child
// widgets centred, and a press on it outside the add-device child closes that
// child. GUI thread only.
class QShawdeWidget : public QWidget {
public:
    explicit QShawdeWidget(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void centreChildren();
};
