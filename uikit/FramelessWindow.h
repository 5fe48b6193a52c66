#pragma once

#include <QDialog>

// A dialog without a window-system frame that still behaves like a framed
// window: the system resizes it at a 5-pixel border and moves it by its title
// bar, whose buttons keep working. GUI thread only.
class FramelessWindow : public QDialog {
    Q_OBJECT
public:
    // What a point of the window grabs; the numbers are the native hit-test codes.
    enum Hit {
        HitNowhere = 0,
        HitCaption = 2,
        HitLeft = 10,
        HitRight = 11,
        HitTop = 12,
        HitTopLeft = 13,
        HitTopRight = 14,
        HitBottom = 15,
        HitBottomLeft = 16,
        HitBottomRight = 17,
    };

    explicit FramelessWindow(QWidget* parent = nullptr);

    // A window that is not resizable is still moved by its title bar.
    void setResizable(bool resizable);
    bool isResizable() const { return m_resizable; }

    // The widget whose free surface moves the window; its children (buttons) do not.
    void setTitleBar(QWidget* titleBar);
    QWidget* titleBar() const { return m_titleBar; }

    // What the pointer at a screen point (physical pixels) grabs.
    int hitTest(const QPoint& screenPoint) const;

    // The border band of a point of a window rectangle (physical pixels, right
    // and bottom edges outside it), or HitNowhere. The top band wins over the
    // bottom one and each corner over its edges.
    static int borderHit(const QRect& window, const QPoint& point, int border, bool horizontal, bool vertical);

signals:
    void signalMax(bool maximised);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void onTitleBarDestroyed();

private:
    QWidget* m_titleBar = nullptr;
    bool m_justMaximised = false;
    bool m_resizable = true;
};
