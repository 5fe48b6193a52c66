// A page's download request against the demo cloud: where the file goes, what
// the user is told and sees while it comes, and that a failure or a cancel
// never costs the user a file.
#include "MainWindowFixture.h"

#include "mainwindow/PageDownloadDialog.h"
#include "provider/jsbridge/VnJsBridge.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/cloud/DemoCloudTest.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TipWatcher.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

using vntest::TipWatcher;

// Each test gets a window whose save dialog is replaced by a lambda. It records every proposed
// path and answers with chosenPath; an empty chosenPath acts as a cancelled choice.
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
    void TearDown() override
    {
        // The window goes first, then the one-second stall limit set by the failure test is
        // cleared so it does not reach later tests.
        window.reset();
        config().SetValue(QStringLiteral("downloadLowSpeedSeconds"), QJsonValue());
        MainWindowFixtureOn::TearDown();
    }

    static VnLocalConfig& config() { return Base::CSingleton<VnLocalConfig>::Instance(); }
    // Addresses of files on the demo cloud. The scheme is https, which the refusal test swaps for
    // http.
    static QString file(const QString& name) { return cloud().root() + QStringLiteral("files/") + name; }

    // Null when no transfer is running; download() waits for this to become null.
    PageDownloadDialog* progressDialog() const { return window->findChild<PageDownloadDialog*>(); }

    // Runs the request as a page makes it, to the end of the transfer; the
    // texts of the tips it showed. `meanwhile` runs while the transfer does.
    QStringList download(
        const QString& url, const QString& fileName, const std::function<void(PageDownloadDialog*)>& meanwhile = {})
    {
        // Collects the texts of the tips shown while it lives, so the returned list covers only
        // this request.
        TipWatcher tips;
        emit Base::CSingleton<VnJsBridge>::Instance().signalDownLoadFile(url, fileName);
        // Polls until the progress dialog is gone, for up to 60 s, and calls meanwhile on each
        // poll while it exists. qWaitFor checks before waiting, so a request that never opens the
        // dialog returns at once.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                PageDownloadDialog* dialog = progressDialog();
                if (dialog && meanwhile)
                    meanwhile(dialog);
                return !dialog;
            },
            60000))
            << "the transfer ends";
        return tips.texts;
    }

    // Returns void because gtest's ASSERT may only return from a void function.
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(bytes);
    }

    // A file that cannot be opened reads as empty, so a missing file fails the size checks.
    static QByteArray contentOf(const QString& path)
    {
        QFile read(path);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }

    std::unique_ptr<VornVmsClient> window;
    QTemporaryDir folder;
    // An empty path makes the chooser report a cancelled choice.
    QString chosenPath;
    QStringList proposals;
};

} // namespace

// With no name given, the proposal takes the address's last part. A given name replaces it, and
// the file lands at the chosen path.
TEST_F(DownloadTest, TheFileLandsWhereTheUserChoseIt)
{
    chosenPath = folder.filePath(QStringLiteral("报表.bin"));
    EXPECT_EQ(download(file(QStringLiteral("small.bin")), QString()), QStringList { QStringLiteral("下载成功！") });
    ASSERT_EQ(proposals.size(), 1);
    EXPECT_EQ(QFileInfo(proposals.first()).fileName(), QStringLiteral("small.bin")) << "the last part of the address";
    // small.bin on the demo cloud is 100 KiB.
    EXPECT_EQ(contentOf(chosenPath).size(), 100 * 1024);

    proposals.clear();
    download(file(QStringLiteral("small.bin")), QStringLiteral("月报.bin"));
    ASSERT_EQ(proposals.size(), 1);
    EXPECT_EQ(QFileInfo(proposals.first()).fileName(), QStringLiteral("月报.bin"));
}

