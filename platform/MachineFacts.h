#pragma once

#include <QString>

#include <string>
#include <vector>

// Facts about this computer: its id from a network adapter, whether it is
// on a network and whether a program runs.

// Kinds of network adapter that can give the machine id; anything else gives none.
enum class AdapterKind { Other, Wired, Wireless, Bluetooth };

struct AdapterFact {
    AdapterKind kind = AdapterKind::Other;
    QString hardwareAddress; // "AA:BB:..." as the system shows it; empty when it has none
};

// The physical adapters of this computer in the system's order.
std::vector<AdapterFact> ListAdapters();
// "pc_" and the hardware address (lower-case hex, no separators) of the first
// wired adapter, else the first wireless one, else the first Bluetooth one;
// only "pc_" when there is none.
std::string MachineIdFrom(const std::vector<AdapterFact>& adapters);
std::string GetMachineId();

// 1 when an interface other than loopback is up with an address, 0 when none
// is, -1 when the interfaces cannot be read.
int NetworkConnectedState();
// False only when the system shows no connection.
bool IsNetworkConnected();

// Whether a running process has this executable file name (case-insensitive,
// exact; a Windows ".exe" ending is ignored).
bool IsProcessRunning(const std::wstring& name);
