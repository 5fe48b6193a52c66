#pragma once

#include <QDialog>

// The login dialog. Closing it ends the program.
class WgtLogin : public QDialog {
    Q_OBJECT
public:
    explicit WgtLogin(QWidget* parent = nullptr);
    ~WgtLogin() override;

    // The one main window, created by the first successful login; null before.
    static QWidget* mainWindow() { return s_mainWindow; }

public slots:
    // Esc or the close button: the program ends, as when the window is closed.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static QWidget* s_mainWindow;
};
