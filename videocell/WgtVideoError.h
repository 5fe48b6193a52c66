#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The error page of a video cell: an icon and one line of message, the
// warning icon for a failed play and the message icon for a finished
// playback. The line is elided to the page's width and comes back whole
// when the page grows. GUI thread only.
class WgtVideoError : public QWidget {
    Q_OBJECT
public:
    explicit WgtVideoError(QWidget* parent = nullptr);

    void setErrorInfo(const QString& message, bool playFinished);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setIconStatus(const char* status);
    void elideMessage();

    QPushButton* m_icon;
    QLabel* m_label;
    QString m_message;
};
