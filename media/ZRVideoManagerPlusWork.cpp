// Live play of second-platform devices: player creation, address request,
// restarts, keep-alive, the player's statuses and the stop.
#include "ZRVideoManagerPlusWork.h"

#include "MediaFileNames.h"
#include "MediaModule.h"
#include "PlayAppCode.h"
#include "VideoLiveInfo.h"
#include "ZRDeviceStatusMgr.h"
#include "ZRVideoManagerPlus.h"
#include "cloud/CloudResultCodes.h"
#include "cloud/LogMask.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>
#include <QTimer>

using namespace mediamodule;

namespace {

// The budget for address fetches and for player restarts. Each budget is reset to this value after
// a success or after the final failure.
constexpr int kAttempts = 3;
// Passes of the waiting stop loop after the first one. With wait set, StopPlayer polls at most
// kStopPolls + 1 times.
constexpr int kStopPolls = 20;
constexpr int kLastFrameWaitMs = 100;
// Devices of this factory type play their fetched address as is. All other types get it signed
// through buildSignedPlaybackUrl.
constexpr int kAddressFactoryTypeUnsigned = 2;
constexpr int kPlaybackWindowKind = 1;
// The window index that finishes at a segment end instead of continuing over sections.
constexpr int kEventListWindow = -2;
// The playback page's window: it follows the hub's timeline switch and continues over sections.
constexpr int kPlaybackWindowIndex = -1;

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

ZRVideoManagerPlusWork::ZRVideoManagerPlusWork(ZRVideoManagerPlus* owner)
    : QObject(nullptr)
    , m_owner(owner)
{
    // Children move to the worker thread with the worker.
    m_recordTimer = new QTimer(this);
    // The recording timer ticks once per second.
    m_recordTimer->setInterval(1000);
    connect(m_recordTimer, &QTimer::timeout, this, &ZRVideoManagerPlusWork::onRecordSecondsTick);
    m_playbackTimer = new QTimer(this);
    // Every 250 ms, while connected, the playback timer asks for the current playback position.
    m_playbackTimer->setInterval(250);
    slotChangeTimeLineGetConnect(true);
    // The hub can later detach the position polling from the timer, and connect it again.
    connect(&hub(), &CSignalCtrlMsg::signalChangeTimeLineGetConnect, this,
        &ZRVideoManagerPlusWork::slotChangeTimeLineGetConnect);
}

void ZRVideoManagerPlusWork::slotChangeTimeLineGetConnect(bool isConnect)
{
    // UniqueConnection keeps repeated connects, including the one in PlayerCallback, from firing
    // GetCurrentPlaybackTime twice per tick.
    if (isConnect)
        connect(m_playbackTimer, &QTimer::timeout, this, &ZRVideoManagerPlusWork::GetCurrentPlaybackTime,
            Qt::UniqueConnection);
    else if (m_index.load() == kPlaybackWindowIndex) // the hub speaks of the playback page's window only
        disconnect(m_playbackTimer, &QTimer::timeout, this, &ZRVideoManagerPlusWork::GetCurrentPlaybackTime);
}

ZRVideoManagerPlusWork::~ZRVideoManagerPlusWork()
{
    dropHeartbeat();
    if (IZRPlayer* player = m_player.exchange(nullptr)) {
        // The callback is cleared before Stop, so a status that the stop raises no longer reaches
        // the facade.
        player->SetCallback(nullptr, nullptr);
        player->Stop();
        delete player;
    }
}

void ZRVideoManagerPlusWork::note(const char* operation)
{
    OperationObserver observer;
    {
        QMutexLocker lock(&m_textMutex);
        // The observer is copied under the lock and called outside it, so it may call
        // setOperationObserver again without locking the non-recursive mutex twice.
        observer = m_observer;
    }
    if (observer)
        observer(operation);
}

void ZRVideoManagerPlusWork::setOperationObserver(OperationObserver observer)
{
    QMutexLocker lock(&m_textMutex);
    m_observer = std::move(observer);
}

void ZRVideoManagerPlusWork::setTiming(const Timing& timing)
{
    QMutexLocker lock(&m_textMutex);
    m_timing = timing;
}

ZRVideoManagerPlusWork::Timing ZRVideoManagerPlusWork::timing() const
{
    QMutexLocker lock(&m_textMutex);
    return m_timing;
}

QString ZRVideoManagerPlusWork::deviceId() const
{
    QMutexLocker lock(&m_textMutex);
    return m_strDevId;
}

void ZRVideoManagerPlusWork::setDeviceId(const QString& id)
{
    QMutexLocker lock(&m_textMutex);
    m_strDevId = id;
}

void ZRVideoManagerPlusWork::setWindowKind(int kind)
{
    note("setWindowKind");
    m_windowKind = kind;
}

IZRPlayer* ZRVideoManagerPlusWork::ensurePlayer()
{
    QMutexLocker lock(&m_playerMutex);
    // Creation happens under m_playerMutex, so two threads cannot each make a player. A failed
    // creation stores null, and the next call tries again.
    if (!m_player.load()) {
        // A factory given through setPlayerFactory takes precedence over the library's own
        // CreatePlayer.
        IZRPlayer* player = m_playerFactory ? m_playerFactory() : IZRPlayer::CreatePlayer();
        if (player)
            player->SetCallback(&NotifyPlayerCallback, m_owner);
        m_player = player;
    }
    return m_player.load();
}

void ZRVideoManagerPlusWork::setPlayerFactory(PlayerFactory factory)
{
    QMutexLocker lock(&m_playerMutex);
    m_playerFactory = std::move(factory);
}

void ZRVideoManagerPlusWork::AttachWindowInternal(HWND window)
{
    note("AttachWindowInternal");
    m_hwnd = window;
}

int ZRVideoManagerPlusWork::getInternalPlayerStatus()
{
    note("getInternalPlayerStatus");
    IZRPlayer* player = m_player.load();
    if (!player) {
        VN_LOG_INFO(kTag, "#getInternalPlayerStatus# m_player is null!!!");
        return -1;
    }
    const int status = player->GetStatus();
    VN_LOG_INFO(kTag, "#getInternalPlayerStatus# status={}", status);
    return status;
}

void ZRVideoManagerPlusWork::setPlayStatus(int status, const QVariant& detail)
{
    note("setPlayStatus");
    // The current play generation is used as the stamp, so a stop or play that comes later drops
    // this status.
    report(m_playGeneration.load(), status, detail);
}

void ZRVideoManagerPlusWork::report(unsigned flow, int status, const QVariant& detail)
{
    // Checked where the windows listen: a report of a play that a stop or
    // another device overtook while it travelled never reaches the window.
    auto deliver = [this, flow, status, detail] {
        if (flow != m_playGeneration.load()) {
            VN_LOG_DEBUG(kTag, "status {} of an overtaken play dropped", status);
            return;
        }
        SetLivePlayStatus(m_index, status);
        emit signal_zr_PlayStatusChanged(PLAY_STATUS_E(status), detail);
    };
    // On the facade's thread the report is delivered at once. From any other thread it is queued,
    // and the generation is checked only on arrival. For example, a report stamped 5 that travels
    // while StopInternal raises the generation to 6 is dropped.
    if (QThread::currentThread() == m_owner->thread())
        deliver();
    else
        QMetaObject::invokeMethod(m_owner, deliver, Qt::QueuedConnection);
}

void ZRVideoManagerPlusWork::playerStatus(unsigned stream, int status)
{
    bool stale;
    {
        // Waits for a stop under way: its stream is counted as stopped once the player's Stop returned.
        QMutexLocker lock(&m_startMutex);
        stale = stream != m_streamGeneration.load();
    }
    if (stale) {
        ZRPlayerLog(QStringLiteral("ZRPlayer status %1 of a stopped stream dropped").arg(status));
        return;
    }
    PlayerCallback(status);
}

int ZRVideoManagerPlusWork::startPlayer(unsigned flow, const QString& address, int playback)
{
    // Returns -1 when there is no player or the flow was overtaken, 1 when Start succeeded and 0
    // when it failed.
    IZRPlayer* player = m_player.load();
    QMutexLocker lock(&m_startMutex);
    if (!player || flow != m_playGeneration.load())
        return -1;
    // The stream generation is bumped under the same lock as the flow check and before Start, so
    // any status from an earlier stream is stale from here on.
    ++m_streamGeneration;
    return player->Start(address.toUtf8().constData(), playback, playback) ? 1 : 0;
}

void ZRVideoManagerPlusWork::ZRPlayerLog(const QString& text)
{
    VN_LOG_INFO(kTag, "{}", text);
}

void ZRVideoManagerPlusWork::PlayInternal(QString deviceId)
{
    note("PlayInternal");
    // An empty id returns before the generation moves, so the play already in the window keeps
    // running.
    if (deviceId.isEmpty())
        return;
    unsigned flow;
    {
        QMutexLocker lock(&m_startMutex);
        // The new flow makes every report and stop still stamped with an older play obsolete.
        flow = ++m_playGeneration;
    }
    SetLiveDeviceId(m_index, deviceId);
    SetLivePlayState(m_index, true);
    // A status of 0 reports the device offline, and the device is registered with the status
    // manager with flag 1 instead of being played.
    if (GetCameraStatus(deviceId) == 0) {
        report(flow, PLAY_STATUS_ERROR, int(PLAY_APP_CODE_DEVICE_OFFLINE));
        Base::CSingleton<ZRDeviceStatusMgr>::Instance().addDevice(deviceId, m_index, m_hwnd.load(), 1);
        return;
    }
    IZRPlayer* player = ensurePlayer();
    if (!player)
        return;
    const bool bound = player->BindWindow(m_hwnd.load());
    // When the window cannot be bound, nothing is reported, and the window keeps the state it had.
    if (!bound) {
        VN_LOG_INFO(kTag, "#_IsInitPlayer#bBind={}", bound);
        return;
    }
    setDeviceId(deviceId);
    VN_LOG_INFO(kTag, "ZaRek m_strDevId= {}", deviceId);
    report(flow, PLAY_STATUS_LOADING, QVariant());
    _playZarekDevice(flow);
}

void ZRVideoManagerPlusWork::_playZarekDevice(unsigned flow)
{
    IZRPlayer* player = m_player.load();
    if (!player)
        return;
    // The heartbeat timer is made once, without a parent. Only dropHeartbeat deletes it, on the
    // timer's own thread.
    if (!m_heartbeat.load()) {
        auto* heartbeat = new QTimer();
        connect(heartbeat, &QTimer::timeout, this, &ZRVideoManagerPlusWork::SendHeartbeatPacketTime);
        heartbeat->start(timing().heartbeatMs);
        m_heartbeat = heartbeat;
    }
    const QString id = deviceId();
    // The snapshot is taken before the stop, while the old stream still has a picture to capture.
    grabLastFrame(id);
    // This stops the stream that is still running, with the new flow. If another play has
    // overtaken this one, StopPlayer leaves it alone.
    StopPlayer(false, flow);
    m_livePlaying = false;

    VN_LOG_INFO(kTag, "device_id {}", id);
    VN_LOG_INFO(kTag, "m_strDevId= {}", id);
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    const QString phone = login.phone();
    const QString token = login.token();
    const QString computerId = ZRTools::GetComputerId();
    const QString name = GetCameraInfo(id).name;
    VN_LOG_INFO(kTag, "SetUserInfoAndDevInfo {}",
        QStringLiteral("userId=%1,device_id=%2,macId=%3,name=%4,token=%5")
            .arg(Base::MaskSecret(phone), id, computerId, name, Base::MaskSecret(token)));
    player->SetUserInfoAndDevInfo(phone.toLocal8Bit().constData(), id.toLocal8Bit().constData(),
        name.toLocal8Bit().constData(), computerId.toLocal8Bit().constData(), token.toLocal8Bit().constData(), 1);
    player->SetLogFile(QFile::encodeName(playerLogFile()).constData());

    // Each new play starts with a full address budget.
    m_addressAttemptsLeft = kAttempts;
    ZRPlayerLog(QStringLiteral("_fetchLivePathAndPlay from _playZarekDevice"));
    _fetchLivePathAndPlay(false, flow);
}

// The picture of what still plays in the window, shown while the next stream loads.
void ZRVideoManagerPlusWork::grabLastFrame(const QString& deviceId)
{
    IZRPlayer* player = m_player.load();
    const QString folder = QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("pic"));
    Base::CreateFileFloder(folder);
    const QString path = MediaFileNames::lastFramePath(folder, deviceId);
    // An empty path means there is no file name to snapshot into, so nothing is captured.
    if (path.isEmpty())
        return;
    const int status = player->GetStatus();
    if (status == ZR_PLAYER_STATUS_NO_STREAM || status == ZR_PLAYER_STATUS_STOPPED) {
        VN_LOG_DEBUG(kTag, "no snapshot: the player is not set up, not started or already stopped");
        return;
    }
    // The picture takes only a free name: one an ended process left is gone first.
    QFile::remove(path);
    player->Snapshot(QFile::encodeName(path).constData());
    // Waits at most kLastFrameWaitMs for the file. If it never appears or fails to load, no
    // picture is emitted, and the file is removed either way.
    MediaFileNames::waitForFile(path, kLastFrameWaitMs);
    QImage picture;
    if (picture.load(path))
        emit signal_zr_UIUpdatePixmap(QPixmap::fromImage(picture));
    QFile::remove(path);
}

