#pragma once

#include <QWidget>

#include <vector>

// The popup window of the kit's pickers: drawn entirely by its style sheet,
// it takes the keyboard focus when shown and hides itself when it loses the
// focus while the mouse pointer is outside it. With allowChildFocus a child
// inside it may keep the focus it takes. GUI thread only.
class BackPaintWidget : public QWidget {
public:
    BackPaintWidget(QWidget* parent, bool allowChildFocus);
    ~BackPaintWidget() override;

    // Further widgets whose focus changes the frame follows.
    void addWatchedWidget(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool pointerInside() const;
    bool isWatched(QObject* object) const;

    std::vector<QWidget*> m_watchedWidgets;
    bool m_focusOutsideWatched = true;
    bool m_allowChildFocus;
};
