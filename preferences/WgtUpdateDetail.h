#pragma once

#include <QWidget>

// The page that shows an offered version and downloads its installer.
class WgtUpdateDetail : public QWidget {
    Q_OBJECT
public:
    explicit WgtUpdateDetail(QWidget* parent = nullptr);

signals:
    void signalUpdateProgress(double dlProgress);
};
