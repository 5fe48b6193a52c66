/*
 * Runs one HTTP download on a thread of its own and reports it on the owner's thread. The
 * transfer's progress callback stores byte counts into atomics, and a timer polls them every
 * kProgressIntervalMs, emitting progressed only on change. The thread's finished signal, queued
 * back to this object, leads to finished with Done, Cancelled or Failed. start may be called only
 * once per object; cancel and the destructor set the context's cancel flag.
 */
#include "FileDownload.h"

#include "LogMask.h"
#include "foundation/HttpClient.h"
#include "provider/logbase/LogBase.h"

#include <QFile>
#include <QThread>
#include <QTimer>

namespace {

constexpr const char* kTag = "VnDataCore";

} // namespace

FileDownload::FileDownload(QObject* parent)
    : QObject(parent)
    , m_context(std::make_unique<vn::DownloadContext>())
    , m_progressTimer(new QTimer(this))
{
    m_progressTimer->setInterval(kProgressIntervalMs);
    connect(m_progressTimer, &QTimer::timeout, this, &FileDownload::reportProgress);
    m_context->userData = this;
    // Runs on the transfer's thread, so it only writes atomics; fractional byte counts are
    // truncated.
    m_context->progress = [](void* user, double total, double now) {
        auto* self = static_cast<FileDownload*>(user);
        self->m_total.store(qint64(total));
        self->m_received.store(qint64(now));
    };
}

FileDownload::~FileDownload()
{
    // Sets cancel, then blocks until the thread ends, so the thread never runs on with a dangling
    // this or context.
    if (m_thread) {
        m_context->cancel.store(true);
        m_thread->wait();
    }
}

void FileDownload::start(const QString& url, const QString& localPath)
{
    Q_ASSERT(!m_thread);
    const std::string address = url.toStdString();
    const std::string path = QFile::encodeName(localPath).toStdString();
    m_thread = QThread::create(
        [this, address, path] { m_result.store(vn::HttpClient::DownLoadFile(address, path, *m_context)); });
    // Parented to this, so the thread object is deleted along with the download.
    m_thread->setParent(this);
    // Emitted on the transfer's thread; handled here once it has ended.
    connect(m_thread, &QThread::finished, this, &FileDownload::onTransferEnded, Qt::QueuedConnection);
    VN_LOG_INFO(kTag, "download of {} started", LogMask::maskedText(url));
    m_progressTimer->start();
    m_thread->start();
}

long FileDownload::httpStatus() const
{
    return m_context->httpStatus;
}

int FileDownload::writeError() const
{
    return m_context->writeError;
}

void FileDownload::cancel()
{
    m_context->cancel.store(true);
}

void FileDownload::reportProgress()
{
    const qint64 received = m_received.load();
    const qint64 total = m_total.load();
    if (received == m_shownReceived && total == m_shownTotal)
        return;
    m_shownReceived = received;
    m_shownTotal = total;
    emit progressed(received, total);
}

void FileDownload::onTransferEnded()
{
    // Makes sure the thread has fully ended before its result and the context are read.
    m_thread->wait();
    m_progressTimer->stop();
    // A last poll, so the final counts are emitted before finished unless they were already shown.
    reportProgress();
    const int result = m_result.load();
    // A zero result counts as Done even if cancel was asked; a non-zero result counts as Cancelled
    // when the cancel flag is set, and as Failed otherwise.
    const Outcome outcome = result == 0 ? Outcome::Done
        : m_context->cancel.load()      ? Outcome::Cancelled
                                        : Outcome::Failed;
    VN_LOG_INFO(kTag, "download ended: result {}, HTTP status {}, write error {}, {} bytes", result,
        m_context->httpStatus, m_context->writeError, m_received.load());
    emit finished(outcome);
}
