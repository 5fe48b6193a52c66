#pragma once

#include <QJsonObject>

class QVersionNumber;

namespace democloud {

class DemoCloud;

// The "data" of the version check's reply for a client of the given version.
QJsonObject versionOfferFor(const DemoCloud& cloud, const QVersionNumber& current);
// Back to the fixture's offer with the good installer and its hash.
void resetVersionOffer();

} // namespace democloud
