#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

namespace vntest {

// A private X display (Xvfb) for the programs a test starts. The server picks
// a free display number itself, so tests that run at once never collide. A
// program measured on real graphics hardware borrows a running display instead.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False (with the reason) when the server did not come up.
    bool start(QString* error = nullptr, const QSize& screen = QSize(1600, 900));
    void stop();
    // Uses the running display (":0"), which stop() leaves running.
    void attach(const QString& name);

    // ":<n>" once started.
    QString name() const { return m_name; }
    // The environment for a Qt program on this display.
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

private:
    QProcess m_server;
    QString m_name;
    bool m_attached = false;
};

} // namespace vntest