QString ZRVideoManagerPlusWork::playerLogFile() const
{
    const QString folder = QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("log/player"));
    if (!Base::CreateFileFloder(folder))
        return folder;
    return MediaFileNames::playerLogPath(folder, QDateTime::currentDateTime());
}

void ZRVideoManagerPlusWork::giveUpLiveStart()
{
    setDeviceId(QString());
    VN_LOG_INFO(kTag, "m_strDevId is Empty");
    // With the id cleared, the heartbeat and any later fetch step return at once for this window.
    m_livePlaying = false;
}

void ZRVideoManagerPlusWork::_fetchLivePathAndPlay(bool notify, unsigned flow)
{
    IZRPlayer* player = m_player.load();
    if (!player)
        return;
    const QString id = deviceId();
    if (id.isEmpty()) {
        ZRPlayerLog(QStringLiteral("_fetchLivePathAndPlay deviceId is empty"));
        return;
    }
    // The attempt number is kAttempts + 1 − attempts left: 3 left gives NO. 1, and 1 left gives
    // NO. 3.
    ZRPlayerLog(QStringLiteral("_fetchLivePathAndPlay, NO.: %1").arg(kAttempts + 1 - m_addressAttemptsLeft.load()));
    // The flag stays false while the blocking fetch runs, so a heartbeat reply cannot start a
    // second fetch at the same time.
    m_addressFetched = false;
    ZRTools::logAppCurrentTime(QStringLiteral("EnterFetchLiveAddress"));
    QString address;
    int timeout = 0;
    const int code = Base::CSingleton<ZRNetManager>::Instance().fetchLiveAddress(id, &address, &timeout);
    ZRTools::logAppCurrentTime(QStringLiteral("LeaveFetchLiveAddress"));
    m_addressFetched = true;

    // An id that was cleared while the fetch blocked means a stop came in between, so the fetched
    // address is not used.
    if (deviceId().isEmpty()) {
        StopInternal();
        ZRPlayerLog(QStringLiteral("In fetchLiveAddress lambda, deviceId is NULL"));
        giveUpLiveStart();
        return;
    }
    if (code == cloudcode::kDeviceOffline || code == cloudcode::kDeviceOfflineToo) {
        report(flow, PLAY_STATUS_ERROR, int(PLAY_APP_CODE_DEVICE_OFFLINE));
        giveUpLiveStart();
        return;
    }
    if (code == cloudcode::kDeviceClosed) {
        report(flow, PLAY_STATUS_ERROR, int(PLAY_APP_CODE_DEVICE_CLOSED));
        giveUpLiveStart();
        return;
    }
    if (code != 0) {
        ZRPlayerLog(QStringLiteral("fetchLivePath at _fetch error = %1").arg(code));
        // With attempts left, the window shows WAITING, and after addressRetryMs RefreshLiveTimer
        // reports PREVIEW_FAILED for this flow. For example, 3 left becomes 2 and waits; 1 left
        // becomes 0 and the play is stopped.
        if (--m_addressAttemptsLeft > 0) {
            report(flow, PLAY_STATUS_WAITING, QVariant());
            {
                std::lock_guard<std::mutex> lock(m_refusalMutex);
                // The flow is queued, one entry per timer armed, so RefreshLiveTimer reports for
                // the play that was refused and not for the current one.
                m_refusedAddressFlows.push_back(flow);
            }
            QTimer::singleShot(timing().addressRetryMs, this, &ZRVideoManagerPlusWork::RefreshLiveTimer);
        } else {
            ZRPlayerLog(QStringLiteral("The max numbers of times for fetch live path"));
            StopInternal();
        }
        giveUpLiveStart();
        return;
    }
    if (address.isEmpty()) {
        // The same budget applies as for errors. With attempts left, PREVIEW_FAILED is reported at
        // once, and the window waits for a new play.
        if (--m_addressAttemptsLeft > 0) {
            ZRPlayerLog(QStringLiteral("retry _fetchLivePathAndPlay because flv is empty"));
            report(flow, PLAY_STATUS_ERROR, int(PLAY_APP_CODE_PREVIEW_FAILED));
        } else {
            ZRPlayerLog(QStringLiteral("The max numbers of times for fetch live path, api error"));
            StopInternal();
        }
        giveUpLiveStart();
        return;
    }

    if (GetCameraFactoryType(id) != kAddressFactoryTypeUnsigned)
        address = Base::CSingleton<ZRNetManager>::Instance().buildSignedPlaybackUrl(address, id);
    {
        QMutexLocker lock(&m_textMutex);
        // The address is stored under m_textMutex because other threads read the text fields under
        // that lock.
        m_liveAddress = address;
    }
    ZRTools::logAppCurrentTime(QStringLiteral("EnterZrPlayerStart"));
    VN_LOG_DEBUG(kTag, "will play {}", LogMask::maskedUrl(address));
    // Only the restart path asks for this, with rebind set.
    if (notify)
        emit signal_zr_UIChangeUpdate(true);
    waitProcessingEvents(10, 1);
    m_playbackPlaying = false;
    const int started = startPlayer(flow, address, 0);
    // -1 means a stop or another play overtook this flow while the address was being prepared, so
    // nothing is reported.
    if (started < 0) {
        ZRPlayerLog(QStringLiteral("ffplayer Start() given up: stopped meanwhile"));
        return;
    }
    const bool ok = started == 1;
    const int status = player->GetStatus();
    {
        QMutexLocker lock(&m_textMutex);
        m_startTime = nowText();
    }
    ZRTools::logAppCurrentTime(QStringLiteral("LeaveZrPlayerStart"));
    ZRPlayerLog(QStringLiteral("End ffplayer Start(), status: %1").arg(status));

    if (ok) {
        VN_LOG_INFO(kTag, "ffplayer start() success");
        m_livePlaying = true;
        m_addressAttemptsLeft = kAttempts;
        ZRPlayerLog(QStringLiteral("Begin ffplayer event loop"));
        emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalVideoInfoChange();
    } else if (m_restartsLeft.load() > 0) {
        --m_restartsLeft;
        report(flow, PLAY_STATUS_RETRYING, QVariant());
        VN_LOG_INFO(kTag, "ffplayer start() error");
        waitProcessingEvents(timing().startRetryPauseMs, 5);
        _restartZRPlayerLive(true, flow);
        VN_LOG_INFO(kTag, "m_MaxPlayerErrorNum is {}", m_restartsLeft.load());
    } else {
        VN_LOG_INFO(kTag, "m_MaxPlayerErrorNum is 0, not restart");
        m_restartsLeft = kAttempts;
        report(flow, PLAY_STATUS_ERROR, int(PLAY_APP_CODE_PREVIEW_FAILED));
    }
}

