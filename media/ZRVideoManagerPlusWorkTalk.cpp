// Talking to the device of a second-platform player window through the voice engine.
#include "ZRVideoManagerPlusWork.h"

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

QString ZRVideoManagerPlusWork::OnGetBoxNumber()
{
    return m_talk.boxNumber(deviceId());
}

void ZRVideoManagerPlusWork::fetchDeviceTalkInfo(QString deviceId)
{
    m_talk.fetchDeviceTalkInfo(deviceId);
}
