#pragma once

#include <QWidget>

class WgtVideoArea;
class WgtVideoControl;

// The live and playback page of the main window: the video area over the
// control bar. GUI thread only.
class WgtVideoMain : public QWidget {
    Q_OBJECT
public:
    explicit WgtVideoMain(QWidget* parent = nullptr);

    // 0 the live grid, 1 the playback cell.
    void setVideoMode(int mode);
    WgtVideoControl* videoControl() const { return m_control; }
    WgtVideoArea* videoArea() const { return m_area; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WgtVideoArea* m_area;
    WgtVideoControl* m_control;
};