void ZRVideoManagerPlusWork::_restartZRPlayerLive(bool rebind, unsigned flow)
{
    IZRPlayer* player = m_player.load();
    if (!player)
        return;
    // Each restart gets a full address budget of its own, separate from the restart budget.
    m_addressAttemptsLeft = kAttempts;
    StopPlayer(false, flow);
    if (rebind)
        player->BindWindow(m_hwnd.load());
    _fetchLivePathAndPlay(rebind, flow);
}

bool ZRVideoManagerPlusWork::isCurrent(unsigned flow)
{
    // The check is made under m_startMutex, so it cannot interleave with a generation bump in
    // PlayInternal or StopInternal.
    QMutexLocker lock(&m_startMutex);
    return flow == m_playGeneration.load();
}

void ZRVideoManagerPlusWork::StopPlayer(bool wait, unsigned flow)
{
    IZRPlayer* player = m_player.load();
    if (!player)
        return;
    // The stop of an overtaken play is skipped, so it cannot end the stream of the play that
    // overtook it.
    if (!isCurrent(flow)) {
        ZRPlayerLog(QStringLiteral("stop of an overtaken play skipped"));
        return;
    }
    // The recording belongs to the stream that ends here: it ends with it, visibly.
    endRecording();
    int count = kStopPolls;
    // Each pass rechecks the flow under m_startMutex. Stop is called only while the player has a
    // stream, and the stream generation is bumped so that statuses of the stopped stream are
    // dropped.
    while (player) {
        {
            QMutexLocker lock(&m_startMutex);
            if (flow != m_playGeneration.load())
                return;
            const int status = player->GetStatus();
            VN_LOG_DEBUG(kTag, "bWait={},nCount{},status= {}", wait, count, status);
            if (status != ZR_PLAYER_STATUS_NO_STREAM) {
                player->Stop();
                ++m_streamGeneration;
                VN_LOG_DEBUG(kTag, " m_player->Stop(),bWait={},nCount={},status= {}", wait, count, status);
            }
        }
        waitProcessingEvents(10, 1);
        // The loop ends after one pass without wait, when the count runs out, or when a PLAYING
        // report handled during event processing has set m_livePlaying.
        if (m_livePlaying.load() || !wait || count == 0)
            break;
        --count;
    }
    VN_LOG_DEBUG(kTag, "nCount ={}", count);
    if (!m_livePlaying.load() && count == 0)
        VN_LOG_INFO(kTag, "is not playing, ande restop 10 count");
    // Both playing flags are cleared, whichever way the loop ended.
    m_livePlaying = false;
    m_playbackPlaying = false;
}

