#include "ManagerBase.h"

#include <QThread>

ManagerBase::ManagerBase(QObject* parent)
    : QObject(parent)
    , m_thread(new QThread)
{
}

// The thread runs until the process ends, so it is neither stopped nor deleted here.
ManagerBase::~ManagerBase() = default;

void ManagerBase::startThread()
{
    moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
}

void ManagerBase::stopThread()
{
    if (!m_thread)
        return;
    m_thread->quit();
    while (m_thread->isRunning())
        QThread::msleep(10);
    delete m_thread;
    m_thread = nullptr;
}
