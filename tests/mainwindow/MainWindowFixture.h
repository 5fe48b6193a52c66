#pragma once

#include "RecordingServices.h"

#include "foundation/VmsCtrlStatus.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/PagePlaceholder.h"
#include "mainwindow/VornVmsClient.h"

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
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static PagePlaceholder* placeholder(QObject* window, const char* name)
    {
        return child<PagePlaceholder>(window, name);
    }
    static int currentPage(QObject* window) { return child<QStackedWidget>(window, "stackedWidget")->currentIndex(); }
    static void showPage(QObject* window, int page)
    {
        child<QStackedWidget>(window, "stackedWidget")->setCurrentIndex(page);
    }
    static VmsCtrlStatus& status() { return Base::CSingleton<VmsCtrlStatus>::Instance(); }

    std::shared_ptr<RecordingServices> services;
};

using MainWindowFixture = MainWindowFixtureOn<>;