void ZRVideoManagerPlusWork::RefreshLiveTimer()
{
    unsigned flow = 0;
    {
        std::lock_guard<std::mutex> lock(m_refusalMutex);
        if (m_refusedAddressFlows.empty())
            return;
        // Flows are taken in first-in, first-out order, matching the order in which the timers
        // were armed.
        flow = m_refusedAddressFlows.front();
        m_refusedAddressFlows.pop_front();
    }
    // A stop or another device in the window since has changed the play generation: nothing is reported.
    report(flow, PLAY_STATUS_ERROR, int(PLAY_APP_CODE_PREVIEW_FAILED));
}

void ZRVideoManagerPlusWork::SendHeartbeatPacketTime()
{
    // The flow is read before the blocking keep-alive call, so a result that arrives after a stop
    // or a new play is dropped by report.
    const unsigned flow = m_playGeneration.load();
    const QString id = deviceId();
    // The busy flag stops a second keep-alive from starting while one is still blocking. Only
    // devices of kFactorySecondPlatform are kept alive.
    if (m_heartbeatBusy || id.isEmpty() || GetCameraFactoryType(id) != kFactorySecondPlatform)
        return;
    m_heartbeatBusy = true;
    const int code = Base::CSingleton<ZRNetManager>::Instance().keepLiveAddress(id);
    m_heartbeatBusy = false;
    if (code == cloudcode::kDeviceOffline || code == cloudcode::kDeviceOfflineToo) {
        report(flow, PLAY_STATUS_ERROR, int(PLAY_APP_CODE_DEVICE_OFFLINE));
    } else if ((code == cloudcode::kAddressExpired || code == cloudcode::kDeviceClosed) && m_addressFetched.load()) {
        IZRPlayer* player = m_player.load();
        if (!player)
            return;
        StopPlayer(false, flow);
        player->BindWindow(m_hwnd.load());
        _fetchLivePathAndPlay(false, flow);
    }
}

