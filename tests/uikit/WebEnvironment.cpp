/*
 * Registers a global test environment that starts one DemoCloudFixture and the web engine before
 * any test, and deletes the fixture after all tests. webCloud and webPageUrl read that fixture, so
 * they are usable only between those two points. BoxWatcher polls every 20 ms, clicks Confirm on
 * each message box it finds, and keeps each box's title and text.
 */
#include "WebEnvironment.h"

#include "uikit/VnMessageBox.h"
#include "uikit/WkeApiTable.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace vntest {

namespace {

DemoCloudFixture* g_cloud = nullptr;

class WebEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_cloud = new DemoCloudFixture;
        QString error;
        ASSERT_TRUE(g_cloud->start(&error)) << error.toStdString();
        // initWebEngine must return 1 for the environment to be set up.
        ASSERT_EQ(initWebEngine(), 1);
    }
    void TearDown() override
    {
        delete g_cloud;
        g_cloud = nullptr;
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WebEnvironment);

} // namespace

DemoCloudFixture& webCloud()
{
    return *g_cloud;
}

QString webPageUrl(const QString& page, const QString& query)
{
    return g_cloud->root() + QStringLiteral("h5/") + page + (query.isEmpty() ? QString() : QLatin1Char('?') + query);
}

BoxWatcher::BoxWatcher()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start(20);
}

void BoxWatcher::look()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A box is in a window of its own, which may have a parent window.
        auto* box = window->isVisible() ? window->findChild<VnMessageBox*>() : nullptr;
        if (!box || box->window() != window)
            continue;
        boxes.append({ box->findChild<QLabel*>(QStringLiteral("lab_Title"))->text(),
            box->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text() });
        box->findChild<QPushButton*>(QStringLiteral("pBtn_Confirm"))->click();
    }
}

} // namespace vntest
