#pragma once

#include <QDialog>

class QLabel;
class QMovie;
class QPushButton;

// A dark loading panel with a turning picture and "Loading,please wait...";
// its owner runs it modally while a background task works and accepts it
// when the task has finished. A panel whose wait may be left shows a close
// cross in its corner. All panels share one animation, which the destruction
// of any of them ends. GUI thread only.
class WgtLoading : public QDialog {
    Q_OBJECT
public:
    explicit WgtLoading(QWidget* parent = nullptr);
    ~WgtLoading() override;

    // An empty text keeps the current one.
    void setLoadingText(const QString& text);
    // Off by default: the owner waits for work that must not be left.
    void setLeavable(bool leavable);

signals:
    void signalClose();
    // The close cross was pressed.
    void signalLeave();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_text;
    QPushButton* m_leave;
    static QMovie* s_movie;
};
