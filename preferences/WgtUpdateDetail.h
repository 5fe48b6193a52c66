#pragma once

#include <QFuture>
#include <QWidget>

#include <atomic>
#include <functional>

class QLabel;
class QPushButton;

// The update window's offer page: the client's version, the offered one and
// what is new. "Update now" downloads the installer on the global pool into
// the update's private folder; the installer is started only while its
// SHA-256 is the one the version reply vouched for.
class WgtUpdateDetail : public QWidget {
    Q_OBJECT
public:
    using Launcher = std::function<bool(const QString& absolutePath)>;

    // The download's result when the file is not the one the reply vouched
    // for: a failure of its own, never success.
    static constexpr long kUnverifiedInstaller = -1;
    // The reply named no hash, so nothing was downloaded.
    static constexpr long kInstallerWithoutHash = -2;
    // The update folder could not be made private, so nothing was downloaded.
    static constexpr long kUpdateFolderUnusable = -3;

    // What the notice of a failed download says, the reason included.
    static QString failureText(long resultCode);

    explicit WgtUpdateDetail(QWidget* parent = nullptr);
    // Stops a running download and waits for its task.
    ~WgtUpdateDetail() override;

    void setUpdateDetail(const QString& text);
    void setAppUrl(const QString& url);
    void setInstallerSha256(const QString& hex);
    void setLatestVersion(const QString& version);
    void setLocalVersion(const char* version);
    // Starts a verified installer; by default as a program of its own.
    void setLauncher(Launcher launcher);
    // How a refused forced update ends the client.
    void setExitApp(std::function<void()> exitApp);
    bool isForceUpdate() const { return m_force; }

    void startDownload();

public slots:
    void slotForceUpdate(bool isForce);
    void slotStopDownLoad();

signals:
    void signalClose();
    // Per cent, on the GUI thread; not a number or infinite while the size is unknown.
    void signalUpdateProgress(double dlProgress);
    void signalStopUpdate();
    void signalFinishedDownloadWithResultCode(long resultCode);
    void signalFinishedStopDownload();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void on_pBtnUpdate_clicked();
    void on_pBtnCancel_clicked();
    void on_pBtnClose_clicked();
    void passOnProgress(double percent);
    void handleResult(long resultCode);
    void runDownload(const QString& url, const QString& sha256);
    void showFailure(const QString& text);
    void leaveIfForced();

    QLabel* m_localVersion;
    QLabel* m_latestVersion;
    QLabel* m_detail;
    QPushButton* m_cancel;
    // Read and cleared by the download task once its transfer has returned.
    std::atomic<bool> m_stop { false };
    bool m_stopRequested = false; // GUI thread: from a stop until the next start
    QString m_appUrl;
    QString m_sha256;
    QString m_downloadSha256; // the hash the running or last download was checked against
    bool m_force = false;
    Launcher m_launcher;
    std::function<void()> m_exitApp;
    QFuture<void> m_task;
};
