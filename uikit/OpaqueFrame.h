#pragma once

#include <QColor>
#include <QObject>
#include <QRect>

#include <functional>

class QGraphicsEffect;
class QWidget;

// What a frameless translucent window shows where no compositor blends it
// (its transparent pixels would show black there): only its area, the content
// and a one-pixel border around it, filled opaque; the rest of the window, a
// shadow margin or rounded corners, is cut away so that what lies below shows
// instead. The content keeps its size and place. With a compositor it does
// nothing. It follows the window's size and the compositing answer.
class OpaqueFrame : public QObject {
    Q_OBJECT
public:
    struct Look {
        QColor fill { 0xFF, 0xFF, 0xFF };
        QColor border { 0xDD, 0xDD, 0xDD };

        // One colour without a border of another.
        static Look plain(const QColor& colour) { return { colour, colour }; }
    };

    // `area` gives the part of the window that stays, border included, in the
    // window's coordinates; it is asked again whenever the window changes.
    OpaqueFrame(QWidget* window, std::function<QRect()> area, Look look);
    OpaqueFrame(QWidget* window, std::function<QRect()> area);

    // A soft drop shadow around the content, in a margin of the window; without
    // a compositor the content with a one-pixel border instead.
    static OpaqueFrame* shadowAround(QWidget* window, QWidget* content, int margin);

    // The area follows this widget (a child that its layout moves) as well.
    void followWidget(QWidget* widget);

    // The window is cut down and painted opaque: no compositor, and the widget is a window.
    bool isActive() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void paint();

    QWidget* m_window;
    std::function<QRect()> m_area;
    Look m_look;
    QGraphicsEffect* m_shadow = nullptr;
    bool m_masked = false;
};
