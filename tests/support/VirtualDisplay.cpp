#include "VirtualDisplay.h"

#include "Wait.h"

#include <QElapsedTimer>

namespace vntest {

namespace {

constexpr int kStartWaitMs = 10000;

} // namespace

VirtualDisplay::~VirtualDisplay()
{
    stop();
}

bool VirtualDisplay::start(QString* error, const QSize& screen)
{
    QString reason;
    if (!error)
        error = &reason;
    stop();
    // With -displayfd 1 the server writes the number it chose to its output.
    m_server.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
            QStringLiteral("tcp") });
    m_server.waitForStarted(kStartWaitMs);
    QElapsedTimer clock;
    clock.start();
    while (!m_server.canReadLine() && m_server.state() == QProcess::Running && clock.elapsed() < kStartWaitMs)
        m_server.waitForReadyRead(100);
    bool ok = false;
    const int number = m_server.readLine().trimmed().toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        stop();
        return false;
    }
    m_name = QStringLiteral(":%1").arg(number);
    return true;
}

void VirtualDisplay::stop()
{
    endProcess(m_server);
    m_name.clear();
    m_attached = false;
}

void VirtualDisplay::attach(const QString& name)
{
    stop();
    m_name = name;
    m_attached = true;
}

QProcessEnvironment VirtualDisplay::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DISPLAY"), m_name);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A borrowed display is the user's own, which admits only holders of its key.
    if (!m_attached) {
        base.remove(QStringLiteral("XAUTHORITY"));
        // A private display has no session bus. Without an address, D-Bus would fork
        // a launcher for one from the running program, and under AddressSanitizer such
        // a fork can hang the child on an allocator lock another thread held.
        if (!base.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
            base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    }
    return base;
}

} // namespace vntest