void ZRVideoManagerPlusWork::restartAfterStatus(int status, unsigned flow)
{
    // With no restarts left, PREVIEW_FAILED is reported and the budget is reset for the next
    // failure.
    if (m_restartsLeft.load() <= 0) {
        VN_LOG_INFO(kTag, "m_MaxPlayerErrorNum is 0");
        m_restartsLeft = kAttempts;
        report(flow, PLAY_STATUS_ERROR, int(PLAY_APP_CODE_PREVIEW_FAILED));
        return;
    }
    VN_LOG_INFO(kTag, "m_MaxPlayerErrorNum is {}", m_restartsLeft.load());
    --m_restartsLeft;
    ZRPlayerLog(QStringLiteral("ZRPlayer will restart, status: %1").arg(status));
    // A missing packet shows as WAITING, and every other failure as RETRYING.
    report(flow, status == ZR_PLAYER_STATUS_NO_PACKET ? PLAY_STATUS_WAITING : PLAY_STATUS_RETRYING, QVariant());
    if (m_windowKind.load() == kPlaybackWindowKind) {
        // The start is scaled by 1000 and the player's time is added to it, and the end is scaled
        // the same way before the comparison. For example, start 1000 and play time 5000 give
        // 1005000, which is compared against end × 1000.
        const qint64 position = m_playbackStart.load() * 1000 + (m_player.load() ? m_player.load()->GetPlayTime() : 0);
        ZRPlayerLog(QStringLiteral("Restart playback"));
        // The check comes first, because StopInternal bumps the generation and would hide whether
        // this flow was still current.
        if (!isCurrent(flow))
            return;
        StopInternal();
        if (position > m_playbackEnd.load() * 1000) {
            ZRPlayerLog(QStringLiteral("ZRPlayback Over"));
            // StopInternal has already moved the generation on, so this status is stamped with the
            // new one and does reach the window.
            setPlayStatus(PLAY_STATUS_FINISHED, int(PLAY_APP_CODE_NO_RECORDING));
        } else {
            StartPlaybackInternal(position, m_playbackEnd.load(), QString());
        }
    } else {
        ZRPlayerLog(QStringLiteral("ffplayer has no packet, enter _restartZRPlayerLive()"));
        _restartZRPlayerLive(true, flow);
    }
    waitProcessingEvents(timing().statusRetryPauseMs, 10);
}

