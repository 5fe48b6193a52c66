// A page's download request against the demo cloud: where the file goes, what
// the user is told, and that a failure never costs the user a file.
#include "MainWindowFixture.h"

#include "provider/jsbridge/VnJsBridge.h"
#include "tests/cloud/DemoCloudTest.h"
#include "tests/support/TipWatcher.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using vntest::TipWatcher;

class DownloadTest : public MainWindowFixtureOn<DemoCloudTest> {
protected:
    void SetUp() override
    {
        MainWindowFixtureOn::SetUp();
        window = makeWindow();
        window->setSavePathChooser([this](const QString& proposed) {
            proposals << proposed;
            return chosenPath;
        });
    }

    static QString file(const QString& name) { return cloud().root() + QStringLiteral("files/") + name; }

    // Runs the request as a page makes it; the texts of the tips it showed.
    QStringList download(const QString& url, const QString& fileName)
    {
        TipWatcher tips;
        emit Base::CSingleton<VnJsBridge>::Instance().signalDownLoadFile(url, fileName);
        return tips.texts;
    }

    static QByteArray contentOf(const QString& path)
    {
        QFile read(path);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }

    std::unique_ptr<VornVmsClient> window;
    QTemporaryDir folder;
    QString chosenPath;
    QStringList proposals;
};

} // namespace

TEST_F(DownloadTest, TheFileLandsWhereTheUserChoseIt)
{
    chosenPath = folder.filePath(QStringLiteral("报表.bin"));
    EXPECT_EQ(download(file(QStringLiteral("small.bin")), QString()), QStringList { QStringLiteral("下载成功！") });
    EXPECT_EQ(proposals, QStringList { QStringLiteral("small.bin") }) << "the last part of the address";
    EXPECT_EQ(contentOf(chosenPath).size(), 100 * 1024);

    proposals.clear();
    download(file(QStringLiteral("small.bin")), QStringLiteral("月报.bin"));
    EXPECT_EQ(proposals, QStringList { QStringLiteral("月报.bin") });
}

TEST_F(DownloadTest, AFailedDownloadKeepsTheFileTheUserPicked)
{
    chosenPath = folder.filePath(QStringLiteral("keep.bin"));
    QFile existing(chosenPath);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the user's own bytes");
    existing.close();

    EXPECT_EQ(download(file(QStringLiteral("missing.bin")), QString()), QStringList { QStringLiteral("下载失败！") });
    EXPECT_EQ(contentOf(chosenPath), QByteArray("the user's own bytes"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList { QStringLiteral("keep.bin") });
}

TEST_F(DownloadTest, ACancelledChoiceDownloadsNothing)
{
    chosenPath.clear();
    EXPECT_TRUE(download(file(QStringLiteral("small.bin")), QString()).isEmpty()) << "no tip";
    EXPECT_EQ(proposals.size(), 1);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DownloadTest, AnAddressOffThePlatformIsRefusedBeforeAnythingIsAsked)
{
    chosenPath = folder.filePath(QStringLiteral("x.bin"));
    const QString plain = file(QStringLiteral("small.bin")).replace(QStringLiteral("https:"), QStringLiteral("http:"));
    for (const QString& url :
        { plain, QStringLiteral("file:///etc/hostname"), QStringLiteral("https://example.invalid/x.bin") }) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(download(url, QStringLiteral("x.bin")), QStringList { QStringLiteral("下载失败！") });
    }
    EXPECT_TRUE(proposals.isEmpty());
    EXPECT_FALSE(QFile::exists(chosenPath));
}
