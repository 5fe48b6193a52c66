/*
 * Tests small foundation helpers: the data, thumbnail, log and database folders, whole-file reads
 * and writes, machine identity and process lookup, file versions, wide and UTF-8 conversion, and
 * the sound manager's defaults. TempHome gives each folder test a private home, so folders are
 * made there instead of in the user's home.
 */
#include "foundation/AppFolders.h"
#include "foundation/ClientVersion.h"
#include "foundation/FileVersion.h"
#include "foundation/SoundManager.h"
#include "foundation/StringConversions.h"
#include "foundation/TextFiles.h"
#include "platform/MachineFacts.h"
#include "provider/logbase/AppPaths.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

TEST(AppFolders, ThumbnailFolderIsMadeAndEndsWithSeparator)
{
    vntest::TempHome home;
    const QString data = QString::fromStdString(GetAppDataDir());
    // The data folder has no trailing separator, while the thumbnail folder below it ends with
    // one.
    EXPECT_FALSE(data.endsWith('/'));
    EXPECT_EQ(data, QDir::cleanPath(Base::GetTargetAppPath()));
    EXPECT_TRUE(QDir(data).exists());

    const QString thumbnails = QString::fromStdString(GetThumbnailDir());
    EXPECT_TRUE(thumbnails.endsWith("/thumbnail/"));
    EXPECT_TRUE(thumbnails.startsWith(data));
    EXPECT_TRUE(QDir(thumbnails).exists());
    EXPECT_EQ(QString::fromStdWString(GetAppDataDirW()), data);
}

TEST(AppFolders, AFolderRemovedAtTheEndOfTheTestsStillKeepsLateWritersOutOfTheUsersHome)
{
    vntest::TempHome home;
    // Even after the private home is removed, the app path still points inside it, so late writers
    // do not fall back to the real home.
    home.removeFolder();
    EXPECT_FALSE(QDir(home.path()).exists());
    EXPECT_TRUE(Base::GetTargetAppPath().startsWith(home.path())) << qPrintable(Base::GetTargetAppPath());
}

// Libraries under the client keep their own per-user files (Qt's settings and caches, the web
// engine's certificate store): those land in the private home too, and come back after it.
TEST(AppFolders, PerUserFoldersOfEveryLibraryLieInThePrivateHome)
{
    const QString outerHome = QDir::homePath();
    // The cache variable is set to a bad folder before TempHome and checked after it. This shows
    // the private home overrides the variable while it lives and puts it back afterwards.
    qputenv("XDG_CACHE_HOME", "/nonexistent/cache");
    {
        vntest::TempHome home;
        const QString root = QDir(home.path()).canonicalPath();
        // Canonical paths are compared because the temporary home may be reached through a
        // symbolic link. The check below accepts either spelling.
        EXPECT_EQ(QDir(QDir::homePath()).canonicalPath(), root);
        for (const auto location : { QStandardPaths::GenericConfigLocation, QStandardPaths::GenericCacheLocation,
                 QStandardPaths::GenericDataLocation }) {
            const QString folder = QStandardPaths::writableLocation(location);
            EXPECT_TRUE(folder.startsWith(home.path()) || folder.startsWith(root)) << qPrintable(folder);
        }
    }
    EXPECT_EQ(QDir::homePath(), outerHome);
    EXPECT_EQ(qgetenv("XDG_CACHE_HOME"), QByteArray("/nonexistent/cache"));
    qunsetenv("XDG_CACHE_HOME");
}

TEST(AppFolders, ModuleDirHoldsTheRunningProgram)
{
    const QString dir = QString::fromStdString(GetModuleDir());
    EXPECT_EQ(dir, QCoreApplication::applicationDirPath());
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(QString::fromStdString(GetModuleFileNameOnly()), name);
    EXPECT_EQ(QString::fromStdWString(GetModuleFileNameOnlyW()), name);
}

TEST(AppFolders, LogAndDatabaseFoldersAreMadeInsideTheDataFolder)
{
    vntest::TempHome home;
    const QString data = QString::fromStdString(GetAppDataDir());
    // Each entry pairs a folder getter with the ending its path must have under the data folder.
    const std::pair<std::string (*)(), const char*> folders[] = { { GetLogDir, "/log/" }, { GetDbDir, "/db/" } };
    for (const auto& [folderOf, ending] : folders) {
        const QString folder = QString::fromStdString(folderOf());
        EXPECT_EQ(folder, data + ending);
        EXPECT_TRUE(QDir(folder).exists()) << ending;
    }
}

TEST(TextFiles, WholeFileRoundTripsAndFailuresChangeNothing)
{
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath(QStringLiteral("notes.txt"))).toStdString();
    // The explicit length of 21 keeps the NUL and the bytes after it in the content, instead of
    // ending the string there.
    const std::string content("line 1\r\nline 2\0binary\xff", 21);
    ASSERT_TRUE(WriteStringToFile(path, content));
    std::string read = "old";
    ASSERT_TRUE(ReadFileToString(path, read));
    EXPECT_EQ(read, content);
    ASSERT_TRUE(WriteStringToFile(path, "short"));
    ASSERT_TRUE(ReadFileToString(path, read));
    EXPECT_EQ(read, "short") << "a write replaces the whole content";

    // A failed read leaves the output as it was.
    std::string untouched = "kept";
    EXPECT_FALSE(ReadFileToString(path + ".missing", untouched));
    EXPECT_EQ(untouched, "kept");
    EXPECT_FALSE(ReadFileToString(QFile::encodeName(dir.path()).toStdString(), untouched)) << "a folder";
    // Writing does not create missing parent folders.
    EXPECT_FALSE(WriteStringToFile(QFile::encodeName(dir.filePath("no/such/dir/x.txt")).toStdString(), "x"));
}

