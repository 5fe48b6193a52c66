#include "WgtEventListMiniBlink.h"

#include "provider/jsbridge/VnJsBridge.h"

WgtEventListMiniBlink::WgtEventListMiniBlink(QWidget* parent, int loadTimeoutMs)
    : WgtMiniBlink(parent, loadTimeoutMs)
{
    setObjectName(QStringLiteral("WgtEventListMiniBlink"));
    connect(&Base::CSingleton<VnJsBridge>::Instance(), &VnJsBridge::signalEventListPlay, this,
        [this](QString start, QString end, QString deviceId, QString deviceName, int alarmType) {
            // Any page may ask; only one on screen here speaks for this widget.
            if (isVisible())
                emit signalEventListPlay(start, end, deviceId, deviceName, alarmType);
        });
}
