/*
 * Checks the local JSON configuration as its singleton sees it: defaults when the file is missing,
 * damaged files set aside and replaced on the next save, a stored host address overriding the
 * built-in one, values surviving into a fresh process, and the language word. The fixture deletes
 * the whole target app folder and reloads the singleton before and after each test, so every test
 * starts from a missing file and leaves none behind. writeConfigFile() puts raw bytes at the
 * config path, and a test must call Reload() afterwards for the singleton to see them.
 */
#include "provider/logbase/AppPaths.h"
#include "provider/sharedata/HostUrl.h"
#include "provider/sharedata/Language.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class LocalConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(Base::GetTargetAppPath()).removeRecursively();
        // Reloading after the removal drops values cached from an earlier test.
        config().Reload();
    }
    void TearDown() override
    {
        QDir(Base::GetTargetAppPath()).removeRecursively();
        config().Reload();
    }

    static VnLocalConfig& config() { return Base::CSingleton<VnLocalConfig>::Instance(); }

    static void writeConfigFile(const QByteArray& bytes)
    {
        // The folder has to be created again because SetUp deleted it.
        QDir().mkpath(Base::GetTargetAppPath());
        QFile file(VnLocalConfig::FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

} // namespace

TEST_F(LocalConfig, MissingFileGivesDefaults)
{
    EXPECT_TRUE(config().IsOnlinePlatForm());
    EXPECT_EQ(config().GetLogSaveDays(), 7);
    EXPECT_EQ(config().GetLoginType(), 0);
    EXPECT_EQ(QString::fromStdString(config().GetRecordPath()),
              QDir(Base::GetHomePath()).filePath(QStringLiteral("vornVms/record")));
    // The built-in addresses end in a slash.
    EXPECT_EQ(vn::GetHostUrl(vn::HOST_DEVICE_PLATFORM), QStringLiteral("https://127.0.0.1:18443/api/"));
    EXPECT_EQ(vn::GetHostUrl(vn::HOST_GATEWAY), QStringLiteral("https://127.0.0.1:18443/gw/"));
}

TEST_F(LocalConfig, CorruptFileGivesDefaultsAndIsKeptAside)
{
    // Two damaged files are tried, a truncated object and a top-level array; both fall back to the
    // default 7.
    for (const QByteArray& damaged : {QByteArray("{\"logSaveDays\": 3,"), QByteArray("[1, 2]")}) {
        writeConfigFile(damaged);
        config().Reload();
        EXPECT_EQ(config().GetLogSaveDays(), 7) << damaged.constData();

        const QStringList aside =
            QDir(Base::GetTargetAppPath()).entryList({QStringLiteral("local_config.json.corrupt-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << damaged.constData();
        QFile kept(QDir(Base::GetTargetAppPath()).filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);
        kept.remove();

        // The next save writes a fresh file and leaves nothing of the damaged one behind.
        ASSERT_TRUE(config().SaveJsonFile());
        config().Reload();
        EXPECT_EQ(config().GetLogSaveDays(), 7);
    }
}

TEST_F(LocalConfig, HostUrlSettingOverridesTheBuiltInAddress)
{
    // The hostUrls entry changes only the device platform address; the gateway keeps its built-in
    // one.
    writeConfigFile(R"({"hostUrls": {"1": "https://127.0.0.1:4000/api"}})");
    config().Reload();
    // A trailing slash is added: ".../api" becomes ".../api/".
    EXPECT_EQ(vn::GetHostUrl(vn::HOST_DEVICE_PLATFORM), QStringLiteral("https://127.0.0.1:4000/api/"));
    EXPECT_EQ(vn::GetHostUrl(vn::HOST_GATEWAY), vn::DefaultHostUrl(vn::HOST_GATEWAY));
}

// Saves in this process and reads the file back in a fresh one.
TEST_F(LocalConfig, RoundTripThroughANewProcessKeepsNonAsciiPaths)
{
    // The path mixes Chinese characters and a space, so it tests the encoding through the file.
    const std::string recordPath = QDir(Base::GetHomePath()).filePath(QStringLiteral("录像 文件/视频")).toStdString();
    config().SetRecordPath(recordPath);
    config().SetLoginType(2);
    ASSERT_TRUE(config().SaveJsonFile());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child uses the parent's home, so it reads the file the parent saved.
    env.insert(QStringLiteral("VORNVMS_TEST_SHARED_HOME"), Base::GetHomePath());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LocalConfigChild.DISABLED_PrintsSavedValues"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // The whole line, newline included, is matched, so a truncated or mis-encoded path fails.
    EXPECT_TRUE(out.contains(QStringLiteral("recordPath=") + QString::fromStdString(recordPath) + QLatin1Char('\n')))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("loginType=2\n"))) << out.toStdString();
}

// Runs only as the child of the round-trip test, which names it explicitly.
TEST(LocalConfigChild, DISABLED_PrintsSavedValues)
{
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    // A freshly started process loads these values from the saved file.
    std::printf("recordPath=%s\nloginType=%d\n", config.GetRecordPath().c_str(), config.GetLoginType());
}

TEST_F(LocalConfig, LanguageIsChineseUntilSetAndTheWordReachesTheFile)
{
    // With no file the language is "chinese".
    EXPECT_STREQ(vn::GetLanguage(), "chinese");
    const char* before = vn::GetLanguage();

    vn::SetLanguage("english");
    EXPECT_STREQ(vn::GetLanguage(), "english");
    // A pointer returned earlier still reads "chinese" after the change.
    EXPECT_STREQ(before, "chinese") << "a word handed out earlier stays valid";
    config().Reload();
    // After a reload from disk it is still "english", so SetLanguage stored the word.
    EXPECT_STREQ(vn::GetLanguage(), "english") << "stored for the next start";
}
