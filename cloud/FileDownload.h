#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;
class QTimer;

namespace vn {
struct DownloadContext;
}

// One file fetched over HTTPS into a path while the caller's thread goes on.
// The bytes go to a file beside the target as they arrive and replace it only
// once the transfer is complete, so a failed or cancelled download keeps what
// was there. It fails when nothing arrives for the "downloadLowSpeedSeconds"
// setting's time (60 s by default), when the server answers with an error or
// sends nothing, and never because a transfer that moves takes long. Made,
// started and cancelled on one thread with an event loop.
class FileDownload : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Done, Failed, Cancelled };
    Q_ENUM(Outcome)

    static constexpr int kProgressIntervalMs = 200;

    explicit FileDownload(QObject* parent = nullptr);
    // A running transfer is cancelled and waited for.
    ~FileDownload() override;

    // Once per object.
    void start(const QString& url, const QString& localPath);

    // Once it has finished: the transfer's result (0, else a libcurl result),
    // the reply's HTTP status (0 without one) and the errno of a failed write.
    int result() const { return m_result.load(); }
    long httpStatus() const;
    int writeError() const;

public slots:
    // Ends a running transfer as Cancelled; harmless once it has ended.
    void cancel();

signals:
    // While bytes arrive, at most every kProgressIntervalMs, and once at the end;
    // total is 0 while the size is unknown.
    void progressed(qint64 received, qint64 total);
    void finished(FileDownload::Outcome outcome);

private:
    void reportProgress();
    void onTransferEnded();

    std::unique_ptr<vn::DownloadContext> m_context;
    // Written by the transfer's thread, read here.
    std::atomic<qint64> m_received { 0 };
    std::atomic<qint64> m_total { 0 };
    std::atomic<int> m_result { 0 };
    qint64 m_shownReceived = -1;
    qint64 m_shownTotal = -1;
    QThread* m_thread = nullptr;
    QTimer* m_progressTimer = nullptr;
};
