/*
 * Facade for one video window that hands the work to a ZRVideoManagerPlusWork living on
 * m_workerThread. Each call takes one of three paths: a direct call on the caller's thread (play,
 * stop, attach, mute, finishRecording), a queued run on the worker thread (startPlayback, pause,
 * resume and the connected signals), or a job on m_taskPool (record, screenshot, volume, speed,
 * talk). The worker's signals are forwarded as this object's own. Player statuses are stamped with
 * the worker's stream generation so the worker can drop those of a stopped stream. When a stream
 * ends, any running talk is ended from the pool.
 */
#include "ZRVideoManagerPlus.h"

#include "MediaModule.h"
#include "PlayAppCode.h"
#include "VideoLiveInfo.h"
#include "VoIPIntegrateMgr.h"
#include "ZRVideoManagerPlusWork.h"
#include "provider/logbase/LogBase.h"

#include <QWidget>

using namespace mediamodule;

// The library calls this with the pointer registered in ensurePlayer. After the worker clears the
// callback, user is null and the status is ignored.
void NotifyPlayerCallback(int status, void* user)
{
    VN_LOG_INFO(kTag, "status= {}", status);
    if (user)
        static_cast<ZRVideoManagerPlus*>(user)->PlayerCallback(status);
}

ZRVideoManagerPlus::ZRVideoManagerPlus(QObject* parent, int index)
    : VideoMgrBase(parent)
    , m_index(index)
    , m_recordTimerThread(new QThread(this))
    , m_taskPool(new QThreadPool(this))
{
    // One tick per second. The timer moves to its own thread and is started by that thread's
    // started signal, because a QTimer can only be started from the thread it lives on.
    m_recordTimer.setInterval(1000);
    m_recordTimer.moveToThread(m_recordTimerThread);
    connect(m_recordTimerThread, &QThread::started, &m_recordTimer, qOverload<>(&QTimer::start));
    // With a direct connection, onRecordTimerTick runs on the timer thread rather than the
    // facade's thread, which is why m_recordTicks is atomic.
    connect(&m_recordTimer, &QTimer::timeout, this, &ZRVideoManagerPlus::onRecordTimerTick, Qt::DirectConnection);

    // The worker takes no parent, so it can be moved to m_workerThread. From then on, its queued
    // slots and the timers it owns run there.
    m_worker = new ZRVideoManagerPlusWork(this);
    m_worker->setIndex(index);
    m_worker->moveToThread(&m_workerThread);

    // The registration lets these types travel as arguments of queued connections between the
    // threads.
    qRegisterMetaType<HWND>("HWND");
    qRegisterMetaType<PLAY_STATUS_E>("PLAY_STATUS_E");
    qRegisterMetaType<qint64>("qint64");
    qRegisterMetaType<VIDEO_SPEED>("VIDEO_SPEED");
    qRegisterMetaType<VnBoolean>("VnBoolean");
    qRegisterMetaType<VnStatus>("VnStatus");
    qRegisterMetaType<VnInt64>("VnInt64");
    qRegisterMetaType<VIDEO_QUALITY>("VIDEO_QUALITY");
    qRegisterMetaType<QList<VIDEO_QUALITY>>("QList<VIDEO_QUALITY>");

    using W = ZRVideoManagerPlusWork;
    // The worker lives on another thread, so these auto connections are queued. Emitting returns
    // at once, and the slots run on the worker thread in the order of emission.
    connect(this, &VideoMgrBase::signalAttachWindowInternal, m_worker, &W::AttachWindowInternal);
    connect(this, &VideoMgrBase::signalPlayInternal, m_worker, &W::PlayInternal);
    connect(this, &VideoMgrBase::signalStopInternal, m_worker, &W::StopInternal);
    connect(this, &VideoMgrBase::signalSetMuteInternal, m_worker, &W::SetMuteInternal);
    connect(this, &VideoMgrBase::signalSetVolumeInternal, m_worker, &W::SetVolumeInternal);
    connect(this, &VideoMgrBase::signalPausePlayInternal, m_worker, &W::PausePlayInternal);
    connect(this, &VideoMgrBase::signalResumePlayInternal, m_worker, &W::ResumePlayInternal);
    connect(this, &VideoMgrBase::signalSetPlaybackSpeedInternal, m_worker, &W::SetPlaybackSpeedInternal);
    connect(this, &VideoMgrBase::signalStartRecordInternal, m_worker, &W::StartRecordInternal);
    connect(this, &VideoMgrBase::signalStopRecordInternal, m_worker, &W::StopRecordInternal);
    connect(this, &VideoMgrBase::signalScreenShotInternal, m_worker, &W::ScreenShotInternal);
    connect(this, &VideoMgrBase::signalPlayerCallBack, m_worker, &W::PlayerCallback);
    connect(this, &VideoMgrBase::signalSetVideoQuality, m_worker, &W::SetVideoQuality);

    // These signals cross back from the worker thread, so the facade's listeners receive them on
    // the facade's thread.
    connect(m_worker, &W::signal_zr_PlayStatusChanged, this, &VideoMgrBase::signal_PlayStatusChanged);
    connect(m_worker, &W::signal_zr_MuteStatusChanged, this, &VideoMgrBase::signal_MuteStatusChanged);
    connect(m_worker, &W::signal_zr_videoQualityChanged, this, &VideoMgrBase::signal_videoQualityChanged);
    connect(m_worker, &W::signal_zr_UIPlayRecord, this, &VideoMgrBase::signal_UIPlayRecord);
    connect(m_worker, &W::signal_zr_UpdateRecordTimeSec, this, &VideoMgrBase::signal_UpdateRecordTimeSec);
    connect(m_worker, &W::signal_zr_UIOpenAlreadySaveFile, this, &VideoMgrBase::signal_UIOpenAlreadySaveFile);
    connect(m_worker, &W::signal_zr_setPlaybackSpeed, this, &VideoMgrBase::signal_setPlaybackSpeed);
    connect(m_worker, &W::signal_zr_supportVideoQualities, this, &VideoMgrBase::signal_supportVideoQualities);
    connect(m_worker, &W::signal_zr_UIChangeUpdate, this, &VideoMgrBase::signal_UIChangeUpdate);
    connect(m_worker, &W::signal_zr_UIUpdatePixmap, this, &VideoMgrBase::signal_UIUpdatePixmap);
    connect(m_worker, &W::signal_UIPlayTalk, this, &VideoMgrBase::signal_UIPlayTalk);
    // A call cannot outlive the stream of its window.
    connect(this, &VideoMgrBase::signal_PlayStatusChanged, this, [this](PLAY_STATUS_E status, QVariant detail) {
        // A nonzero cause with the window's talk flag set sends the hang-up to the pool, so this
        // handler does not wait on the voice engine.
        const int cause = StreamEndCause(status, detail);
        if (cause != 0 && GetLiveTalkState(m_index))
            m_taskPool->start([worker = m_worker, cause] { worker->StreamEndedInternal(cause); });
    });

    m_workerThread.start(QThread::InheritPriority);
}

