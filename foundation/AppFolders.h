#pragma once

#include <string>

// Folders of the program and of its per-user data, without trailing separator unless stated.

// Folder of the running executable.
std::string GetModuleDir();
// File name of the running executable, without its folder.
std::string GetModuleFileNameOnly();
std::wstring GetModuleFileNameOnlyW();
// The per-user data folder, created when missing.
std::string GetAppDataDir();
std::wstring GetAppDataDirW();
// The data folder's "thumbnail" folder, created when missing, with a trailing "/".
std::string GetThumbnailDir();
// The data folder's "log" and "db" folders, likewise.
std::string GetLogDir();
std::string GetDbDir();
