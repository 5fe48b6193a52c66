/*
 * With the web host URL and the signed-in phone joined by a newline, SHA-256 gives 24 hex
 * characters that name a folder under "webengine" in the data folder. With no phone it returns an
 * empty path.
 */
#include "AccountWebStorage.h"

#include "cloud/ZRHttpData.h"
#include "foundation/AppFolders.h"
#include "provider/sharedata/HostUrl.h"

#include <QCryptographicHash>
#include <QDir>

namespace AccountWebStorage {

QString folder()
{
    const QString phone = Base::CSingleton<ZRHttpData>::Instance().phone();
    if (phone.isEmpty())
        return QString();
    // The folder's name tells nobody the phone number.
    const QByteArray account = (vn::GetHostUrl(vn::HOST_WEB) + QLatin1Char('\n') + phone).toUtf8();
    const QString name
        = QString::fromLatin1(QCryptographicHash::hash(account, QCryptographicHash::Sha256).toHex().left(24));
    return QDir(QString::fromStdString(GetAppDataDir())).filePath(QStringLiteral("webengine/") + name);
}

} // namespace AccountWebStorage
