#pragma once

#include <QWidget>

class QComboBox;

// The language page: Simplified Chinese or English, stored for the next start.
class WgtChangeLanguage : public QWidget {
    Q_OBJECT
public:
    explicit WgtChangeLanguage(QWidget* parent = nullptr);

signals:
    void signalClose();

public slots:
    void on_pBtnSure_clicked();
    void on_pBtnCancel_clicked();
    void on_pBtnClose_clicked();

private:
    QComboBox* m_language;
};
