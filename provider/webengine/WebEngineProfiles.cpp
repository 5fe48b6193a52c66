/*
 * Keeps one profile per folder in a static map and parents each profile to the application object,
 * so the same folder always yields the same profile. It also records each profile's user agent
 * when it is made, so defaultUserAgent still returns it after setHttpUserAgent changes the
 * profile.
 */
#include "WebEngineProfiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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
    // An empty folder is a key like any other, so all callers share one off-the-record profile.
    if (QWebEngineProfile* known = all.byFolder.value(folder))
        return known;
    QWebEngineProfile* profile = nullptr;
    if (folder.isEmpty()) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
    } else {
        // The engine tells profiles apart by their storage name.
        const QByteArray name = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
        profile = new QWebEngineProfile(QStringLiteral("vornVms-") + QString::fromLatin1(name), QCoreApplication::instance());
        profile->setPersistentStoragePath(folder);
        profile->setCachePath(QDir(folder).filePath(QStringLiteral("cache")));
    }
    all.byFolder.insert(folder, profile);
    all.userAgents.insert(profile, profile->httpUserAgent());
    return profile;
}

QString defaultUserAgent(QWebEngineProfile* profile)
{
    // A profile not made here falls back to its current user agent.
    return profiles().userAgents.value(profile, profile->httpUserAgent());
}

} // namespace webengine
