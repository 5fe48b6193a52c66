#pragma once

#include <QString>

// Log levels read from config/log_config.json beside the executable.
struct LogLevelConfig {
    int PlayerLevel = 0;
    int TcpBufferLevel = 0;
    int VmsClientLevel = 2;

    // Reads the three members in this order; the first failure stops the
    // reading, and what was read before it stays.
    static LogLevelConfig Read(const QString& path);
};
