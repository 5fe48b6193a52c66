/*
 * Returns the build's version, cut or zero-padded to four parts, but only for a path that resolves
 * to the running executable.
 */
#include "FileVersion.h"

#include "foundation/ClientVersion.h" // generated

#include <QFileInfo>
#include <QStringList>

std::string GetFileVersionString(const std::string& path)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString asked = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    if (asked.isEmpty() || asked != self)
        return "0.0.0.0";
    QStringList parts = QString::fromLatin1(vn::kClientVersion).split('.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join('.').toStdString();
}
