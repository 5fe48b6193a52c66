#pragma once

#include "DemoCloudTest.h"

#include "cloud/ZRNetManager.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// Endpoint tests against the demo cloud: the demo account's devices are in
// the camera-info cache (base address and device token) as after a device-list fetch.
class EndpointTest : public DemoCloudTest {
protected:
    using Pairs = QList<QPair<QString, QString>>;

    void SetUp() override;

    static ZRNetManager& net() { return Base::CSingleton<ZRNetManager>::Instance(); }
    static QString firstDevice() { return QStringLiteral("zr-demo-0001"); }
    static QString secondDevice() { return QStringLiteral("zr-demo-0002"); }
    static qint64 dayStart();

    // The only request to a path: its query or form pairs, or its JSON body.
    static QJsonObject onlyRequest(const QString& path);
    static Pairs queryPairs(const QString& path);
    static Pairs formPairs(const QString& path);
    static QString valueOf(const Pairs& pairs, const QString& key);
    static QStringList keysOf(const Pairs& pairs);

    // Answers the next request to the path with this envelope, past the checks.
    static void queueEnvelope(const QString& path, const QJsonObject& envelope);
    static void queueHttpError(const QString& path, int status = 500);
    // An empty envelope stands for an answer that is no envelope at all (HTTP error).
    static void queueEnvelopeOrError(const QString& path, const QJsonObject& envelope);
};
