/*
 * Gives LogLevelConfig::Read one file per case and compares the three levels it returns. The cases
 * show that the defaults are 0, 0 and 2. Members are read as PlayerLevel, TcpBufferLevel, then
 * VmsClientLevel, whatever their order in the file. The first missing or non-integer member stops
 * reading: earlier values are kept and the rest keep their defaults. Malformed JSON, a non-object
 * top level, an empty file or no file give all defaults.
 */
#include "app/LogLevelConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* content; // nullptr: no file at all
    int player;
    int tcp;
    int client;
};

} // namespace

TEST(LogLevelConfig, FileCasesGiveTheseLevels)
{
    const Case cases[] = {
        {"complete", R"({"PlayerLevel": 1, "TcpBufferLevel": 3, "VmsClientLevel": 0})", 1, 3, 0},
        {"level 4", R"({"PlayerLevel": 0, "TcpBufferLevel": 0, "VmsClientLevel": 4})", 0, 0, 4},
        {"reordered", R"({"VmsClientLevel": 5, "PlayerLevel": 2, "TcpBufferLevel": 1})", 2, 1, 5},
        {"first member missing stops reading", R"({"VmsClientLevel": 4})", 0, 0, 2},
        {"second member missing keeps the first", R"({"PlayerLevel": 6, "VmsClientLevel": 4})", 6, 0, 2},
        {"value not an integer", R"({"PlayerLevel": 1, "TcpBufferLevel": "x", "VmsClientLevel": 4})", 1, 0, 2},
        {"malformed JSON", R"({"PlayerLevel": 1, "VmsClientLevel": )", 0, 0, 2},
        {"top level not an object", R"([1, 2, 3])", 0, 0, 2},
        {"empty file", "", 0, 0, 2},
        {"no file", nullptr, 0, 0, 2},
    };
    for (const Case& c : cases) {
        // A fresh folder per case, so no case finds the file of the case before it.
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("log_config.json"));
        if (c.content) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        const LogLevelConfig config = LogLevelConfig::Read(path);
        EXPECT_EQ(config.PlayerLevel, c.player) << c.name;
        EXPECT_EQ(config.TcpBufferLevel, c.tcp) << c.name;
        EXPECT_EQ(config.VmsClientLevel, c.client) << c.name;
    }
}
