/*
 * Builds a TalkTarget from the media fields of a call reply's JSON data.
 */
#include "TalkTarget.h"

namespace vnmedia {

TalkTarget TalkTarget::fromReply(const QJsonObject& data)
{
    // Absent keys give empty strings or port 0, which isValid rejects.
    return TalkTarget { data.value(QStringLiteral("mediaHost")).toString().toStdString(),
        data.value(QStringLiteral("mediaPort")).toInt(),
        data.value(QStringLiteral("srtpSuite")).toString().toStdString(),
        data.value(QStringLiteral("srtpKey")).toString().toStdString() };
}

} // namespace vnmedia
