/*
 * Reads this computer's facts from Linux and Qt. ListAdapters walks Qt's interfaces and keeps
 * those that kindOf finds backed by hardware under /sys. MachineIdFrom turns the first adapter of
 * the preferred kind into the id, and GetMachineId chains the two. NetworkConnectedState looks
 * only at interface flags and addresses, while IsProcessRunning scans the numeric entries of /proc
 * and compares each process's file name. Nothing is cached, so every call reads the system again.
 */
#include "MachineFacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>

namespace {

// Linux shows an adapter's hardware behind /sys/class/net/<name>/device;
// virtual adapters (bridges, tunnels, containers) have none.
AdapterKind kindOf(const QString& name)
{
    const QDir adapter(QStringLiteral("/sys/class/net/") + name);
    if (!adapter.exists(QStringLiteral("device")))
        return AdapterKind::Other;
    // Wireless is decided before the subsystem check, so a Wi-Fi card on any bus still counts as
    // wireless.
    if (adapter.exists(QStringLiteral("wireless")) || adapter.exists(QStringLiteral("phy80211")))
        return AdapterKind::Wireless;
    // device/subsystem links to the bus's class directory, and the link target's last path part
    // names the bus. Only a bluetooth bus gives Bluetooth; any other bus gives Wired.
    const QString subsystem = QFileInfo(adapter.filePath(QStringLiteral("device/subsystem"))).symLinkTarget();
    if (QFileInfo(subsystem).fileName() == QLatin1String("bluetooth"))
        return AdapterKind::Bluetooth;
    return AdapterKind::Wired;
}

// The file name a process was started from: its executable, else its first argument.
QString processFileName(const QString& pid)
{
    // The exe link can be unreadable, for another user's process say. Then cmdline is read, whose
    // first NUL-separated field is the program as started.
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (!exe.isEmpty())
        return QFileInfo(exe).fileName();
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return QString();
    // value(0) gives an empty array for an empty cmdline, so the name is then empty and never
    // matches the non-empty wanted name.
    const QByteArray first = cmdline.readAll().split('\0').value(0);
    return QFileInfo(QFile::decodeName(first)).fileName();
}

} // namespace

std::vector<AdapterFact> ListAdapters()
{
    std::vector<AdapterFact> adapters;
    for (const QNetworkInterface& item : QNetworkInterface::allInterfaces()) {
        const AdapterKind kind = kindOf(item.name());
        if (kind != AdapterKind::Other)
            adapters.push_back({ kind, item.hardwareAddress() });
    }
    return adapters;
}

std::string MachineIdFrom(const std::vector<AdapterFact>& adapters)
{
    // The kind loop is outside the adapter loop, so kind outranks the system's order: a Bluetooth
    // adapter listed before a wired one still loses to it.
    for (const AdapterKind kind : { AdapterKind::Wired, AdapterKind::Wireless, AdapterKind::Bluetooth }) {
        for (const AdapterFact& adapter : adapters) {
            // "AA:BB:CC:DD:EE:FF" becomes "aabbccddeeff"; an adapter without an address gives an
            // empty string and is passed over.
            const QString hex = QString(adapter.hardwareAddress).remove(QLatin1Char(':')).toLower();
            if (adapter.kind == kind && !hex.isEmpty())
                return "pc_" + hex.toStdString();
        }
    }
    return "pc_";
}

std::string GetMachineId()
{
    return MachineIdFrom(ListAdapters());
}

int NetworkConnectedState()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    // No interfaces at all counts as unreadable, not as offline.
    if (interfaces.isEmpty())
        return -1;
    for (const QNetworkInterface& item : interfaces) {
        const auto flags = item.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp)
            || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        // The first up, running, non-loopback interface with any address entry decides; link-local
        // addresses count too.
        if (!item.addressEntries().isEmpty())
            return 1;
    }
    return 0;
}

bool IsNetworkConnected()
{
    return NetworkConnectedState() != 0;
}

bool IsProcessRunning(const std::wstring& name)
{
    QString wanted = QString::fromStdWString(name);
    // "Foo.EXE" becomes "Foo", so a Windows-style name compares against the bare Linux executable
    // name.
    if (wanted.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        wanted.chop(4);
    if (wanted.isEmpty())
        return false;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        // Only numeric entries of /proc are processes; names such as sys fail toInt and are
        // skipped.
        entry.toInt(&isPid);
        if (isPid && processFileName(entry).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
