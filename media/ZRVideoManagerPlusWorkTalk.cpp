// Talking to the device of a second-platform player window through the voice engine.
#include "ZRVideoManagerPlusWork.h"

#include "foundation/CSignalCtrlMsg.h"
#include "provider/logbase/CSingleton.h"

// Returns the voice engine's result unchanged. Only a zero result mutes the window, so a failed
// start leaves its sound as it was.
int ZRVideoManagerPlusWork::StartTalkInternal()
{
    note("StartTalkInternal");
    const int result = m_talk.start(m_index, deviceId());
    // The device's own sound would echo into the call.
    if (result == 0)
        SetMuteInternal(true);
    return result;
}

int ZRVideoManagerPlusWork::StopTalkInternal()
{
    note("StopTalkInternal");
    return m_talk.stop(m_index, deviceId());
}

// Reports only when m_talk.endedFromAfar accepts this window's index and the session. The raw
// reason is passed through ZRDeviceTalk::endCause before it is reported.
void ZRVideoManagerPlusWork::CallEndedInternal(int session, int reason)
{
    note("CallEndedInternal");
    if (m_talk.endedFromAfar(m_index, session))
        reportTalkEnded(ZRDeviceTalk::endCause(reason));
}

// Unlike CallEndedInternal, the cause is reported as given, and only when m_talk.end returns true
// for this window and its device.
void ZRVideoManagerPlusWork::StreamEndedInternal(int cause)
{
    note("StreamEndedInternal");
    if (m_talk.end(m_index, deviceId()))
        reportTalkEnded(cause);
}

// First turns the window's talk display off, then broadcasts the cause on the process-wide signal
// hub.
void ZRVideoManagerPlusWork::reportTalkEnded(int cause)
{
    emit signal_UIPlayTalk(false, 0);
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalTalkEnded(cause);
}

QString ZRVideoManagerPlusWork::OnGetBoxNumber()
{
    return m_talk.boxNumber(deviceId());
}

void ZRVideoManagerPlusWork::fetchDeviceTalkInfo(QString deviceId)
{
    m_talk.fetchDeviceTalkInfo(deviceId);
}
