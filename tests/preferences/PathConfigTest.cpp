/*
 * Tests the storage-path page with its folder dialog, file manager and cloud query all replaced.
 * The fixture resets the local config, drains queued usage records, installs a recording file
 * manager before building the page, and gives the page a query that answers at once. Tests cover
 * choosing, refusing and reopening folders, creating the default folders, and the cloud query,
 * whose answer arrives as CSignalCtrlMsg::signal_changeAppName or a toast. TearDown destroys the
 * page before removing the file manager.
 */
#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "platform/RecordingFileManager.h"
#include "preferences/WgtPathConfig.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/support/LeaveWays.h"
#include "tests/support/LocalConfigReset.h"
#include "tests/support/TipWatcher.h"
#include "tests/support/UnwritablePath.h"
#include "tests/support/Wait.h"
#include "uikit/ZRToastDlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <memory>

namespace {

// This is the singleton the page writes its paths into and the tests read them back from.
VnLocalConfig& config()
{
    return Base::CSingleton<VnLocalConfig>::Instance();
}

// A cloud that approves the name `name`, but only once `release` is set.
WgtPathConfig::ContentQuery heldApproval(std::shared_ptr<std::atomic<bool>> release, const QString& name = QString())
{
    // The shared flag is captured by value, so it outlives the test scope while the query runs on
    // another thread. The query polls the flag every 5 ms.
    return [release, name] {
        while (!*release)
            QThread::msleep(5);
        WgtPathConfig::ContentInfo info;
        // Result 0 with check result 200 is the approved answer, which the toast table maps to the
        // success text.
        info.result = 0;
        info.checkResult = 200;
        info.contentEnable = name;
        return info;
    };
}

// Pops every queued usage record and returns their event ids in order. SetUp calls it to discard
// records left by earlier tests.
QStringList drainUsage()
{
    QStringList events;
    QMap<QString, QVariant> record;
    while (Base::CSingleton<VnDataCore>::Instance().PopContext(record))
        events << record.value(QStringLiteral("eventId")).toString();
    return events;
}

class PathConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vntest::resetLocalConfig();
        drainUsage();
        // The recording manager is installed before the page exists, so every folder the page
        // opens is recorded.
        opener = std::make_shared<platform::RecordingFileManager>();
        platform::setFileManager(opener);
        page = std::make_unique<WgtPathConfig>();
        // A default ContentInfo is returned at once, so tests that are not about the cloud never
        // wait on it.
        page->setContentQuery([] { return WgtPathConfig::ContentInfo {}; });
    }
    void TearDown() override
    {
        // The page is destroyed before the manager is cleared, so it never outlives the manager it
        // uses.
        page.reset();
        platform::setFileManager(nullptr);
        vntest::resetLocalConfig();
    }

    QLineEdit* edit(const char* name) { return page->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return page->findChild<QPushButton*>(QLatin1String(name)); }

    std::shared_ptr<platform::RecordingFileManager> opener;
    std::unique_ptr<WgtPathConfig> page;
};

} // namespace

