#pragma once

#include "UpdateOffer.h"

#include <QDialog>
#include <QThreadPool>

#include <functional>

class QJsonObject;
class QMovie;
class QStackedWidget;
class WgtCheckUpdate;
class WgtUpdateDetail;
class WgtUpdateProgress;

// The update window and the owner of the version check, one per process:
// the progress, no-update, offer and loading pages. The check runs on the
// window's own pool; its reply is applied on the GUI thread.
class WgtUpdateManager : public QDialog {
    Q_OBJECT
public:
    enum Page { PageProgress = 0, PageCheck = 1, PageDetail = 2, PageLoading = 3 };

    explicit WgtUpdateManager(QWidget* parent = nullptr);
    // Waits for a running check.
    ~WgtUpdateManager() override;

    // Queues the silent check and returns at once.
    void startCheckUpdate();
    // Asks the store service; on a pool thread.
    void checkUpdate();
    // Takes a version reply in: a new offer, no offer, or a failed check, which
    // keeps an offer already known and otherwise shows the check as failed. GUI thread.
    void applyReply(const QJsonObject& reply);
    // The user's "检查更新": the next showCurrentPage asks the store service
    // again behind the loading page, unless an installer is being downloaded.
    void askOnNextShow();

    void showCurrentPage();
    void showProgressPage();
    void setUpdateProgress(double progress);
    // How a refused forced update ends the client; by default the media core
    // is shut down and the event loop ends with 0.
    void setExitApp(std::function<void()> exitApp);

    WgtUpdateDetail* getUpdateDetail() const { return m_detail; }
    WgtUpdateProgress* getUpdateProgress() const { return m_progress; }
    WgtCheckUpdate* getCheckUpdate() const { return m_check; }
    int currentPage() const;
    int updateState() const { return m_updateState; }
    const UpdateOffer& lastOffer() const { return m_offer; }

signals:
    void signalShowUpdateWnd();
    void signalShowUpdateCheckDialog();

private:
    void takeOffer(const UpdateOffer& offer);
    void fitToCurrentPage();

    QStackedWidget* m_pages;
    WgtUpdateProgress* m_progress;
    WgtCheckUpdate* m_check;
    WgtUpdateDetail* m_detail;
    QMovie* m_loading;
    UpdateOffer m_offer;
    int m_updateState = PageCheck;
    int m_stateBeforeCheck = PageCheck;
    QThreadPool m_pool;
};
