#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QTimer;

// A container that leaves its place in the window to fill the screen and
// comes back, without changing its parent: it turns itself into a top-level
// window and back. Optionally shows "Press Esc to exit" for five seconds and
// leaves full screen on Esc. GUI thread only.
class WgtFullScreenHelper : public QWidget {
    Q_OBJECT
public:
    explicit WgtFullScreenHelper(QWidget* parent = nullptr);
    ~WgtFullScreenHelper() override;

    void switchFullScreen();
    void exitFullScreen();
    // On (the default): the hint shows and Esc leaves full screen.
    void setShowExitTip(bool show);

    QLabel* exitTip() const { return m_tip.get(); }

signals:
    void signal_changeToFullScreen(bool isFullScreen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Qt::WindowFlags m_savedFlags;
    std::shared_ptr<QLabel> m_tip;
    QTimer* m_tipTimer;
    bool m_escExit = true;
};
