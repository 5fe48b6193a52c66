#pragma once

#include <string>

// "a.b.c.d" version of a program file: the build's version for this program,
// "0.0.0.0" for any other file (no version resources on this platform).
std::string GetFileVersionString(const std::string& path);
