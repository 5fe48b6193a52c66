#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QLineEdit;
class QTimer;
class VnDlgQRCode;

// Puts a camera on a Wi-Fi network: the network's name and password become
// the camera's network text, shown as a QR code in a modal dialog that the
// user holds in front of the lens. GUI thread only.
class DlgDistributionNetwork : public QFrame {
    Q_OBJECT
public:
    // Runs the QR dialog until the user closes it; tests replace it.
    using QRCodeRunner = std::function<void(QDialog& frame, VnDlgQRCode& content)>;

    explicit DlgDistributionNetwork(QWidget* parent = nullptr);

    void showError(const QString& text);
    QWidget* titleWidget() const { return m_title; }
    void setQRCodeRunner(QRCodeRunner runner) { m_runQRCode = std::move(runner); }

signals:
    void signalClose();

public slots:
    void slotGenerateQRCode();

private:
    void buildForm();

    QWidget* m_title = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_errorIcon = nullptr;
    QLabel* m_error = nullptr;
    QTimer* m_raiseTimer;
    QRCodeRunner m_runQRCode;
};