// The page names the file, never the folder: the dialog opens in the user's
// download folder with a bare, cleaned name, and the file lands where the user says.
TEST_F(DownloadTest, AProposedNameKeepsOnlyItsLastPartAndTheDialogOpensInTheDownloadFolder)
{
    // The proposal is expected inside ~/Downloads, so the folder is created first.
    const QString downloads = QDir::home().filePath(QStringLiteral("Downloads"));
    ASSERT_TRUE(QDir().mkpath(downloads));
    // Longer than a name may be (300 bytes, 365 bytes): cut in the stem to 120 bytes at most.
    const std::string longLatin = std::string(296, 'x') + ".pdf";
    const std::string cutLatin = std::string(116, 'x') + ".pdf";
    // "报表" is six UTF-8 bytes, so 60 copies plus ".xlsx" come to 365 bytes. Nineteen copies plus
    // ".xlsx" come to 119 bytes, while twenty would be 125, over 120.
    const std::string longChinese = QString(QStringLiteral("报表")).repeated(60).toStdString() + ".xlsx";
    const std::string cutChinese = QString(QStringLiteral("报表")).repeated(19).toStdString() + ".xlsx";
    const struct {
        const char* proposed;
        const char* offered;
    } cases[] = {
        { "../../x.txt", "x.txt" },
        { "..\\..\\x.txt", "x.txt" },
        { "/home/someone/.config/autostart/x.desktop", "x.desktop" },
        { "a b;c.txt", "a_b_c.txt" },
        { "dir/..", "__" },
        { "sub/", "small.bin" },
        { longLatin.c_str(), cutLatin.c_str() },
        { longChinese.c_str(), cutChinese.c_str() },
    };
    // Only the last path part is kept, with either slash. Spaces and semicolons become
    // underscores, "dir/.." becomes "__", and an empty last part falls back to the address's file
    // name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed);
        proposals.clear();
        chosenPath.clear();
        download(file(QStringLiteral("small.bin")), QString::fromUtf8(c.proposed));
        ASSERT_EQ(proposals.size(), 1);
        EXPECT_EQ(
            proposals.first().toStdString(), QDir(downloads).filePath(QString::fromUtf8(c.offered)).toStdString());
    }

    // The user keeps the offered name in a folder of their own.
    QDir().mkpath(folder.filePath(QStringLiteral("a/b")));
    // This chooser keeps the offered name but puts it under a/b.
    window->setSavePathChooser([this](const QString& proposed) {
        return folder.filePath(QStringLiteral("a/b/") + QFileInfo(proposed).fileName());
    });
    EXPECT_EQ(download(file(QStringLiteral("small.bin")), QStringLiteral("../../x.txt")),
        QStringList { QStringLiteral("下载成功！") });
    EXPECT_EQ(contentOf(folder.filePath(QStringLiteral("a/b/x.txt"))).size(), 100 * 1024);
    // The "../../" in the page's name never reaches the disk.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("x.txt"))));
}

// Larger than a reply may be in memory and slower than a reply may take: the
// file still comes, and the dialog shows it coming.
TEST_F(DownloadTest, ALargeFileSentSlowlyArrivesWhileTheDialogShowsItsProgress)
{
    // A 20 MiB file sent slowly, larger than one in-memory reply and slower than one reply may
    // take.
    chosenPath = folder.filePath(QStringLiteral("large.bin"));
    QSet<int> shown;
    QStringList amounts;
    const QStringList tips
        = download(file(QStringLiteral("slow/20?seconds=8")), QString(), [&](PageDownloadDialog* dialog) {
              if (!dialog->isVisible())
                  return;
              // The QSet keeps each distinct bar value once, so the count below measures how far
              // the bar moved.
              shown << dialog->findChild<QProgressBar*>(QStringLiteral("pBar_Download"))->value();
              amounts << dialog->findChild<QLabel*>(QStringLiteral("lab_Amount"))->text();
          });
    EXPECT_EQ(tips, QStringList { QStringLiteral("下载成功！") });
    const QByteArray bytes = contentOf(chosenPath);
    ASSERT_EQ(bytes.size(), 20 * 1024 * 1024);
    // Each 64 KiB block holds 'a' plus the block's index mod 26. Offset 65536 is block 1, so 'b'.
    // The last byte is in block 319, and 319 mod 26 is 7, so 'h'.
    for (const int offset : { 0, 64 * 1024, 20 * 1024 * 1024 - 1 })
        EXPECT_EQ(bytes.at(offset), char('a' + (offset / (64 * 1024)) % 26)) << offset;
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int value) { return value > 0 && value < 100; }), 2)
        << "the bar moves while the bytes come";
    // At least one amount reads as partial, such as "5.3 MB / 20.0 MB", and not as the finished
    // "20.0 MB / 20.0 MB".
    EXPECT_TRUE(std::any_of(amounts.begin(), amounts.end(), [](const QString& amount) {
        return amount.endsWith(QStringLiteral(" MB / 20.0 MB")) && !amount.startsWith(QStringLiteral("20.0 "));
    })) << amounts.join(QLatin1Char(';')).toStdString();
    // Only the finished file is in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList { QStringLiteral("large.bin") });
}

