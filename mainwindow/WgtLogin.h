#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

#include <memory>

class ClientServices;
class QRegExpValidator;
class QTimer;
class NetworkTip;
class BlockingCallGuard;
class VornVmsClient;

namespace Ui {
class WgtLogin;
}

// The frameless login dialog: a phone number with an SMS code, or a 19-digit
// account with a password. It checks the input, asks the cloud (blocking,
// with the button that started it disabled), shows every refusal on its
// message line and on success hands over to the one main window, which it
// creates on the first login and keeps for the whole run. It is shown again
// after a log-out; closing it ends the process. GUI thread only.
class WgtLogin : public QDialog {
    Q_OBJECT
public:
    explicit WgtLogin(QWidget* parent = nullptr);
    ~WgtLogin() override;

    // The one main window, created by the first successful login; null before.
    static QWidget* mainWindow();

    // The toast that confirms a sent SMS code: it fades in over the dialog's
    // upper edge and closes itself three seconds later.
    void showCodeSentToast();

signals:
    void signalLoginSuccess(QString aParam);

public slots:
    // One second of the get-code countdown.
    void onCountdownTick();

private slots:
    void on_pBtn_Policy_clicked();
    void on_pBtnClose_clicked();
    void on_m_pBtnLogin_clicked();
    void on_pBtn_VerCode_clicked();
    void slotShowLoginWidget();
    void slotShowNetworkNotConnectTip();
    void slotLoginModeChange();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _InitWiget();
    void applyLoginType();
    void showTip(const QString& text);
    // The message line while a request runs: no warning icon.
    void showWaitingTip(const QString& text);
    // Holds the dialog's input for a blocking request started by the caller.
    BlockingCallGuard guardInput(QWidget* caller);
    VornVmsClient* getMainWindow();
    void handOver(const QString& loginData);
    void showKickedOutNotice();
    void resetCountdown();
    bool accountMode() const;
    // False, with the message, when the computer is offline.
    bool checkOnline();

    std::unique_ptr<Ui::WgtLogin> ui;
    std::shared_ptr<ClientServices> m_services;
    QPoint m_ptDrag;
    // Set by the first logged-in-elsewhere notice; the next login clears it.
    bool m_bKickTipShown = false;
    QTimer* m_pTimerCode = nullptr;
    int m_nCountDown = 60;
    int m_nLoginType = 0;
    QString m_strLoginData;
    const std::unique_ptr<NetworkTip> m_pNetTip;
    // The field checks of the two modes: 11-digit phone, 6-digit code, 19-digit account.
    QRegExpValidator* const m_pPhoneValidator;
    QRegExpValidator* const m_pCodeValidator;
    QRegExpValidator* const m_pAccountValidator;
    const QString m_strEditStyleEmpty;
    const QString m_strEditStyleFilled;
    // The window system moves the dialog; false when it cannot and the drag moves it here.
    bool m_bSystemMove = false;

    static VornVmsClient* s_pMainWnd;
};
