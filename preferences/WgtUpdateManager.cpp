#include "WgtUpdateManager.h"

#include "WgtUpdateDetail.h"

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

WgtUpdateManager::WgtUpdateManager(QWidget* parent)
    : QDialog(parent)
    , m_pages(new QStackedWidget(this))
    , m_progress(new QProgressBar)
    , m_detail(new WgtUpdateDetail)
{
    setWindowTitle(tr("Update"));
    m_progress->setRange(0, 100);
    m_pages->insertWidget(PageProgress, m_progress);
    m_pages->insertWidget(PageCheck, new QLabel(tr("You are using the latest version.")));
    m_pages->insertWidget(PageDetail, m_detail);
    m_pages->insertWidget(PageLoading, new QLabel(tr("Checking for updates...")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
}

// The version check arrives with the store service client.
void WgtUpdateManager::startCheckUpdate() {}

void WgtUpdateManager::showCurrentPage()
{
    m_pages->setCurrentIndex(m_state);
    if (m_state == PageLoading)
        startCheckUpdate();
}

void WgtUpdateManager::showProgressPage()
{
    if (m_pages->currentIndex() != PageProgress)
        m_progress->setValue(0);
    m_state = PageProgress;
    m_pages->setCurrentIndex(PageProgress);
}

void WgtUpdateManager::setUpdateProgress(double progress)
{
    m_progress->setValue(int(progress));
}

int WgtUpdateManager::currentPage() const
{
    return m_pages->currentIndex();
}

int WgtUpdateManager::progressValue() const
{
    return m_progress->value();
}
