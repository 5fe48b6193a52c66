#include "WebEngineProfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QWebEngineProfile>

namespace webengine {

namespace {

struct Profiles {
    QHash<QString, QWebEngineProfile*> byFolder;
    QHash<const QWebEngineProfile*, QString> userAgents;
};

Profiles& profiles()
{
    static Profiles all;
    return all;
}

} // namespace

QWebEngineProfile* profileFor(const QString& folder)
{
    Profiles& all = profiles();
    if (QWebEngineProfile* known = all.byFolder.value(folder))
        return known;
    QWebEngineProfile* profile = nullptr;
    if (folder.isEmpty()) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
    } else {
        const QString root = QDir(folder).filePath(QStringLiteral("webengine"));
        profile = new QWebEngineProfile(QStringLiteral("vornVms"), QCoreApplication::instance());
        profile->setPersistentStoragePath(root);
        profile->setCachePath(QDir(root).filePath(QStringLiteral("cache")));
    }
    all.byFolder.insert(folder, profile);
    all.userAgents.insert(profile, profile->httpUserAgent());
    return profile;
}

QString defaultUserAgent(QWebEngineProfile* profile)
{
    return profiles().userAgents.value(profile, profile->httpUserAgent());
}

} // namespace webengine
