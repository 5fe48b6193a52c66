/*
 * Thin entry points that forward the library's C-style calls to the one IpcHost instance, turning
 * std::string and char pointers into Qt types. The envelope calls only wrap ParseEnvelope and
 * BuildEnvelope, and the module and reserved arguments are not used.
 */
#include "IpcLibrary.h"

#include "IpcEnvelope.h"
#include "IpcHost.h"

#include "provider/logbase/AppPaths.h"

#include <QDir>

namespace IPC {

void IPC_Init(IPC_MODULE_E, std::string programName, int)
{
    IpcHost::instance().listen(QString::fromStdString(programName));
}

void IPC_Uninit()
{
    IpcHost::instance().close();
}

void IPC_SetMsgCallback(MsgCallback callback, void* user)
{
    IpcHost::instance().setMsgCallback(callback, user);
}

void IPC_SetTimeoutCallback(TimeoutCallback callback, void* user)
{
    IpcHost::instance().setTimeoutCallback(callback, user);
}

void IPC_StartProcess(std::string exe, std::string request, int)
{
    QString name = QString::fromStdString(exe);
    // Example: "sub/Push.EXE" loses its suffix regardless of case and becomes "sub/Push", and
    // dirName keeps only "Push", so the program run is "<app dir>/Push".
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    // Only a program beside ours: the name never reaches a shell or the search path.
    const QString program = QDir(Base::GetAppDir()).filePath(QDir(name).dirName());
    IpcHost::instance().start(program, QByteArray::fromStdString(request));
}

void IPC_ParseSendMsg(const char* msg, int& module, std::string& type, std::string& content)
{
    QString parsedType;
    QString parsedContent;
    // A null message, or one the envelope parser refuses, leaves all three outputs as they were.
    if (!msg || !ParseEnvelope(QByteArray(msg), &module, &parsedType, &parsedContent))
        return;
    type = parsedType.toStdString();
    content = parsedContent.toStdString();
}

void IPC_GetSendMsg(std::string& out, int module, const char* type, const char* content)
{
    out.clear();
    // The output is already cleared, so a null or empty type yields an empty message; a null
    // content counts as empty.
    if (!type || !*type)
        return;
    out = BuildEnvelope(module, QString::fromUtf8(type), QString::fromUtf8(content ? content : "")).toStdString();
}

void IPC_SendMsg(const char* msg, int)
{
    if (msg && *msg)
        IpcHost::instance().send(QByteArray(msg));
}

QString IPC_ServerName()
{
    return IpcHost::instance().serverName();
}

qint64 IPC_CompanionPid()
{
    return IpcHost::instance().companionPid();
}

} // namespace IPC
