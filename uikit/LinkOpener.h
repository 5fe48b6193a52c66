#pragma once

#include <QCoreApplication>
#include <QUrl>

#include <functional>

class QDialog;
class QWidget;

// Opens an address with the system's handler (the browser for a web page).
// When the system cannot (no browser, say), the user is told, with the
// address as text to select and copy, and the log says so. GUI thread only.
class LinkOpener {
    Q_DECLARE_TR_FUNCTIONS(LinkOpener)
public:
    using SystemOpen = std::function<bool(const QUrl& url)>;

    // False when the system could not open it; the notice is then open over
    // the parent's window (the desktop without one) and closes itself when answered.
    static bool open(const QUrl& url, QWidget* parent);
    // Replaces the system's handler (tests); an empty one restores it.
    static void setSystemOpen(SystemOpen open);
    // The notice of an address the system could not open, and its text.
    static QDialog* openFailureNotice(const QUrl& url, QWidget* parent);
    static QString failureText(const QUrl& url);
};
