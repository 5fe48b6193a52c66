#pragma once

#include <QWidget>

class QLabel;

// What the page area shows in place of a page that did not come: why, and a
// button that loads it again. GUI thread only.
class PageLoadFailure : public QWidget {
    Q_OBJECT
public:
    enum Cause {
        // The server answered with an error.
        ServerError,
        // The server could not be reached.
        Unreachable,
        // The page did not answer in time.
        NoAnswer,
        // The server's certificate is not trusted.
        Certificate,
        // The server redirected too many times.
        TooManyRedirects,
    };

    explicit PageLoadFailure(QWidget* parent);

    static QString causeText(Cause cause);

    void setCause(Cause cause);
    QString text() const;

signals:
    void signalReload();

private:
    QLabel* m_text;
};