TEST(MachineFacts, MachineIdPrefersWiredThenWirelessThenBluetooth)
{
    const AdapterFact wired { AdapterKind::Wired, "AA:BB:CC:00:11:22" };
    const AdapterFact wiredWithoutAddress { AdapterKind::Wired, "" };
    const AdapterFact wireless { AdapterKind::Wireless, "0A:0B:0C:0D:0E:0F" };
    const AdapterFact bluetooth { AdapterKind::Bluetooth, "11:22:33:44:55:66" };
    const AdapterFact virtualOne { AdapterKind::Other, "02:42:AC:11:00:02" };
    // The id takes the first adapter with an address, in wired, wireless, Bluetooth order, drops
    // the colons and lower-cases it: "AA:BB:CC:00:11:22" becomes "pc_aabbcc001122". A wired
    // adapter without an address is skipped, an Other adapter is not used, and with no usable
    // adapter the id is just "pc_".
    const std::pair<std::vector<AdapterFact>, std::string> cases[] = {
        { { virtualOne, bluetooth, wireless, wired }, "pc_aabbcc001122" },
        { { wiredWithoutAddress, bluetooth, wireless }, "pc_0a0b0c0d0e0f" },
        { { virtualOne, bluetooth }, "pc_112233445566" },
        { { virtualOne }, "pc_" },
        { {}, "pc_" },
    };
    for (const auto& [adapters, id] : cases)
        EXPECT_EQ(MachineIdFrom(adapters), id);
    // rfind from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(GetMachineId().rfind("pc_", 0), 0u);
}

TEST(MachineFacts, ProcessIsFoundByItsExactFileNameInAnyCase)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The running test program looks itself up. The match ignores case and an ".exe" ending, but a
    // name one character short does not match.
    EXPECT_TRUE(IsProcessRunning(self.toStdWString()));
    EXPECT_TRUE(IsProcessRunning(self.toUpper().toStdWString()));
    EXPECT_TRUE(IsProcessRunning((self + ".exe").toStdWString())) << "the Windows ending is dropped";
    EXPECT_FALSE(IsProcessRunning(self.left(self.size() - 1).toStdWString())) << "a prefix is not the name";
    EXPECT_FALSE(IsProcessRunning(L"no-such-program-here"));
    EXPECT_FALSE(IsProcessRunning(L""));
}

TEST(FileVersion, ThisProgramHasTheBuildVersionOthersHaveNone)
{
    EXPECT_EQ(GetFileVersionString(QCoreApplication::applicationFilePath().toStdString()),
        std::string(vn::kClientVersion) + ".0");
    QTemporaryFile other;
    ASSERT_TRUE(other.open());
    EXPECT_EQ(GetFileVersionString(other.fileName().toStdString()), "0.0.0.0");
    EXPECT_EQ(GetFileVersionString("/no/such/file"), "0.0.0.0");
}

TEST(StringConversions, RoundTripAndInvalidInput)
{
    const std::wstring wide = L"Kamera \u00e9\u4e2d\U0001F600";
    const std::string utf8 = "Kamera \xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80";
    EXPECT_EQ(WideToUtf8(wide), utf8);
    EXPECT_EQ(Utf8ToWide(utf8), wide);
    EXPECT_EQ(WideToUtf8(L""), "");

    // Invalid input gives an empty result, not a partial one. This covers a lone surrogate, a
    // value past the last code point, and malformed UTF-8, where in "a\x80" even the valid "a" is
    // dropped.
    EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0xD800))), "") << "unpaired surrogate";
    EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0x110000))), "");
    const char* invalidUtf8[] = { "\xff", "\xc3", "\xe4\xb8", "\xc0\xaf", "\xed\xa0\x80", "a\x80" };
    for (const char* text : invalidUtf8)
        EXPECT_EQ(Utf8ToWide(text), L"") << text;
}

TEST(SoundManager, NewManagerHasNothingToPlay)
{
    SoundManager sound;
    // Play and stop with no file set change nothing visible, and the manager does not report
    // itself finished.
    sound.play();
    sound.stop();
    EXPECT_FALSE(sound.isFinished());
    EXPECT_EQ(sound.soundFile(), "");
}

TEST(SoundManager, EmptyNameKeepsTheSoundAndAnotherReplacesIt)
{
    SoundManager sound;
    sound.setSoundFile("/sounds/alert.wav");
    EXPECT_EQ(sound.soundFile(), "/sounds/alert.wav");
    // An empty name is ignored, so the previous sound stays.
    sound.setSoundFile("");
    EXPECT_EQ(sound.soundFile(), "/sounds/alert.wav");
    sound.play();
    sound.setSoundFile("/sounds/bell.wav");
    EXPECT_EQ(sound.soundFile(), "/sounds/bell.wav");
}
