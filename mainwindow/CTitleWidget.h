#pragma once

#include "uikit/CBaseTitle.h"

#include <QFuture>
#include <QMap>
#include <QPoint>

#include <memory>

class ClientServices;
class CSelectWidget;
class FireControlWindows;
class QButtonGroup;
class QThreadPool;

namespace Ui {
class CTitleWidget;
}

// The strip across the top of the main window (its parent): logo and title,
// the top menu (page ids 0 to 3 and the user button 4), the account area and
// the window buttons. A menu click becomes a page switch after 60 ms, keeps
// VmsCtrlStatus up to date and refreshes the device lists when the user
// comes back to the live page. GUI thread only; the refresh runs on the
// title bar's own one-thread pool.
class CTitleWidget : public CBaseTitle {
    Q_OBJECT
public:
    static constexpr int kLogoutWaitMs = 1000;
    explicit CTitleWidget(QWidget* parent = nullptr);
    ~CTitleWidget() override;

    // Re-marks the menu from the checked id; nothing while the user button is checked.
    void updateMenuSelection();
    // The user-button state while the user manual is opened.
    void selectUserMenu();
    // Enables or disables the four page buttons.
    void setMenuEnabled(bool enabled);
    bool isMenuEnabled() const { return m_menuEnabled; }
    void setRefreshDevicesListFlag(bool flag);
    bool isGettingDevices() const;

    // The account area: "please log in", or the log-out button and the account.
    void setLoggedInLook(const QString& account);
    void setLoggedOutLook();
    // Checks the live button and switches to the live page without a click.
    void switchToLivePage();
    // How long the log-out's waiting dialog stays.
    void setLogoutWaitMs(int ms) { m_logoutWaitMs = ms; }

signals:
    void signalSwitchHomeMenu(int id);
    void signalShowLogin();
    // A log-out has ended the session (before its waiting dialog).
    void signalSessionEnded();
    // The user button was chosen: where the settings drop-down goes, in global coordinates.
    void signalShowSettingWgt(QPoint point);
    void signalLoginExpire();

public slots:
    // Maximises the main window, or restores it when it is maximised.
    void OnMax();
    // An empty text shows the product's name.
    void OnSetTitleText(QString strText);
    // Checks the menu button of the id and switches to its page.
    void SetCurSelectIndex(int id);
    void slotOnMenuClicked();
    // Brings the main window back and shows the fire-control dialog on the current alarm.
    void OnShowFireControlWgt();
    // A place for uploading a file from the title bar; nothing is uploaded yet.
    void slotUploadFile();

    // The end of a login and of the client (CTitleWidgetSession.cpp).
    void OnLoginOff();
    void slotLogOut();
    // Each login can be kicked out once: the first kick sets a latch that only the next login clears.
    void slotKickout();
    void slotKickPassModify();
    void slotKickoutByDeleted();
    void slotLoginExpire();
    void slotLoginSucc();
    void OnClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void slotMove(int id);
    void slotHovered(int id, bool hovered);

private:
    struct RefreshState;

    void initUi();
    void initConnect();
    void onMenuDeferred();
    // The status now names the page shown; from is the page shown before.
    void followLivePage(int from);
    void startDeviceListRefresh();
    void playFromMap(const QString& deviceId);
    // A smoke detector opened from the device list: its alarm row on top, in the dialog.
    void showDetectorAlarm(const QString& deviceId, const QString& deviceName);
    // The maximise button shows the window's state.
    void syncMaxButton();
    void recordUsageOf(int id);
    void initSessionConnect();
    void hideMainWindow();

    std::unique_ptr<Ui::CTitleWidget> ui;
    std::shared_ptr<ClientServices> m_services;
    QButtonGroup* m_menuGroup = nullptr;
    int m_savedWindow = 0;
    QMap<int, CSelectWidget*> m_highlights;
    bool m_menuEnabled = false;
    std::shared_ptr<RefreshState> m_refresh;
    std::unique_ptr<FireControlWindows> m_fireControl;
    bool m_kickedOut = false;
    bool m_reloginShown = false;
    int m_logoutWaitMs = kLogoutWaitMs;
    // The last log-out's database work; a new login waits for it, so it cannot undo the login's row.
    QFuture<void> m_logoutTask;
    // Last: its destruction waits for a refresh still running.
    std::unique_ptr<QThreadPool> m_taskPool;
};
