#pragma once

#include <QString>

// Folders of the client. All of them answer before QCoreApplication exists.
namespace Base {

// The user's home folder, or $VORNVMS_HOME when set (tests never touch the real one).
QString GetHomePath();

// The per-user data folder "OravinNew"; whatever the program writes goes below it.
QString GetTargetAppPath();

// The data folder's "log" folder.
QString GetLogPath();

// The running executable.
QString GetAppFilePath();

// The folder that holds the executable (read-only files shipped with it).
QString GetAppDir();

// The running program's file name without its ending.
QString GetTargetSuffixName();

// Creates the folder and its parents; true when it exists afterwards.
bool CreateFileFloder(const QString& path);

} // namespace Base
