#pragma once

#include <QJsonObject>
#include <QString>

// What one version check's reply offers. The service decides whether there is
// an update; the client compares no version numbers itself.
struct UpdateOffer {
    int canUpdate = 0;
    QString latestVersion;
    QString updateDescription;
    int isForce = -1;
    int isPrompt = -1;
    QString appUrl;
    // The installer's SHA-256 in lower-case hex, as the reply vouches for it; empty when missing.
    QString sha256;

    // False, leaving the offer as it was, unless the reply has the integer code 0 and an object "data"
    // whose fields have their types: "canUpdate" a whole number, the flags numbers, numeric texts or
    // booleans, the texts texts, and an offer ("canUpdate" 1) its "appUrl".
    static bool fromReply(const QJsonObject& reply, UpdateOffer* offer);

    bool offersUpdate() const { return canUpdate == 1 && !appUrl.trimmed().isEmpty(); }
};
