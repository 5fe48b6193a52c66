#pragma once

#include <string>

// Folders of the program and of its per-user data, without trailing separator unless stated.

// Folder of the running executable.
std::string GetModuleDir();
// The per-user data folder, created when missing.
std::string GetAppDataDir();
std::wstring GetAppDataDirW();
// The data folder's "thumbnail" folder, created when missing, with a trailing "/".
std::string GetThumbnailDir();
