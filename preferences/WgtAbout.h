#pragma once

#include <QWidget>

// The about page: the product's logo and the client's version from the build.
class WgtAbout : public QWidget {
    Q_OBJECT
public:
    explicit WgtAbout(QWidget* parent = nullptr);

signals:
    void signalClose();

public slots:
    void on_pBtnClose_clicked();
};
