#include "foundation/AppFolders.h"
#include "foundation/ClientVersion.h"
#include "foundation/FileVersion.h"
#include "foundation/SoundManager.h"
#include "foundation/StringConversions.h"
#include "provider/logbase/AppPaths.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <gtest/gtest.h>

TEST(AppFolders, ThumbnailFolderIsMadeAndEndsWithSeparator)
{
    vntest::TempHome home;
    const QString data = QString::fromStdString(GetAppDataDir());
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
    home.removeFolder();
    EXPECT_FALSE(QDir(home.path()).exists());
    EXPECT_TRUE(Base::GetTargetAppPath().startsWith(home.path())) << qPrintable(Base::GetTargetAppPath());
}

// Libraries under the client keep their own per-user files (Qt's settings and caches, the web
// engine's certificate store): those land in the private home too, and come back after it.
TEST(AppFolders, PerUserFoldersOfEveryLibraryLieInThePrivateHome)
{
    const QString outerHome = QDir::homePath();
    qputenv("XDG_CACHE_HOME", "/nonexistent/cache");
    {
        vntest::TempHome home;
        const QString root = QDir(home.path()).canonicalPath();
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

    EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0xD800))), "") << "unpaired surrogate";
    EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0x110000))), "");
    const char* invalidUtf8[] = { "\xff", "\xc3", "\xe4\xb8", "\xc0\xaf", "\xed\xa0\x80", "a\x80" };
    for (const char* text : invalidUtf8)
        EXPECT_EQ(Utf8ToWide(text), L"") << text;
}

TEST(SoundManager, NewManagerHasNothingToPlay)
{
    SoundManager sound;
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
    sound.setSoundFile("");
    EXPECT_EQ(sound.soundFile(), "/sounds/alert.wav");
    sound.play();
    sound.setSoundFile("/sounds/bell.wav");
    EXPECT_EQ(sound.soundFile(), "/sounds/bell.wav");
}
