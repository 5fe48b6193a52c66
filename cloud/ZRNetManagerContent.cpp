// Content check and entrance services of the platform.
#include "ZRNetManager.h"

#include "ZRHttpData.h"
#include "foundation/ZRTools.h"

namespace {

// Both content-check requests send the service type as the text "1", because Params holds it as a
// QString rather than a number.
const QString kServiceType = QStringLiteral("1");

} // namespace

// Asks about the current user's content check. The user is identified by the phone stored in
// ZRHttpData. On any nonzero result all three outputs keep their earlier values.
int ZRNetManager::getContentInfo(int& checkResult, QString& contentEnable, QString& latestContent)
{
    const Params params { { QStringLiteral("phone"), Base::CSingleton<ZRHttpData>::Instance().phone() },
        { QStringLiteral("svcType"), kServiceType } };
    QJsonObject reply;
    const int result = httpRequest(kJsonPost, QStringLiteral("fusion/contentCheck/getContentInfo"), params, &reply,
        QString(), platformBase(), true);
    if (result != 0)
        return result;
    // httpRequest has already passed on the envelope's code; this reads it once more, as
    // envelopeResult does in the device file.
    const int code = ZRTools::GetJsonInt(reply, QStringLiteral("code"));
    if (code != 0)
        return code;
    const QJsonObject data = ZRTools::GetJsonObject(reply, QStringLiteral("data"));
    // A missing or empty "data" means the platform holds no check for this user. It is reported as
    // success, with kContentNotChecked and both strings emptied.
    if (data.isEmpty()) {
        checkResult = kContentNotChecked;
        contentEnable.clear();
        latestContent.clear();
        return 0;
    }
    checkResult = ZRTools::GetJsonInt(data, QStringLiteral("checkResult"));
    contentEnable = ZRTools::GetJsonString(data, QStringLiteral("contentEnable"));
    latestContent = ZRTools::GetJsonString(data, QStringLiteral("latestContent"));
    return 0;
}

// Submits text for checking. msg is written only when the call is refused and the envelope carries
// "msg"; otherwise the caller's msg keeps its earlier value.
int ZRNetManager::commitContent(const QString& content, QString& msg)
{
    const Params params { { QStringLiteral("phone"), Base::CSingleton<ZRHttpData>::Instance().phone() },
        { QStringLiteral("content"), content }, { QStringLiteral("svcType"), kServiceType } };
    QJsonObject reply;
    const int result = httpRequest(kJsonPost, QStringLiteral("fusion/contentCheck/commitContent"), params, &reply,
        QString(), platformBase(), true);
    // A refusal's reason comes with its envelope, whether the code came as a number or as text.
    const int code = result != 0 ? result : ZRTools::GetJsonInt(reply, QStringLiteral("code"));
    if (code != 0 && reply.contains(QStringLiteral("msg")))
        msg = reply.value(QStringLiteral("msg")).toString();
    return code;
}

// data is written only on success. If "data" is absent or not an object, it receives whatever
// GetJsonObject returns for that case.
int ZRNetManager::fetchEntrance(const QString& branchId, QJsonObject& data)
{
    QJsonObject reply;
    const int result = httpRequest(kJsonPost, QStringLiteral("fusion/appManage/entrance"),
        Params { { QStringLiteral("branchId"), branchId } }, &reply, QString(), platformBase(), true);
    if (result != 0)
        return result;
    const int code = ZRTools::GetJsonInt(reply, QStringLiteral("code"));
    if (code != 0)
        return code;
    data = ZRTools::GetJsonObject(reply, QStringLiteral("data"));
    return 0;
}
