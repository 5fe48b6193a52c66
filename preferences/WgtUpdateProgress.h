#pragma once

#include <QWidget>

#include <functional>

class QProgressBar;

// The update window's progress page: the installer's download in per cent.
// Closing it stops the download; in a forced update it also ends the client.
class WgtUpdateProgress : public QWidget {
    Q_OBJECT
public:
    explicit WgtUpdateProgress(QWidget* parent = nullptr);

    void setForceUpdate(bool force);
    bool isForceUpdate() const { return m_force; }
    // How a forced update ends the client.
    void setExitApp(std::function<void()> exitApp);
    int progress() const;

    // The bar value for a per-cent figure: truncated, or -1 when the figure is
    // not a number between 0 and 100 (as while the size is still unknown).
    static int barValueFor(double percent);

public slots:
    void slotSetProgress(double nProgress);

signals:
    void signalStopDownLoad();
    void signalClose();

private:
    void onCloseClicked();

    QProgressBar* m_bar;
    bool m_force = false;
    std::function<void()> m_exitApp;
};