TEST_F(PathConfigTest, CancellingLeavesFolderAndFileAloneButCountsTheClick)
{
    const struct {
        const char* button;
        const char* edit;
        const char* eventId;
        QString caption;
    } rows[] = {
        { "pBtnChgRecordPath", "editRecordPath", "pcpersonal_set_video_storage_path", "选择录像存储路径" },
        { "pBtnChgCapturePath", "editCapturePath", "pcpersonal_set_photo_storage_path", "选择抓拍图片存储路径" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        const QString before = edit(row.edit)->text();
        QString askedCaption;
        QString askedStart;
        // Returning an empty string is how the chooser reports a cancel.
        page->setFolderChooser([&](QWidget*, const QString& caption, const QString& start) {
            askedCaption = caption;
            askedStart = start;
            return QString();
        });
        button(row.button)->click();
        EXPECT_EQ(askedCaption, row.caption);
        EXPECT_EQ(askedStart, before) << "the dialog starts at the current folder";
        EXPECT_EQ(edit(row.edit)->text(), before);
        // The cancelled click still queues exactly one usage event, with the row's own id.
        EXPECT_EQ(drainUsage(), QStringList { QLatin1String(row.eventId) });
        EXPECT_FALSE(QFile::exists(VnLocalConfig::FilePath())) << "nothing saved";
    }
}

TEST_F(PathConfigTest, AChosenNonAsciiFolderIsShownInForceAndOnDisk)
{
    QTemporaryDir root;
    const QString records = QDir(root.path()).filePath(QStringLiteral("录像 文件"));
    const QString snapshots = QDir(root.path()).filePath(QStringLiteral("抓拍/图片"));
    for (const auto& [button, folder] :
        { std::pair { "pBtnChgRecordPath", records }, std::pair { "pBtnChgCapturePath", snapshots } }) {
        // A structured binding cannot be captured directly before C++20, so folder is copied into
        // an init-capture.
        page->setFolderChooser([folder = folder](QWidget*, const QString&, const QString&) { return folder; });
        this->button(button)->click();
    }
    EXPECT_EQ(edit("editRecordPath")->text(), records);
    EXPECT_EQ(edit("editCapturePath")->text(), snapshots);
    // The config singleton already holds the new capture path before any reload.
    EXPECT_EQ(QString::fromUtf8(config().GetCapturePath().c_str()), snapshots) << "in force at once";

    config().Reload(); // what the next start reads
    EXPECT_EQ(QString::fromUtf8(config().GetRecordPath().c_str()), records);
    EXPECT_EQ(QString::fromUtf8(config().GetCapturePath().c_str()), snapshots);
    // A freshly built page reads the saved paths and shows them.
    WgtPathConfig reopened;
    EXPECT_EQ(reopened.findChild<QLineEdit*>(QStringLiteral("editCapturePath"))->text(), snapshots);
}

// A folder that takes no file is refused when chosen, with its cause, and the
// folder in force stays (tests run as root, whom modes do not stop: the folder
// is made immutable, and /proc takes no files of anyone).
TEST_F(PathConfigTest, AChosenFolderThatTakesNoWriteIsRefusedWithItsCause)
{
    QTemporaryDir root;
    const QString locked = QDir(root.path()).filePath(QStringLiteral("只读"));
    ASSERT_TRUE(QDir().mkpath(locked));
    vntest::UnwritablePath unwritable(locked);
    // If the folder could not be locked, the refusal below could never happen, so the test stops
    // here.
    ASSERT_TRUE(unwritable.isSet());
    const struct {
        const char* what;
        QString folder;
    } cases[] = {
        { "a read-only folder", locked },
        { "a folder of the system's own", QStringLiteral("/proc/self") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [change, shown] : { std::pair { "pBtnChgRecordPath", "editRecordPath" },
                 std::pair { "pBtnChgCapturePath", "editCapturePath" } }) {
            const QString before = edit(shown)->text();
            // The chooser is replaced for each case; it captures c by reference and returns that
            // case's folder.
            page->setFolderChooser([&](QWidget*, const QString&, const QString&) { return c.folder; });
            // The watcher collects the text of each tip shown while it lives.
            vntest::TipWatcher tips;
            button(change)->click();
            EXPECT_EQ(tips.texts, QStringList { QStringLiteral("无法使用该文件夹：文件夹无法写入") });
            EXPECT_EQ(edit(shown)->text(), before);
        }
        EXPECT_FALSE(QFile::exists(VnLocalConfig::FilePath())) << "nothing saved";
    }
    // Releasing the lock makes the same folder writable again for the final choice.
    unwritable.release();

    // Once it takes files it is taken, and the check has left nothing in it.
    page->setFolderChooser([&](QWidget*, const QString&, const QString&) { return locked; });
    button("pBtnChgRecordPath")->click();
    EXPECT_EQ(QString::fromUtf8(config().GetRecordPath().c_str()), locked);
    // Hidden entries are listed too, so a leftover dot-file from the write check would also be
    // caught.
    EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(PathConfigTest, ChoosingTheSameFolderSavesItAgain)
{
    const QString current = edit("editRecordPath")->text();
    // Returning the start folder means the user chose the folder already in force. The config file
    // is still written.
    page->setFolderChooser([&](QWidget*, const QString&, const QString& start) { return start; });
    button("pBtnChgRecordPath")->click();
    ASSERT_TRUE(QFile::exists(VnLocalConfig::FilePath()));
    config().Reload();
    EXPECT_EQ(QString::fromUtf8(config().GetRecordPath().c_str()), current);
}

TEST_F(PathConfigTest, OpensOnlyAFolderThatExists)
{
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(QStringLiteral("图片"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(root.path()).filePath(QStringLiteral("run.sh"));
    QFile script(file);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.close();
    const QString gone = QDir(root.path()).filePath(QStringLiteral("gone"));
    const struct {
        const char* what;
        QString path;
        bool opened;
        QString tip;
    } cases[] = {
        { "a folder", folder, true, {} },
        { "a file", file, false, QStringLiteral("“%1”不是文件夹").arg(file) },
        { "a missing folder", gone, false, QStringLiteral("文件夹“%1”不存在").arg(gone) },
        { "nothing", QString(), false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vntest::TipWatcher tips;
        // The recorded opens are cleared per case, so each case checks only its own click.
        opener->clear();
        // The four cases: a real folder is opened; a file or a missing folder gives its own tip;
        // an empty path does nothing and says nothing.
        edit("editCapturePath")->setText(c.path);
        button("pBtnOpenCapturePath")->click();
        EXPECT_EQ(opener->shownFolders(), c.opened ? QStringList { c.path } : QStringList());
        EXPECT_EQ(tips.texts, c.tip.isEmpty() ? QStringList() : QStringList { c.tip });
        // Opening a missing folder that is not a default never creates it.
        EXPECT_FALSE(QFileInfo::exists(gone)) << "only the default folder is made";
    }
    edit("editRecordPath")->setText(folder);
    opener->clear();
    button("pBtnOpenRecordPath")->click();
    EXPECT_EQ(opener->shownFolders(), QStringList { folder });

    // A desktop without a file manager: the click is not lost without a word.
    opener->setOpens(false);
    vntest::TipWatcher tips;
    button("pBtnOpenRecordPath")->click();
    EXPECT_EQ(tips.texts, QStringList { QStringLiteral("无法打开文件夹“%1”").arg(folder) });
}

TEST_F(PathConfigTest, TheDefaultFoldersAreMadeWhenFirstOpenedOrChangedAndAFailureIsTold)
{
    const QString records = QString::fromStdString(VnLocalConfig::DefaultRecordPath());
    const QString snapshots = QString::fromStdString(VnLocalConfig::DefaultCapturePath());
    ASSERT_EQ(edit("editRecordPath")->text(), records);
    // Both default folders are removed, so the page must create them again.
    QDir(records).removeRecursively();
    QDir(snapshots).removeRecursively();

    button("pBtnOpenRecordPath")->click();
    EXPECT_TRUE(QFileInfo(records).isDir());
    EXPECT_EQ(opener->shownFolders(), QStringList { records });

    QString start;
    page->setFolderChooser([&](QWidget*, const QString&, const QString& from) {
        start = from;
        return QString();
    });
    button("pBtnChgCapturePath")->click();
    EXPECT_EQ(start, snapshots) << "the dialog starts in the folder, not in the process's own";
    EXPECT_TRUE(QFileInfo(snapshots).isDir());

    // A chosen folder that has gone: the dialog starts at the nearest folder above it that is there.
    QTemporaryDir root;
    // Neither a nor b exists under the temporary root.
    edit("editCapturePath")->setText(QDir(root.path()).filePath(QStringLiteral("a/b")));
    button("pBtnChgCapturePath")->click();
    // The start climbs from a/b up to the root, the nearest folder that exists.
    EXPECT_EQ(start, root.path());

    // A file where the default folder's parent should be: it cannot be made, and the user is told.
    QDir(records).removeRecursively();
    const QString parent = QFileInfo(records).absolutePath();
    // The parent of the default record folder is replaced by a plain file, so the folder cannot be
    // created under it.
    QDir(parent).removeRecursively();
    QFile blocker(parent);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    vntest::TipWatcher tips;
    opener->clear();
    button("pBtnOpenRecordPath")->click();
    EXPECT_EQ(opener->shownFolders(), QStringList());
    EXPECT_EQ(tips.texts, QStringList { QStringLiteral("无法创建文件夹“%1”").arg(records) });
    // The blocking file is removed so later tests can create the default folder again.
    QFile::remove(parent);
}

TEST_F(PathConfigTest, ShowingReturnsBeforeTheCloudAnswersAndThenHandsTheNameOn)
{
    auto release = std::make_shared<std::atomic<bool>>(false);
    page->setContentQuery(heldApproval(release, QStringLiteral("<b>门店</b>")));
    QSignalSpy names(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_changeAppName);
    page->show();
    EXPECT_TRUE(page->isVisible());
    // No name has arrived before release, so show() returned without waiting for the query.
    EXPECT_EQ(names.count(), 0) << "the page did not wait for the cloud";
    *release = true;
    // waitUntil polls for up to 5000 ms while the answer crosses back to this thread.
    ASSERT_TRUE(vntest::waitUntil([&] { return names.count() == 1; }, 5000));
    EXPECT_EQ(names.first().first().toString(), QStringLiteral("<b>门店</b>"));
}

TEST_F(PathConfigTest, ACloudWithoutAnswerGivesAnEmptyName)
{
    page->setContentQuery([] {
        WgtPathConfig::ContentInfo failed;
        // A failed query with result -2 still hands on a name, and that name is empty.
        failed.result = -2;
        return failed;
    });
    QSignalSpy names(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_changeAppName);
    page->show();
    ASSERT_TRUE(vntest::waitUntil([&] { return names.count() == 1; }, 5000));
    EXPECT_EQ(names.first().first().toString(), QString());
}

TEST_F(PathConfigTest, ReviewResultsHaveTheirToasts)
{
    // 0 is pending, 200 is success, and 340 to 380 each have their own text. Any other code,
    // including 201 and -1, falls back to the generic text.
    const std::pair<int, const char*> table[] = { { 0, "审核中..." }, { 200, "修改成功" }, { 340, "输入内容涉政" },
        { 350, "输入内容涉黑" }, { 360, "输入内容涉黄" }, { 370, "输入内容涉嫌诈骗" }, { 380, "输入内容涉嫌广告" },
        { 201, "输入内容涉不合法" }, { -1, "输入内容涉不合法" } };
    for (const auto& [result, text] : table)
        EXPECT_EQ(WgtPathConfig::reviewText(result), QString::fromUtf8(text)) << result;
}

// The review check waits behind its loading box and then toasts; a failed query toasts nothing.
TEST_F(PathConfigTest, ReviewCheckToastsOnlyAnAnswer)
{
    // Collects every label text of each visible toast window.
    auto toastTexts = [] {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<ZRToastDlg*>(widget) && widget->isVisible()) {
                for (QLabel* label : widget->findChildren<QLabel*>())
                    texts << label->text();
            }
        }
        return texts;
    };
    QSignalSpy names(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_changeAppName);
    page->setContentQuery([] {
        // The 50 ms delay keeps the check waiting behind its loading box for a moment.
        QThread::msleep(50);
        WgtPathConfig::ContentInfo failed;
        // Result 7 marks a failed query, which gives no toast.
        failed.result = 7;
        return failed;
    });
    // The slot is invoked by name and runs synchronously, returning once the check is over.
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "reviewResultText"));
    EXPECT_TRUE(toastTexts().isEmpty());

    page->setContentQuery([] {
        QThread::msleep(50);
        WgtPathConfig::ContentInfo info;
        info.result = 0;
        info.checkResult = 200;
        info.contentEnable = QStringLiteral("门店");
        return info;
    });
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "reviewResultText"));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("修改成功"))) << toastTexts().join('|').toStdString();
    // The approved answer also hands its name on, exactly once.
    ASSERT_EQ(names.count(), 1);
    EXPECT_EQ(names.first().first().toString(), QStringLiteral("门店"));
}

// The review check is only a read: Esc or the box's close cross leaves its box at once,
// and its late answer toasts nothing.
TEST_F(PathConfigTest, TheReviewCheckCanBeLeftWhileTheCloudHoldsIt)
{
    const auto ways = vntest::leaveWays();
    // One spy serves every way of leaving, so the count staying at 0 covers all of them.
    QSignalSpy names(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_changeAppName);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        auto release = std::make_shared<std::atomic<bool>>(false);
        page->setContentQuery(heldApproval(release));
        // The timer fires inside the loading box's modal loop, finds the active modal widget and
        // leaves it in the case's way.
        QTimer::singleShot(200, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr) << "no box while the check is held";
            way.leave(box);
        });
        // The cloud answers after 3 s in any case, so a box that waits for it cannot hang the test.
        std::thread answer([release] {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            *release = true;
        });
        QElapsedTimer held;
        held.start();
        ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "reviewResultText"));
        // The call returns well before the 3 s answer, so leaving did not wait for the cloud.
        EXPECT_LT(held.elapsed(), 2500);
        answer.join();
        // Joining the thread and draining the pool lets the query finish. processEvents then
        // delivers any queued late answer, so a count of 0 shows that late answer was dropped.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_EQ(names.count(), 0);
    }
}
