#pragma once

#include <QFrame>

class QLabel;

// The content of a small dialog that shows a QR code for a camera to read,
// with two lines of instructions; it sits in a VnFramelessDialog. GUI thread only.
class VnDlgQRCode : public QFrame {
    Q_OBJECT
public:
    explicit VnDlgQRCode(QWidget* parent = nullptr);

    void setQRCodeText(const QString& text);
    QWidget* titleWidget() const { return m_title; }

signals:
    void signalClose();

private:
    QWidget* m_title;
    QLabel* m_code;
};