void ZRVideoManagerPlusWork::PlayerCallback(int status)
{
    note("PlayerCallback");
    // The flow is read on entry, so a restart decided here acts only while this play is still
    // current.
    const unsigned flow = m_playGeneration.load();
    if (status != ZR_PLAYER_STATUS_PLAYING)
        ZRPlayerLog(QStringLiteral("ZRPlayer play status not ok, Status: %1").arg(status));
    IZRPlayer* player = m_player.load();
    switch (status) {
    case ZR_PLAYER_STATUS_PLAYING: {
        // Reports travel queued: one from a stream that was stopped since must not undo the stop.
        if (player && player->GetStatus() != ZR_PLAYER_STATUS_PLAYING) {
            ZRPlayerLog(QStringLiteral("ZRPlayer playing report of a stopped stream ignored"));
            break;
        }
        if (m_windowKind.load() == kPlaybackWindowKind) {
            // In playback, audio is muted on every PLAYING report, and position polling and the
            // speed are set up again.
            m_livePlaying = true;
            {
                QMutexLocker lock(&m_textMutex);
                m_startTime = nowText();
            }
            if (player)
                player->AudioStop();
            VN_LOG_INFO(kTag, "#AudioStop#");
            ZRTools::logAppCurrentTime(QStringLiteral("LeaveZrPlayerStart"));
            waitProcessingEvents(50, 1);
            // A new stretch plays: its position is followed again after a press on the strip stopped it.
            slotChangeTimeLineGetConnect(true);
            m_playbackTimer->start();
            m_playbackPlaying = true;
            // The next chunk of the day keeps the chosen speed; a new day or device reset it before.
            SetPlaybackSpeedInternal(m_index.load() == kPlaybackWindowIndex
                    ? VIDEO_SPEED(GetGlobalLiveInfo().speed.load())
                    : VIDEO_SPEED_NORMAL);
        }
        const QString id = deviceId();
        ZRDeviceStatusMgr& registry = Base::CSingleton<ZRDeviceStatusMgr>::Instance();
        // A false return from addDevice is only logged, and the play goes on.
        if (!registry.addDevice(id, m_index, m_hwnd.load(), 0))
            VN_LOG_INFO(kTag, "#AddVideoPlayer#strDevId:{}, m_index:{}", id, m_index.load());
        registry.stopReplay();
        report(flow, PLAY_STATUS_PLAYING, QVariant());
        emit signal_zr_UIChangeUpdate(false);
        emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalNotifyControlSetPlayBackVolumn();
        break;
    }
    // A stop shows only as a UI update, with no restart.
    case ZR_PLAYER_STATUS_STOPPED:
        emit signal_zr_UIChangeUpdate(true);
        break;
    case ZR_PLAYER_STATUS_STREAM_BROKEN:
        emit signal_zr_UIChangeUpdate(true);
        restartAfterStatus(status, flow);
        break;
    case ZR_PLAYER_STATUS_OPEN_FAILED:
    case ZR_PLAYER_STATUS_NO_PACKET:
        restartAfterStatus(status, flow);
        break;
    case ZR_PLAYER_STATUS_AUDIO_LOST:
        if (player) {
            player->AudioStop();
            VN_LOG_INFO(kTag, "AudioStop nStatus{}", status);
            waitProcessingEvents(10, 1);
            const int r = player->AudioPlay();
            VN_LOG_INFO(kTag, "AudioPlay nStatus={}", r);
        }
        break;
    case ZR_PLAYER_STATUS_RECORD_ENDED: {
        // The player has closed the file already.
        const QString file = takeRecordFile();
        // An empty name means no recording was in progress, so nothing is reported.
        if (!file.isEmpty())
            reportRecordingEnd(file, true, player ? player->GetRecordError() : 0);
        break;
    }
    case ZR_PLAYER_STATUS_SEGMENT_END:
        // The event list window finishes at a segment end, the playback window continues to the
        // next section, and every other window ignores it.
        if (m_index.load() == kEventListWindow) {
            report(flow, PLAY_STATUS_FINISHED, int(PLAY_APP_CODE_NO_RECORDING));
            StopPlayer(false, flow);
        } else if (m_index.load() == kPlaybackWindowIndex) {
            continueOverSections(flow);
        }
        break;
    default:
        break;
    }
}

