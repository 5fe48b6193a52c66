#pragma once

#include "SpinnerPage.h"

// The buffering page: the waiting line and picture on a clear background, in
// a frameless window of its own that floats over a video surface, so the
// last picture stays in view while the player loads again. Clicks on it
// reach the widget it floats over.
class WgtVideoBuffering : public SpinnerPage {
    Q_OBJECT
public:
    explicit WgtVideoBuffering(QWidget* parent = nullptr);

protected:
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // False when there is no parent: the event is then dropped.
    bool passToParent(QEvent* event);
};
