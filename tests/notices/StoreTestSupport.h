#pragma once

#include "tests/cloud/DemoCloudTest.h"
#include "tests/support/TempHome.h"

#include "uikit/ZRToastDlg.h"

#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>

// A fresh data folder for each test and a current folder elsewhere, so a
// file that lands beside the process instead of in the data folder shows.
class StoreTest : public DemoCloudTest {
protected:
    void SetUp() override
    {
        DemoCloudTest::SetUp();
        m_previousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_elsewhere.path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previousDir);
        DemoCloudTest::TearDown();
    }

    QString elsewhere() const { return m_elsewhere.path(); }

    // The texts of the toasts the widget has shown since the last call; they are closed.
    static QStringList takeToasts(QWidget* owner)
    {
        QStringList texts;
        for (ZRToastDlg* toast : owner->findChildren<ZRToastDlg*>()) {
            if (toast->isHidden())
                continue;
            texts << toast->findChild<QLabel*>()->text();
            toast->hide();
        }
        return texts;
    }

private:
    vntest::TempHome m_home;
    QTemporaryDir m_elsewhere;
    QString m_previousDir;
};
