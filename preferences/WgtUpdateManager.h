#pragma once

#include <QDialog>

class QProgressBar;
class QStackedWidget;
class WgtUpdateDetail;

// The update window with its pages: progress, check, detail, loading.
class WgtUpdateManager : public QDialog {
    Q_OBJECT
public:
    enum Page { PageProgress = 0, PageCheck = 1, PageDetail = 2, PageLoading = 3 };

    explicit WgtUpdateManager(QWidget* parent = nullptr);

    // Silent version check; emits signalShowUpdateWnd when an update is offered.
    void startCheckUpdate();
    void showCurrentPage();
    void showProgressPage();
    void setUpdateProgress(double progress);
    WgtUpdateDetail* getUpdateDetail() const { return m_detail; }

    int currentPage() const;
    int progressValue() const;

signals:
    void signalShowUpdateWnd();

private:
    QStackedWidget* m_pages;
    QProgressBar* m_progress;
    WgtUpdateDetail* m_detail;
    Page m_state = PageCheck;
};
