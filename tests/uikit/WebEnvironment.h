#pragma once

#include "tests/support/DemoCloudFixture.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTimer>

class QWidget;

namespace vntest {

// The demo cloud the web page tests load their pages from, one per process,
// with the client configured for it and the web engine ready.
DemoCloudFixture& webCloud();

// A page of the demo cloud's web host ("h5/<page>?<query>").
QString webPageUrl(const QString& page, const QString& query = QString());

// Answers every error box that comes up while it lives (with its Confirm
// button) and records each box's title and text.
class BoxWatcher {
public:
    BoxWatcher();
    QList<QPair<QString, QString>> boxes;

private:
    void look();
    QTimer m_timer;
};

} // namespace vntest
