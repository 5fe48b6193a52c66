#pragma once

#include <string>

#include <QString>

// The local link between the client and its push companion. The client
// listens on a local socket of its own (per process, in a private folder,
// under an unguessable name); the companion is started without a shell, learns a one-time key
// on its standard input and must show it first when it connects. Messages
// of anyone else are dropped. Callbacks come on the library's own thread.
namespace IPC {

enum IPC_MODULE_E { IPC_MODULE_PUSH = 0 };

using MsgCallback = void (*)(void* user, const char* msg, int len);
using TimeoutCallback = void (*)(void* user, int index);

// Starts listening under a fresh name that begins with the program name, in a
// folder only this user can open. The socket file goes at IPC_Uninit and when
// the process ends by exit(), its quick end or a signal that ends it.
void IPC_Init(IPC_MODULE_E module, std::string programName, int reserved);
// Ends the companion and removes the socket; a later start listens afresh.
void IPC_Uninit();
// Null callbacks stop the delivery; once these return, no earlier callback still runs.
void IPC_SetMsgCallback(MsgCallback callback, void* user);
void IPC_SetTimeoutCallback(TimeoutCallback callback, void* user);
// Starts the program (".exe" dropped, looked up beside this program) and hands
// it the request once it has connected. A companion still running is ended
// first, without a time-out report; the new one's exit or disconnection is
// reported as time-out index 0, and so is a start without a local server.
void IPC_StartProcess(std::string exe, std::string request, int reserved);
// Splits a received message; module keeps its value when the message names none.
void IPC_ParseSendMsg(const char* msg, int& module, std::string& type, std::string& content);
// Builds a message to send; empty when the type is empty.
void IPC_GetSendMsg(std::string& out, int module, const char* type, const char* content);
// Delivers a built message to the companion; dropped when none is connected.
void IPC_SendMsg(const char* msg, int module);

// The local server's name (empty while it does not listen: it found no place), and
// the running companion's process id or 0.
QString IPC_ServerName();
qint64 IPC_CompanionPid();

} // namespace IPC
