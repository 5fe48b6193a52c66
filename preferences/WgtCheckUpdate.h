#pragma once

#include <QWidget>

class QLabel;

// The update window's no-update page: no update found (or the check failed), and the client's own version.
class WgtCheckUpdate : public QWidget {
    Q_OBJECT
public:
    explicit WgtCheckUpdate(QWidget* parent = nullptr);

    // "当前版本:" followed by the version.
    void setCurrentVersion(const char* version);
    // The status line tells that the last check got no answer instead of "no update".
    void setCheckFailed(bool failed);

signals:
    void signalClose();

private:
    QLabel* m_status;
    QLabel* m_currentVersion;
};
