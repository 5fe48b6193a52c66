// The login dialog in both modes, with a refusal on its message line, the
// phone mode after the account mode, the code countdown and the code-sent toast.
#include "Gallery.h"

#include "mainwindow/WgtLogin.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The fixture's first account.
QJsonObject demoAccount(const GalleryContext& context)
{
    return context.fixture().value(QStringLiteral("accounts")).toArray().first().toObject();
}

// Finds a child of the dialog by object name. It gives null when no child has that name.
template <typename T> T* part(QWidget* login, const char* name)
{
    return login->findChild<T*>(QString::fromLatin1(name));
}

WgtLogin* loginDialog(Shot& shot)
{
    // The dialog has no parent, so the shot owns it. It is shown before any scene types into it.
    auto* login = static_cast<WgtLogin*>(shot.add(new WgtLogin()));
    login->move(40, 40);
    login->show();
    return login;
}

void agree(WgtLogin* login)
{
    // Sends a press and release to the radio button's centre, as a user ticking the agreement
    // would.
    QTest::mouseClick(part<QRadioButton>(login, "pBtn_Agree"), Qt::LeftButton);
}

} // namespace

void addLoginScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("mainwindow");
    const auto phone = [](const GalleryContext& context) {
        Shot shot;
        WgtLogin* login = loginDialog(shot);
        // setText fills the field without key events. This scene does not tick the agreement.
        part<QLineEdit>(login, "lineEdit_Tel")->setText(demoAccount(context).value(QStringLiteral("phone")).toString());
        return shot;
    };
    gallery.add(folder, QStringLiteral("WgtLogin-phone"), phone);
    gallery.addUncomposited(folder, QStringLiteral("WgtLogin-phone"), phone);

    gallery.add(folder, QStringLiteral("WgtLogin-account-refused"), [](const GalleryContext& context) {
        Shot shot;
        WgtLogin* login = loginDialog(shot);
        // One click switches the dialog to account mode.
        part<QPushButton>(login, "m_pBtnLoginMode")->click();
        // keyClicks types one character at a time, so the field's key handlers run as they would
        // for a user.
        QTest::keyClicks(
            part<QLineEdit>(login, "lineEdit_Tel"), demoAccount(context).value(QStringLiteral("viNumber")).toString());
        agree(login);
        // No password yet: the dialog refuses before it asks the cloud.
        part<QPushButton>(login, "m_pBtnLogin")->click();
        return shot;
    });

    gallery.add(folder, QStringLiteral("WgtLogin-account-password-shown"), [](const GalleryContext& context) {
        Shot shot;
        WgtLogin* login = loginDialog(shot);
        part<QPushButton>(login, "m_pBtnLoginMode")->click();
        const QJsonObject account = demoAccount(context);
        QTest::keyClicks(part<QLineEdit>(login, "lineEdit_Tel"), account.value(QStringLiteral("viNumber")).toString());
        // In account mode the code field takes the password; the eye button below then shows it as
        // text.
        QTest::keyClicks(
            part<QLineEdit>(login, "lineEdit_VerCode"), account.value(QStringLiteral("password")).toString());
        part<QPushButton>(login, "pBtn_PassWord")->click();
        agree(login);
        return shot;
    });

    gallery.add(folder, QStringLiteral("WgtLogin-phone-after-account"), [](const GalleryContext& context) {
        Shot shot;
        WgtLogin* login = loginDialog(shot);
        // Into account mode and back: the SMS code shows as typed, with no eye button.
        part<QPushButton>(login, "m_pBtnLoginMode")->click();
        part<QPushButton>(login, "m_pBtnLoginMode")->click();
        QTest::keyClicks(
            part<QLineEdit>(login, "lineEdit_Tel"), demoAccount(context).value(QStringLiteral("phone")).toString());
        // A six-digit code typed as a user would.
        QTest::keyClicks(part<QLineEdit>(login, "lineEdit_VerCode"), QStringLiteral("123456"));
        agree(login);
        return shot;
    });

    gallery.add(folder, QStringLiteral("WgtLogin-countdown-toast"), [](const GalleryContext& context) {
        Shot shot;
        WgtLogin* login = loginDialog(shot);
        part<QLineEdit>(login, "lineEdit_Tel")->setText(demoAccount(context).value(QStringLiteral("phone")).toString());
        // As after a sent code: the button is locked and counts down.
        part<QPushButton>(login, "pBtn_VerCode")->setEnabled(false);
        // The tick handler is called directly eight times instead of waiting on a timer, so the
        // countdown stands eight steps on.
        for (int second = 0; second < 8; ++second)
            login->onCountdownTick();
        login->showCodeSentToast();
        // Every child dialog with this name is pictured above the login dialog.
        for (QDialog* toast : login->findChildren<QDialog*>(QStringLiteral("dlg_CodeSent"))) {
            // As it stands once faded in.
            for (auto* fadeIn : toast->findChildren<QPropertyAnimation*>())
                fadeIn->setCurrentTime(fadeIn->duration());
            shot.add(toast);
        }
        return shot;
    });
}
