#pragma once

#include <QString>

// "yyyy-MM-dd  hh:mm:ss  version: <version>" from the compiler's date
// ("Nov 22 2022", or "Nov  2 2022") and time ("07:23:35") texts.
QString BuildBanner(const char* compilerDate, const char* compilerTime, const QString& version);
