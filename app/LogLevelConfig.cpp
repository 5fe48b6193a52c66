/*
 * Reads the three log levels by name from a JSON file with cereal, starting from the struct's
 * defaults.
 */
#include "LogLevelConfig.h"

#include <fstream>

#include <cereal/archives/json.hpp>

LogLevelConfig LogLevelConfig::Read(const QString& path)
{
    LogLevelConfig config;
    std::ifstream in(path.toStdString());
    // A missing or unopenable file gives the defaults 0, 0 and 2.
    if (!in)
        return config;
    try {
        cereal::JSONInputArchive archive(in);
        archive(cereal::make_nvp("PlayerLevel", config.PlayerLevel));
        archive(cereal::make_nvp("TcpBufferLevel", config.TcpBufferLevel));
        archive(cereal::make_nvp("VmsClientLevel", config.VmsClientLevel));
    } catch (...) {
        // A damaged file keeps the defaults for whatever was not read.
    }
    return config;
}
