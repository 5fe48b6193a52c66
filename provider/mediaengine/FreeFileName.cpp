/*
 * Returns the wanted path if neither it nor any "<path><companion>" is taken, else counts n upward
 * from 1 until "<base>-n.<suffix>" and its companions are all free; the search has no upper bound.
 */
#include "FreeFileName.h"

#include "NewFile.h"

#include <QDir>
#include <QFileInfo>

namespace vnmedia {

namespace {

bool taken(const QString& path, const QStringList& companions)
{
    if (NewFile::taken(path))
        return true;
    for (const QString& companion : companions) {
        if (NewFile::taken(path + companion))
            return true;
    }
    return false;
}

} // namespace

QString FreeFileName::find(const QString& wanted, const QStringList& companions)
{
    if (wanted.isEmpty() || !taken(wanted, companions))
        return wanted;
    const QFileInfo info(wanted);
    // "/v/a.tar.gz" tries "/v/a.tar-1.gz"; a name without suffix tries "name-1".
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate
            = info.dir().filePath(QStringLiteral("%1-%2%3").arg(info.completeBaseName()).arg(n).arg(suffix));
        if (!taken(candidate, companions))
            return candidate;
    }
}

} // namespace vnmedia
