#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// A usage record: "type", "eventId", "userId" and optionally "eventDuration", "deviceId", "orgId".
using UsageRecord = QMap<QString, QVariant>;
