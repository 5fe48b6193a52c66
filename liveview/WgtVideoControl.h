#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

struct WgtVideoControlForm;

// The strip under the video area of the live page: the functions of the
// selected video window on the left, the mode badge, and the volume, quality,
// full screen and layout choosers on the right. It keeps no mode of its own:
// each refresh reads the home menu, the selected window and that window's
// live information again and shows, hides and labels its controls by them.
// GUI thread only.
class WgtVideoControl : public QWidget {
    Q_OBJECT
public:
    explicit WgtVideoControl(QWidget* parent = nullptr);
    ~WgtVideoControl() override;

    // Shows the device name, elided in the middle, whole in the tool tip; an empty name hides it.
    void _SetDeviceType(QString deviceName);
    // The function buttons' start state: only "stop all" shows.
    void initControlWgt();

signals:
    void signalShowFullScreen();
    void signalShowDownloadVideo(int64_t startMs);
    void signalResetCalanderTime();

public slots:
    // Refreshes when the device whose configuration arrived is the selected one.
    void slotVideoInfoChangeJudge(QString devId);
    void slotVideoInfoChange();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initConnections();
    void refreshDevice(int menu, int window, int playState);

    std::unique_ptr<WgtVideoControlForm> ui;
    // The device list is being refreshed: the next refresh leaves the device part alone.
    bool mRefreshingDeviceListFlag = false;
};