void ZRVideoManagerPlusWork::dropHeartbeat()
{
    // The exchange lets only one caller take and delete the timer.
    QTimer* heartbeat = m_heartbeat.exchange(nullptr);
    if (!heartbeat)
        return;
    // The timer is deleted on the thread it lives on. From any other thread, the stop and delete
    // are queued to that thread.
    if (heartbeat->thread() == QThread::currentThread()) {
        heartbeat->stop();
        delete heartbeat;
    } else {
        QMetaObject::invokeMethod(
            heartbeat,
            [heartbeat] {
                heartbeat->stop();
                delete heartbeat;
            },
            Qt::QueuedConnection);
    }
}

void ZRVideoManagerPlusWork::StopInternal()
{
    note("StopInternal");
    unsigned flow;
    {
        QMutexLocker lock(&m_startMutex);
        // The generation is bumped first, so starts, stops and reports of the old play that are
        // still in flight are dropped from here on.
        flow = ++m_playGeneration;
    }
    // A live start still waiting for its address sees the empty id and gives up.
    const QString id = deviceId();
    setDeviceId(QString());
    endRecording();
    // A running talk is stopped with the id of the device that just played, and its result is
    // reported to the window.
    if (GetLiveTalkState(m_index))
        emit signal_UIPlayTalk(false, m_talk.stop(m_index, id));
    SetLivePlayState(m_index, false);
    RemoveVideoLiveInfo(m_index);
    _stopZareekDevice(flow);
}

void ZRVideoManagerPlusWork::_stopZareekDevice(unsigned flow)
{
    // Without a player nothing is stopped, and no STOPPED status is reported.
    if (!m_player.load())
        return;
    dropHeartbeat();
    ZRPlayerLog(QStringLiteral("_stopZareekDevice"));
    // This is the waiting stop: it polls until the player has no stream or the poll count runs
    // out.
    StopPlayer(true, flow);
    {
        QMutexLocker lock(&m_textMutex);
        m_stopTime = nowText();
    }
    ZRPlayerLog(QStringLiteral("ffplayer stop(), End"));
    // This is stamped with the stop's own flow, so it is dropped only if another play begins
    // before delivery.
    report(flow, PLAY_STATUS_STOPPED, QVariant());
    emit signal_zr_UIChangeUpdate(true);
    emit signal_zr_UIUpdatePixmap(QPixmap());
}
