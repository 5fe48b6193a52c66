/*
 * Maps a push type string to its signal, emitted directly on the calling thread; an unknown type
 * emits nothing and returns false.
 */
#include "VnGrpc.h"

bool VnGrpc::raisePushed(const QString& type, const QJsonObject& content)
{
    if (type == QLatin1String("grpc_device_alarm"))
        emit signal_DeviceAlarm(content);
    else if (type == QLatin1String("grpc_kick_passmodify"))
        emit signal_KickPassModify();
    else if (type == QLatin1String("grpc_kick_deleted"))
        emit signal_KickoutByDeleted();
    else
        return false;
    return true;
}
