/*
 * A shared base for main-window tests, templated on the test base so it can sit on plain gtest or
 * on the demo-cloud test. SetUp installs a fresh RecordingServices as the client services and
 * resets the status singleton's menu id and logged-in flag. TearDown uninstalls the services.
 * makeWindow builds a window and then empties the service and placeholder records, so tests see
 * only what happens after construction. The other helpers find widgets by object name, read or set
 * the stacked-widget page, list parentless alert dialogs and redirect the alarm page's queries.
 */
#pragma once

#include "RecordingServices.h"

#include "devicerecords/AlarmEventModel.h"
#include "foundation/VmsCtrlStatus.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/PagePlaceholder.h"
#include "mainwindow/VornVmsClient.h"
#include "notices/ZRSuspectAlertDlg.h"
#include "playback/AlarmVedioPage.h"
#include "playback/ZRAlarmVedioPresenter.h"

#include <QApplication>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include <memory>

// Each test gets recording cores, a fresh status record and a window built on them.
template <typename TestBase = ::testing::Test> class MainWindowFixtureOn : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        services = std::make_shared<RecordingServices>();
        // Installed before any window is built, so construction already talks to the recording
        // services.
        ClientServices::install(services);
        status().homeMenuId = 0;
        status().loggedIn = false;
    }
    void TearDown() override
    {
        ClientServices::install(nullptr);
        TestBase::TearDown();
    }

    // A window whose construction left nothing in the records.
    std::unique_ptr<VornVmsClient> makeWindow()
    {
        auto window = std::make_unique<VornVmsClient>();
        services->calls.clear();
        services->usage.clear();
        for (PagePlaceholder* placeholder : window->findChildren<PagePlaceholder*>())
            placeholder->clearCalls();
        return window;
    }

    template <typename T> static T* child(QObject* parent, const char* name)
    {
        T* found = parent->findChild<T*>(QString::fromLatin1(name));
        // A missing child is a non-fatal failure that names the object and still returns null.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The member alert dialogs, which have no parent.
    static QList<ZRSuspectAlertDlg*> alertDialogs()
    {
        QList<ZRSuspectAlertDlg*> dialogs;
        // These dialogs have no parent, so only the top-level list can reach them.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<ZRSuspectAlertDlg*>(window))
                dialogs << dialog;
        }
        return dialogs;
    }
    static PagePlaceholder* placeholder(QObject* window, const char* name)
    {
        return child<PagePlaceholder>(window, name);
    }
    static AlarmVedioPage* alarmPage(QObject* window) { return child<AlarmVedioPage>(window, "page_4"); }
    // The alarm page's second-platform queries answer with one alarm each and
    // are recorded by device; nothing reaches a cloud.
    void recordAlarmQueries(QObject* window)
    {
        alarmPage(window)->presenter()->setFetcher(
            [this](const QString& devSn, qint64, qint64, const QString&, QList<AlarmEventModel*>& out, const QString&) {
                alarmQueries << devSn;
                auto* alarm = new AlarmEventModel;
                alarm->alarmId = QStringLiteral("A1");
                alarm->alarmTime = 1714528800000;
                out << alarm;
                return 0;
            });
        // The SDK request answers -1 for every call.
        alarmPage(window)->setSdkRequest([](const QString&, const QDateTime&, const QDateTime&, int) { return -1; });
    }
    static int currentPage(QObject* window) { return child<QStackedWidget>(window, "stackedWidget")->currentIndex(); }
    static void showPage(QObject* window, int page)
    {
        child<QStackedWidget>(window, "stackedWidget")->setCurrentIndex(page);
    }
    static VmsCtrlStatus& status() { return Base::CSingleton<VmsCtrlStatus>::Instance(); }

    std::shared_ptr<RecordingServices> services;
    // Device serials in call order, filled only after recordAlarmQueries has run.
    QStringList alarmQueries;
};

using MainWindowFixture = MainWindowFixtureOn<>;
