/*
 * Sets up a login dialog for tests against the demo cloud, with recording services. SetUp forces
 * phone mode, clears the stored online platform and deletes the user table, so open() shows a
 * dialog with no stored phone. Tests reach the dialog's widgets by object name through part(),
 * with first() and second() as its two input fields. They drive it with agree, switchMode, fill
 * and pressReturn. TearDown destroys the dialog, logs out the data core and waits on the global
 * thread pool, so work a login started ends before the base fixture uninstalls the services.
 */
#pragma once

#include "MainWindowFixture.h"
#include "NoticeWatcher.h"

#include "datacore/VnDataCore.h"
#include "mainwindow/WgtLogin.h"
#include "provider/database/VnDataBase.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/cloud/DemoCloudTest.h"
#include "uikit/VnMessageBox.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

// A login dialog on recording cores against the demo cloud, in phone mode
// with no stored user row; what a login starts in the data core is ended
// before the next test.
class LoginFixture : public MainWindowFixtureOn<DemoCloudTest> {
protected:
    void SetUp() override
    {
        MainWindowFixtureOn::SetUp();
        config().SetLoginType(0);
        config().SetValue(QStringLiteral("onlinePlatform"), QJsonValue());
        Base::CSingleton<VnDataBase>::Instance().DeleteUserTable();
    }
    void TearDown() override
    {
        login.reset();
        Base::CSingleton<VnDataCore>::Instance().Logout();
        QThreadPool::globalInstance()->waitForDone();
        MainWindowFixtureOn::TearDown();
    }

    static VnLocalConfig& config() { return Base::CSingleton<VnLocalConfig>::Instance(); }

    WgtLogin* open()
    {
        // Each call builds a new dialog; the assignment destroys any previous one only after the
        // new one exists.
        login = std::make_unique<WgtLogin>();
        login->show();
        return login.get();
    }

    template <typename T> T* part(const char* name) { return child<T>(login.get(), name); }
    QLineEdit* first() { return part<QLineEdit>("lineEdit_Tel"); }
    QLineEdit* second() { return part<QLineEdit>("lineEdit_VerCode"); }
    // The message line's text without the breaks that fit it to the line.
    QString message() { return part<QLabel>("m_ErrorMess")->text().remove(QLatin1Char('\n')); }
    // The icon counts as shown when its label holds any text at all.
    bool messageIconShown() { return !part<QLabel>("m_ErrorMessIcon")->text().isEmpty(); }

    void agree() { QTest::mouseClick(part<QRadioButton>("pBtn_Agree"), Qt::LeftButton); }
    void switchMode() { QTest::mouseClick(part<QPushButton>("m_pBtnLoginMode"), Qt::LeftButton); }
    void fill(const QString& firstText, const QString& secondText)
    {
        first()->setText(firstText);
        second()->setText(secondText);
    }
    void pressReturn() { QTest::keyClick(login.get(), Qt::Key_Return); }

    static QJsonObject demoAccount()
    {
        // Takes the first entry of the demo cloud's accounts array, so the demo number and
        // password always belong to the same account.
        return cloud().fixtureData().value(QStringLiteral("accounts")).toArray().first().toObject();
    }
    static QString demoNumber() { return demoAccount().value(QStringLiteral("viNumber")).toString(); }
    static QString demoPassword() { return demoAccount().value(QStringLiteral("password")).toString(); }
    // Each path goes through api(), so request counts compare against the exact paths the client
    // calls.
    static QString smsLoginPath() { return api(QStringLiteral("user/login/userAuthBySms")); }
    static QString passwordLoginPath() { return api(QStringLiteral("user/login/viLoginByPwdV2")); }
    static QString codePath() { return api(QStringLiteral("user/login/getVerifyCode")); }

    std::unique_ptr<WgtLogin> login;
};
