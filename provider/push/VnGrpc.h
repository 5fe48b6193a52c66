#pragma once

#include "provider/logbase/CSingleton.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>

// Push hub: events that come from the push side (push login, logged out elsewhere,
// pushed device alarms). Receivers rely only on the signal list and its order.
class VnGrpc : public QObject, public Base::CSingleton<VnGrpc> {
    Q_OBJECT
    friend class Base::CSingleton<VnGrpc>;

public:
    // The pushes the push side raises by itself: a fire alarm
    // ("grpc_device_alarm"), the account's password changed
    // ("grpc_kick_passmodify") or the account deleted ("grpc_kick_deleted").
    // Raises their signal on the calling thread; false for any other type.
    bool raisePushed(const QString& type, const QJsonObject& content);

signals:
    void signalRecvMsg(const QString& strMsg);
    void signalVnGrpcMsg(int msgType, QString msg);
    void signal_loginSucess();
    void signal_loginFailure(int code);
    void signal_userDidKicked();
    void signal_cameraOSDInfoChanged(QString deviceId);
    void signal_userPermissionsDidChanged();
    void signal_DeviceAlarm(QJsonObject obj);
    void signal_KickPassModify();
    void signal_KickoutByDeleted();
    void signal_ShowAlarm(QMap<QString, QString> alarm, int type);

private:
    VnGrpc() = default;
};