TEST_F(DownloadTest, AFailedDownloadSaysWhyAndKeepsTheFileTheUserPicked)
{
    // The stall limit is one second, so the reply that holds for 15 s is stopped well before it
    // ends.
    config().SetValue(QStringLiteral("downloadLowSpeedSeconds"), 1);
    chosenPath = folder.filePath(QStringLiteral("keep.bin"));
    // These bytes must survive every failure below.
    writeFile(chosenPath, "the user's own bytes");
    const struct {
        const char* what;
        const char* name;
        // Largest file the process may write, 0 for no limit.
        rlim_t fileLimit;
        const char* told;
    } cases[] = {
        { "an error page", "missing.bin", 0, "下载失败：服务器上没有这个文件。" },
        { "nothing at all", "slow/0", 0, "下载失败：服务器没有发送任何数据。" },
        { "a reply that stops after its first bytes", "stall/256?holdMs=15000", 0,
            "下载失败：长时间没有收到数据，传输已停止。" },
        { "a reply that ends before its length", "stall/256?holdMs=0", 0, "下载失败：传输中断，文件没有完整收到。" },
        { "a disk that takes no more", "small.bin", 16 * 1024, "下载失败：文件超出系统允许的大小" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The size limit is set only for the disk case. Its 16 KiB is below small.bin's 100 KiB,
        // and it is released before the checks.
        std::unique_ptr<vntest::FileSizeLimit> limit;
        if (c.fileLimit > 0)
            limit = std::make_unique<vntest::FileSizeLimit>(c.fileLimit);
        const QStringList tips = download(file(QString::fromLatin1(c.name)), QString());
        limit.reset();
        EXPECT_EQ(tips.join(QLatin1Char(';')).toStdString(), c.told);
        EXPECT_EQ(contentOf(chosenPath).toStdString(), "the user's own bytes");
        // Hidden files are listed too, so nothing partial from a failed transfer may be left
        // beside the user's file.
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("keep.bin") });
    }
}

// A page may ask again while its first file still comes: the user is told
// which file to fetch later, and the first one lands.
TEST_F(DownloadTest, ASecondDownloadWhileOneRunsIsTold)
{
    // The first transfer is 1 MiB over a few seconds, long enough to ask again while it runs.
    chosenPath = folder.filePath(QStringLiteral("first.bin"));
    bool asked = false;
    const QStringList tips
        = download(file(QStringLiteral("slow/1?seconds=3")), QString(), [&](PageDownloadDialog* dialog) {
              // The second request is sent once, and only while the dialog is visible.
              if (asked || !dialog->isVisible())
                  return;
              asked = true;
              emit Base::CSingleton<VnJsBridge>::Instance().signalDownLoadFile(
                  file(QStringLiteral("small.bin")), QStringLiteral("second.bin"));
          });
    EXPECT_TRUE(asked);
    EXPECT_EQ(tips,
        (QStringList { QStringLiteral("已有文件正在下载，请在其完成后再下载“second.bin”。"), QStringLiteral("下载成功！") }));
    // The second request is refused before its save dialog opens.
    EXPECT_EQ(proposals.size(), 1) << "no save dialog for the second";
    EXPECT_EQ(contentOf(chosenPath).size(), 1024 * 1024);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList { QStringLiteral("first.bin") });
}

// The user is never held by a transfer: cancel ends it at once, says nothing
// more, and leaves the earlier file as it was.
TEST_F(DownloadTest, CancelEndsTheTransferAndKeepsTheEarlierFile)
{
    chosenPath = folder.filePath(QStringLiteral("keep.bin"));
    writeFile(chosenPath, "the user's own bytes");
    // Cancel is pressed once the bar has moved, so bytes have already come.
    bool pressed = false;
    const QStringList tips
        = download(file(QStringLiteral("slow/20?seconds=30")), QString(), [&](PageDownloadDialog* dialog) {
              auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("pBar_Download"));
              if (!pressed && bar->value() > 0) {
                  pressed = true;
                  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pBtn_Cancel")), Qt::LeftButton);
              }
          });
    EXPECT_TRUE(pressed);
    // A cancel shows no tip at all, neither success nor failure.
    EXPECT_TRUE(tips.isEmpty());
    EXPECT_EQ(contentOf(chosenPath), QByteArray("the user's own bytes"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("keep.bin") });
}

// An empty chosenPath is the user cancelling the save dialog. Nothing is fetched and no tip is
// shown.
TEST_F(DownloadTest, ACancelledChoiceDownloadsNothing)
{
    chosenPath.clear();
    EXPECT_TRUE(download(file(QStringLiteral("small.bin")), QString()).isEmpty()) << "no tip";
    EXPECT_EQ(proposals.size(), 1);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// A plain http address, a local file and a host off the demo cloud are each refused with the bare
// failure tip, before the save dialog is asked.
TEST_F(DownloadTest, AnAddressOffThePlatformIsRefusedBeforeAnythingIsAsked)
{
    chosenPath = folder.filePath(QStringLiteral("x.bin"));
    // The same file over http instead of https.
    const QString plain = file(QStringLiteral("small.bin")).replace(QStringLiteral("https:"), QStringLiteral("http:"));
    for (const QString& url :
        { plain, QStringLiteral("file:///etc/hostname"), QStringLiteral("https://example.invalid/x.bin") }) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(download(url, QStringLiteral("x.bin")), QStringList { QStringLiteral("下载失败！") });
    }
    EXPECT_TRUE(proposals.isEmpty());
    EXPECT_FALSE(QFile::exists(chosenPath));
}
