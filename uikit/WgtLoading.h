#pragma once

#include <QDialog>

class QLabel;
class QMovie;

// A dark loading panel with a turning picture and "Loading,please wait...";
// its owner runs it modally while a background task works and accepts it
// when the task has finished. All panels share one animation, which the
// destruction of any of them ends. GUI thread only.
class WgtLoading : public QDialog {
    Q_OBJECT
public:
    explicit WgtLoading(QWidget* parent = nullptr);
    ~WgtLoading() override;

    // An empty text keeps the current one.
    void setLoadingText(const QString& text);

signals:
    void signalClose();

private:
    QLabel* m_text;
    static QMovie* s_movie;
};
