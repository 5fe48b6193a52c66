/*
 * Collects what QAbstractItemModelTester reports by routing its qt.modeltest messages into one
 * shared list. A count of live checks installs the handler on the first and restores the previous
 * handler on the last, so checks may overlap and share that list.
 */
#include "ModelCheck.h"

#include <QMutex>
#include <QMutexLocker>

namespace vntest {

namespace {

QMutex g_mutex;
QStringList g_problems;
QtMessageHandler g_previous = nullptr;
int g_active = 0;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category) == "qt.modeltest") {
        // Debug and info output from the tester reports no broken rule, so it is dropped.
        if (type == QtDebugMsg || type == QtInfoMsg)
            return;
        QMutexLocker lock(&g_mutex);
        g_problems << message;
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

ModelCheck::ModelCheck(QAbstractItemModel* model)
{
    {
        QMutexLocker lock(&g_mutex);
        if (g_active++ == 0) {
            g_problems.clear();
            g_previous = qInstallMessageHandler(collect);
        }
    }
    // Warning mode makes the tester report through warnings instead of failing the test, so
    // collect receives each report.
    m_tester
        = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ModelCheck::~ModelCheck()
{
    // The tester goes first, so anything it reports while detaching still lands in the list before
    // the handler is restored.
    m_tester.reset();
    QMutexLocker lock(&g_mutex);
    if (--g_active == 0)
        qInstallMessageHandler(g_previous);
}

QStringList ModelCheck::problems() const
{
    QMutexLocker lock(&g_mutex);
    return g_problems;
}

} // namespace vntest
