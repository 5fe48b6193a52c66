#pragma once

#include <QPoint>
#include <QWidget>

// Base of a frameless dialog that the user drags from anywhere on its
// surface, optionally held inside its parent window. GUI thread only.
class CBaseDialog : public QWidget {
    Q_OBJECT
public:
    explicit CBaseDialog(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // A drag step is taken only when the dialog lies inside its parent before
    // or after it; a refused step carries over into the next one.
    bool m_bKeepInParent = false;

private:
    bool m_pressed = false;
    QPoint m_lastPos;
};
