#pragma once

#include "LogLevelConfig.h"

#include <memory>

#include <QApplication>

class QDialog;
class WgtUpdateManager;

class VnApplication : public QApplication {
    Q_OBJECT
public:
    VnApplication(int& argc, char** argv);
    ~VnApplication() override;

    // Start-up after the single-instance check: media core, data core,
    // settings manager thread, then the start-up connections.
    void Initialize();

    const LogLevelConfig& logConfig() const { return m_logConfig; }
    WgtUpdateManager* updateManager() const { return m_updateManager.get(); }

    // Images, style sheet and translations compiled into the program.
    static void RegisterResourceBundles();

    // The argument types of every queued signal, by the names their signatures use.
    static void RegisterMetaTypes();

    // Path of the log configuration beside the executable.
    static QString LogConfigPath();

    // Centres the dialog on the desktop and runs it modally; a dialog that
    // already runs modally is only moved.
    static void CenterOnDesktop(QDialog* dialog);

    // A page's request for an alarm's details asks the hub for the fire-alarm view.
    static void ConnectAlarmDetailInfo(QObject* context);
    // The Chinese translations, the client's own and Qt's for its dialogs,
    // owned by owner. They are the client's only language: the stored
    // language word, which no page lets the user change, does not choose them.
    static void InstallTranslators(QObject* owner);
    // The hub's request for a device's stored picture goes to the data core's thumbnail manager.
    static void ConnectGbDeviceThumbnail(QObject* context);

public slots:
    void InitializeConnect();
    void slotLoginFinish();
    void slotShowCheckUpdateWnd();
    // "检查更新" in the settings: the store service is asked again.
    void slotCheckUpdateAgain();
    void slotUpdateProgress(double dlProgress);

private:
    void InitEnvironment();
    void InitStyle();
    void LoadLogConfig();
    WgtUpdateManager& ensureUpdateManager();

    LogLevelConfig m_logConfig;
    std::shared_ptr<WgtUpdateManager> m_updateManager;
};
