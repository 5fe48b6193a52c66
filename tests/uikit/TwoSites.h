#pragma once

#include "tests/support/TestSite.h"

#include <QJsonValue>
#include <QString>

class QWebEngineView;

namespace vntest {

// A platform of the test's own and another https site on 127.0.0.1, both
// trusted: while the fixture lives the client's web-page host is the first.
class TwoSites {
public:
    TwoSites();
    ~TwoSites();
    TwoSites(const TwoSites&) = delete;
    TwoSites& operator=(const TwoSites&) = delete;

    // An address of the platform's web host, "<origin>/h5/<path>?<query>".
    QString platformPage(const QString& path, const QString& query = QString()) const;
    // Makes the web-page host another address (the pages shown stop being the platform's).
    void moveWebHost(const QString& hostUrl);

    TestSite platform;
    TestSite other;

private:
    QJsonValue m_savedHosts;
};

// What the script gives in the view's page, once the engine has answered.
QVariant evaluate(QWebEngineView* view, const QString& script);

} // namespace vntest
