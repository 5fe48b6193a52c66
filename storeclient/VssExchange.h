#pragma once

#include "VssSigner.h"

#include <QByteArray>
#include <QString>

// One signed request to the gateway or store service, awaited in a local
// event loop of the calling thread.
struct VssExchange {
    bool answered = false; // a complete 2xx response arrived
    int httpStatus = 0;
    QByteArray body; // empty unless answered without a network error
    QByteArray dateHeader;
    bool hasDate = false;

    // headers are sent in key order, then "VSS-Sign"; an empty body means GET.
    static VssExchange run(const QString& url, const VssSigner::Params& headers, const QString& sign,
        const QByteArray& body, const QByteArray& boundary, int waitMs);
};
