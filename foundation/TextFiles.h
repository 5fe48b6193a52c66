#pragma once

#include <string>

// Whole-file reads and writes of byte strings; paths in the local 8-bit encoding.

// False when the file cannot be opened or read; text then stays as it was.
bool ReadFileToString(const std::string& path, std::string& text);
// Replaces the file's content; false when it cannot be written, and the old
// content then stays untouched.
bool WriteStringToFile(const std::string& path, const std::string& text);
