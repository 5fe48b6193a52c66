/*
 * Builds the auth record for a device from the camera cache and the user's SDK token.
 */
#include "SdkAuthInfo.h"

#include "cloud/ZRHttpData.h"
#include "devicerecords/CameraInfoCache.h"

pel::_DevAuthInfo SdkAuthInfo(const QString& deviceId)
{
    CameraInfo device;
    FindCameraInfo(deviceId, &device);
    pel::_DevAuthInfo auth;
    auth.deviceId = deviceId.toStdString();
    auth.token = Base::CSingleton<ZRHttpData>::Instance().sdkToken().toStdString();
    auth.shareId = device.shareId.toStdString();
    auth.cloudDid = device.cloudDid.toStdString();
    return auth;
}
