#pragma once

#include "tests/support/DemoCloudFixture.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// One demo cloud per test suite; each test starts logged in as the demo
// account with a clean control state, an empty camera cache and no clock offset.
class DemoCloudTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static vntest::DemoCloudFixture& cloud() { return *s_cloud; }
    static QString demoPhone();
    static QString signSecret();
    static QString api(const QString& path) { return QStringLiteral("/api/") + path; }

    // Requests the server received for one path, oldest first.
    static int countRequests(const QString& path);

    // Raw (decoded) pairs of a query or form text, in wire order.
    static QList<QPair<QString, QString>> wirePairs(const QByteArray& text);
    static QByteArray queryOf(const QJsonObject& recorded);
    // The platform's MD5 signature computed here, independently of the client.
    static QString expectedSign(const QList<QPair<QString, QString>>& signedPairs, const QString& path);

private:
    static std::unique_ptr<vntest::DemoCloudFixture> s_cloud;
};