// The program keeps its players for the life of the process; this serves tests.
ZRVideoManagerPlus::~ZRVideoManagerPlus()
{
    // Pool jobs hold the raw worker pointer, so they must all have finished before the worker can
    // be deleted below.
    m_taskPool->waitForDone();
    // Deleted on its thread once that has left every event loop: a worker waiting for the
    // cloud serves events, and a delete served there would pull the worker from under it.
    QObject::connect(&m_workerThread, &QThread::finished, [worker = m_worker] { delete worker; });
    m_workerThread.quit();
    // When wait returns, the worker thread has emitted finished, and the handler above has deleted
    // the worker on that thread.
    m_workerThread.wait();
}

void ZRVideoManagerPlus::onRecordTimerTick()
{
    // Pre-increment, so the first tick reports 1 second.
    emit signal_UpdateRecordTimeSec(++m_recordTicks);
}

void ZRVideoManagerPlus::attachWindow(HWND window)
{
    // At once, like play: queued, a play that follows straight away found no window to bind and
    // left its cell silent.
    m_worker->AttachWindowInternal(window);
}

void ZRVideoManagerPlus::play(const QString& deviceId)
{
    VN_LOG_INFO(kTag, "ZR: #Play# strDevid= {}", deviceId);
    // This runs on the caller's thread and blocks there until the live address fetch inside the
    // worker returns.
    m_worker->PlayInternal(deviceId);
}

void ZRVideoManagerPlus::stop()
{
    // The stop acts at once: it bumps the play generation, so queued starts and reports of the old
    // play are dropped when they arrive.
    m_worker->StopInternal();
}

void ZRVideoManagerPlus::setMute(bool mute)
{
    m_worker->SetMuteInternal(mute);
}

int ZRVideoManagerPlus::getPlayerStatus()
{
    // Without a worker the status is -1, which matches the worker's own answer when it has no
    // player.
    return m_worker ? m_worker->getInternalPlayerStatus() : -1;
}

