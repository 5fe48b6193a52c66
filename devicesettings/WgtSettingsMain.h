#pragma once

#include "provider/logbase/VnTypes.h"

#include <QWidget>

#include <string>

class QStackedWidget;
class WgtBaseSettingNew;
class WgtButtonSwitch;
class WgtDetectInfo;
class WgtPassengerFlowSetting;

// The device settings window: title bar, tab row and the stack of settings
// pages, hosted in the main window's modal frame. Only the basic tab shows;
// the other pages stand behind hidden tabs. It hands the device ids
// to the settings manager while it is open and clears them when it closes,
// also at log-out. GUI thread only.
class WgtSettingsMain : public QWidget {
    Q_OBJECT
public:
    // Stack pages in order; a tab's id maps to one of them (pageForTab).
    enum Page { BasicPage = 0, DetectPage = 1, SensitivityPage = 2, StoragePage = 3, PassengerFlowPage = 4 };

    explicit WgtSettingsMain(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The stack page a tab selects, -1 for a tab without a page of its own.
    static int pageForTab(int tabId);

    void setMainWindow(QWidget* mainWindow);
    // Fills the basic page and hands the ids to the manager. False when a
    // log-out came while the page was filling, or the user left its wait:
    // the window must not show then.
    bool setDeviceIds(const std::string& deviceId, const std::string& channelNo, const std::string& deviceToken);
    void resetAndShow();
    void CloseSetting();

    WgtBaseSettingNew* basicPage() const { return m_basicPage; }
    WgtDetectInfo* detectPage() const { return m_detectPage; }
    WgtPassengerFlowSetting* passengerFlowPage() const { return m_passengerFlowPage; }

signals:
    void signalClose();
    void signalShowShade(bool show);

public slots:
    void slotSwitchButton(int aButtonId);

private:
    void buildForm();
    void slotDeviceDelete();
    void slotPassengerFlowSettingResult(VnStatus aStatus);
    void slotLogout();

    std::string m_deviceId;
    std::string m_deviceToken;
    // Counts log-outs, so a fill can tell that one came while it waited.
    quint64 m_logouts = 0;
    WgtButtonSwitch* m_tabs;
    QStackedWidget* m_pages;
    WgtBaseSettingNew* m_basicPage;
    WgtDetectInfo* m_detectPage;
    WgtPassengerFlowSetting* m_passengerFlowPage;
};
