#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QMovie;

// A status page of a video cell: a turning picture and one line of text in
// the middle of a frame. The animation is made on the first show and runs
// only while the page is shown. GUI thread only.
class SpinnerPage : public QWidget {
public:
    // Sets the line as it stands: no translation, no elision.
    void setTipText(const QString& text);
    // Null until the page has first been shown.
    QMovie* animation() const { return m_movie; }

protected:
    struct Look {
        const char* objectName;
        QString windowTitle;
        QSize size;
        QString spinnerFile;
        int outerMargin;
        int spinnerSize;
        QString styleSheet;
        QString text;
    };
    SpinnerPage(const Look& look, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString m_spinnerFile;
    QLabel* m_spinner;
    QLabel* m_text;
    QMovie* m_movie = nullptr;
};