void ZRVideoManagerPlus::setPlayStatus(int status, const QVariant& detail)
{
    m_worker->setPlayStatus(status, detail);
}

void ZRVideoManagerPlus::setWindowKind(int kind)
{
    m_worker->setWindowKind(kind);
}

void ZRVideoManagerPlus::startPlayback(qint64 startTime, qint64 endTime, const QString& cloudUrl)
{
    // stop() acts at once on the caller's thread while the start waits its turn
    // on the worker thread; a start that a later stop overtook must not run.
    const unsigned generation = m_worker->playGeneration();
    // The generation is read now, on the caller's thread. If a stop runs before this job is
    // served, the generation has moved on and the worker skips the start.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, generation, startTime, endTime, cloudUrl] {
        worker->startPlaybackUnlessStopped(generation, startTime, endTime, cloudUrl);
    });
}

void ZRVideoManagerPlus::pausePlay()
{
    // Queued to the worker thread through the connection made in the constructor.
    emit signalPausePlayInternal();
}

void ZRVideoManagerPlus::resumePlay()
{
    emit signalResumePlayInternal();
}

bool ZRVideoManagerPlus::startRecord()
{
    // The call returns true as soon as the job is queued, whatever the recording start does later.
    m_taskPool->start([worker = m_worker] { worker->StartRecordInternal(); });
    return true;
}

void ZRVideoManagerPlus::stopRecord()
{
    m_taskPool->start([worker = m_worker] { worker->StopRecordInternal(); });
}

void ZRVideoManagerPlus::finishRecording()
{
    // Unlike stopRecord, this runs synchronously, so the file is closed when the call returns.
    m_worker->StopRecordInternal();
}

void ZRVideoManagerPlus::screenShot(const QString& path)
{
    m_taskPool->start([worker = m_worker, path] { worker->ScreenShotInternal(path); });
}

void ZRVideoManagerPlus::setVolume(int volume)
{
    m_taskPool->start([worker = m_worker, volume] { worker->SetVolumeInternal(volume); });
}

void ZRVideoManagerPlus::setPlaybackSpeed(int index)
{
    m_taskPool->start([worker = m_worker, index] { worker->SetPlaybackSpeedInternal(VIDEO_SPEED(index)); });
}

bool ZRVideoManagerPlus::startTalk(bool wait)
{
    // The signal is emitted from a pool thread, so listeners on other threads receive it queued.
    m_taskPool->start([this] {
        const int result = m_worker->StartTalkInternal();
        if (result == 0)
            std::call_once(m_callEndsWatched, [this] { watchCallEnds(); });
        emit signal_UIPlayTalk(true, result);
    });
    if (wait)
        m_taskPool->waitForDone();
    return false;
}

bool ZRVideoManagerPlus::stopTalk(bool wait)
{
    m_taskPool->start([this] { emit signal_UIPlayTalk(false, m_worker->StopTalkInternal()); });
    if (wait)
        m_taskPool->waitForDone();
    return false;
}

// The engine exists once a call ran; the window hears of every call it ends without us.
void ZRVideoManagerPlus::watchCallEnds()
{
    connect(&Base::CSingleton<VoIPIntegrateMgr>::Instance(), &VoIPIntegrateMgr::signalCallEnded, this,
        [this](int session, int reason) {
            // The lambda runs on the facade's thread because this object is the connection
            // context. The worker call itself goes to the pool.
            m_taskPool->start([worker = m_worker, session, reason] { worker->CallEndedInternal(session, reason); });
        });
}

void ZRVideoManagerPlus::notifyPlayFinished()
{
    // This is emitted straight from the facade, so it bypasses the worker's play-generation check.
    emit signal_PlayStatusChanged(PLAY_STATUS_FINISHED, 514);
}

void ZRVideoManagerPlus::setLiveInfo(const QString& deviceId, bool playing)
{
    // Writes the shared live info of this window's index, which other code reads through the
    // Get…(m_index) calls.
    SetLiveDeviceId(m_index, deviceId);
    SetLivePlayState(m_index, playing);
}

void ZRVideoManagerPlus::PlayerCallback(int status)
{
    VN_LOG_INFO(kTag, "status= {}", status);
    // The status keeps the stream it came from: one of a stream stopped or
    // replaced before it reaches the worker thread is dropped there.
    const unsigned stream = m_worker->streamGeneration();
    // The stream stamp is read now, on the library's calling thread, before the status is queued
    // to the worker thread.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, stream, status] { worker->playerStatus(stream, status); }, Qt::QueuedConnection);
}
