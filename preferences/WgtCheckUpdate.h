#pragma once

#include <QWidget>

class QLabel;

// The update window's no-update page: no update found, and the client's own version.
class WgtCheckUpdate : public QWidget {
    Q_OBJECT
public:
    explicit WgtCheckUpdate(QWidget* parent = nullptr);

    // "当前版本:" followed by the version.
    void setCurrentVersion(const char* version);

signals:
    void signalClose();

private:
    QLabel* m_currentVersion;
};
