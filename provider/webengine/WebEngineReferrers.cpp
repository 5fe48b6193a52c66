/*
 * Rewrites QTWEBENGINE_CHROMIUM_FLAGS in the process environment, adding the feature to every
 * --enable-features= flag or appending one when there is none. Example: "--a --enable-features=X"
 * becomes "--a --enable-features=X,ReducedReferrerGranularity".
 */
#include "WebEngineReferrers.h"

#include <QByteArray>
#include <QList>

namespace webengine {

namespace {

constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kEnable[] = "--enable-features=";
constexpr char kFeature[] = "ReducedReferrerGranularity";

} // namespace

void limitReferrersToOrigin()
{
    // The engine reads one list of features: ours joins one given already.
    QList<QByteArray> flags = qgetenv(kFlags).split(' ');
    // Doubled or trailing spaces leave empty pieces, dropped here so the joined value has single
    // spaces.
    flags.removeAll(QByteArray());
    bool joined = false;
    for (QByteArray& flag : flags) {
        if (!flag.startsWith(kEnable))
            continue;
        // The list after the last '=' is checked, so calling twice adds the feature once.
        if (!flag.split('=').last().split(',').contains(kFeature))
            flag += QByteArray(",") + kFeature;
        joined = true;
    }
    if (!joined)
        flags.append(QByteArray(kEnable) + kFeature);
    qputenv(kFlags, flags.join(' '));
}

} // namespace webengine
