#pragma once

#include <QCoreApplication>

#include <memory>

class QWidget;
class VnTip;

// The tip that says the computer seems to be offline: made over its window
// on first use, centred on it, never shown twice at once. GUI thread only.
class NetworkTip {
    Q_DECLARE_TR_FUNCTIONS(NetworkTip)
public:
    explicit NetworkTip(QWidget* window);
    ~NetworkTip();

    void show();
    void hide();

private:
    QWidget* const m_window;
    std::unique_ptr<VnTip> m_tip;
};
