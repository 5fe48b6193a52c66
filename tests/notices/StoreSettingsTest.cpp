// The store settings page: the sound choice in the data folder's settings
// file, the uploaded sound, the try-outs and the WeChat notice switch
// against the demo cloud's store service.
#include "StoreTestSupport.h"

#include "notices/DigitalStoreSettings.h"
#include "notices/DigitalStoreSettingsWidget.h"
#include "preferences/MusicSettingItem.h"
#include "provider/logbase/AppPaths.h"
#include "storeclient/DigitalStoreManager.h"

#include <algorithm>

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

// Fixture for the settings page: pages come with the sound player and file chooser swapped for
// lambdas, so a try is recorded in m_played and an upload picks whatever m_chosenFile holds when
// the button is clicked. StoreTest underneath gives each test a fresh data folder and a current
// folder elsewhere, so a file written relative to the process shows up in the wrong place.
class StoreSettingsTest : public StoreTest {
protected:
    // Both hooks are set before the test touches the page. The lambdas capture this, so a page
    // made here must be dropped before the fixture is.
    std::unique_ptr<DigitalStoreSettingsWidget> makePage()
    {
        auto page = std::make_unique<DigitalStoreSettingsWidget>();
        page->setSoundPlayer([this](const QString& file) { m_played << file; });
        page->setFileChooser([this](QWidget*) { return m_chosenFile; });
        return page;
    }
    // The rows are widgets placed on the list items. qobject_cast yields null when the item at
    // that index carries some other widget, or none.
    static MusicSettingItem* row(DigitalStoreSettingsWidget& page, int index)
    {
        return qobject_cast<MusicSettingItem*>(page.musicList()->itemWidget(page.musicList()->item(index)));
    }
    // Reads the combo only once the page has no running single-shot timer left. That covers the
    // 200 ms delay after a click before the name is copied across.
    static QString comboText(DigitalStoreSettingsWidget& page)
    {
        // The combo takes the chosen name when a single-shot timer fires, 200 ms after a click.
        const auto settled = [&] {
            // Every QTimer child of the page is checked, not one known timer. Any single-shot
            // timer still running holds the read back.
            const auto timers = page.findChildren<QTimer*>();
            return std::none_of(
                timers.begin(), timers.end(), [](QTimer* t) { return t->isSingleShot() && t->isActive(); });
        };
        // After 3000 ms without settling, the expectation fails but the current combo text is
        // still returned, so the caller's comparison also runs.
        EXPECT_TRUE(QTest::qWaitFor(settled, 3000));
        return page.findChild<QComboBox*>(QStringLiteral("mcbbMusic"))->currentText();
    }
    // The file as it lies in the data folder, read by a settings object of its own.
    static QVariant stored(const QString& key)
    {
        // The path is built from the data folder, never the current one. A key that was never
        // written comes back as an invalid QVariant, and the tests use that to mean nothing was
        // chosen.
        QSettings file(QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("DigitalStoreSettings.ini")),
            QSettings::IniFormat);
        return file.value(key);
    }
    // Creates the folder if needed and returns the full path of the written file. The QFile is
    // destroyed as the function returns, before the caller uses the path, so the bytes are on disk
    // by then.
    QString writeSound(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Where an upload is expected to be copied: the data folder's Assets/sound, keeping the picked
    // file's name with its extension as given, for example Ring.WAV stays Ring.WAV.
    static QString uploadedPath(const QString& name)
    {
        return QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("Assets/sound/") + name);
    }

    // Every file the page asked to play, in order.
    QStringList m_played;
    // Returned by the file chooser; an empty string stands for a cancelled pick.
    QString m_chosenFile;
};

// The list always holds four rows: 0 and 1 are shipped sounds, 2 is the no-sound choice and 3 is
// the custom slot.
TEST_F(StoreSettingsTest, EachRowWritesItsChoiceIntoTheDataFolder)
{
    auto page = makePage();
    ASSERT_EQ(page->musicList()->count(), 4);
    EXPECT_EQ(comboText(*page), QStringLiteral("默认声音"));

    // One click on a row and what the settings file and combo must show afterwards. The QVariant
    // fields are compared with what is read back from the file.
    struct Step {
        int row;
        QVariant noMusic, musicName, file;
        QString combo;
    };
    const Step steps[] = {
        { 1, false, QStringLiteral("欢迎光临"), QStringLiteral("Assets/sound/welcome.wav"), QStringLiteral("欢迎光临") },
        // "无" keeps the last real sound for the day it is chosen again.
        { 2, true, QStringLiteral("欢迎光临"), QStringLiteral("Assets/sound/welcome.wav"), QStringLiteral("无") },
        { 0, false, QStringLiteral("默认声音"), QStringLiteral("Assets/sound/suspectAlert.wav"),
            QStringLiteral("默认声音") },
        // No custom sound yet: a toast, and the choice stays.
        { 3, false, QStringLiteral("默认声音"), QStringLiteral("Assets/sound/suspectAlert.wav"),
            QStringLiteral("默认声音") },
    };
    // Each step checks the file right after the click, with no wait. Only the combo waits, through
    // comboText. Toasts are taken every round, so one left over from an earlier step cannot count
    // towards a later one.
    for (const Step& step : steps) {
        QTest::mouseClick(row(*page, step.row), Qt::LeftButton);
        EXPECT_EQ(stored(DigitalStoreSettings::kNoMusic).toBool(), step.noMusic.toBool()) << step.row;
        EXPECT_EQ(stored(DigitalStoreSettings::kMusicName), step.musicName) << step.row;
        EXPECT_EQ(stored(DigitalStoreSettings::kFile), step.file) << step.row;
        EXPECT_EQ(comboText(*page), step.combo) << step.row;
        EXPECT_EQ(takeToasts(page.get()),
            step.row == 3 ? QStringList { QStringLiteral("您还没有上传自定义（支持WAV格式）音频文件。") } : QStringList())
            << step.row;
    }
    // No settings file may appear in the current folder. This proves the page writes through the
    // data folder's path rather than a relative name.
    EXPECT_FALSE(QFile::exists(QDir(elsewhere()).filePath(QStringLiteral("DigitalStoreSettings.ini"))));
}

// An upload is copied into the data folder. The custom row and the stored custom name take the
// file's base name without its extension, so Ring.WAV becomes Ring.
TEST_F(StoreSettingsTest, AnUploadedSoundBecomesTheCustomRowAndCanBeChosen)
{
    auto page = makePage();
    const QByteArray bytes("RIFF-ring-bytes");
    // An upper-case extension in a subfolder outside the data folder. The copy must still be
    // accepted and keep that extension.
    m_chosenFile = writeSound(elsewhere() + QStringLiteral("/picked"), QStringLiteral("Ring.WAV"), bytes);
    QTest::mouseClick(row(*page, 3)->findChild<QPushButton*>(QStringLiteral("uploadButton")), Qt::LeftButton);

    const QString copy = uploadedPath(QStringLiteral("Ring.WAV"));
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), bytes);
    // Still four rows: the custom slot is relabelled, not added beside the others.
    EXPECT_EQ(page->musicList()->count(), 4);
    EXPECT_EQ(page->musicList()->item(3)->data(Qt::UserRole).toString(), QStringLiteral("Ring"));
    EXPECT_EQ(stored(DigitalStoreSettings::kCustomName).toString(), QStringLiteral("Ring"));
    EXPECT_EQ(stored(DigitalStoreSettings::kCustomFile).toString(), copy);
    // Uploading does not choose it.
    EXPECT_FALSE(stored(DigitalStoreSettings::kFile).isValid());

    // Trying the custom row plays the copy in the data folder, not the file that was picked.
    QTest::mouseClick(row(*page, 3)->findChild<QPushButton*>(QStringLiteral("tryButton")), Qt::LeftButton);
    EXPECT_EQ(m_played, QStringList { copy });
    QTest::mouseClick(row(*page, 3), Qt::LeftButton);
    EXPECT_EQ(stored(DigitalStoreSettings::kMusicName).toString(), QStringLiteral("Ring"));
    EXPECT_EQ(stored(DigitalStoreSettings::kFile).toString(), copy);
    EXPECT_EQ(comboText(*page), QStringLiteral("Ring"));

    // A new upload while the custom sound is chosen is chosen at once.
    m_chosenFile = writeSound(elsewhere(), QStringLiteral("door.wav"), "door");
    // The page is already on the custom sound here, so the new upload replaces both the custom
    // entry and the current choice, with name door and the copied path.
    QTest::mouseClick(row(*page, 3)->findChild<QPushButton*>(QStringLiteral("uploadButton")), Qt::LeftButton);
    EXPECT_EQ(stored(DigitalStoreSettings::kMusicName).toString(), QStringLiteral("door"));
    EXPECT_EQ(stored(DigitalStoreSettings::kFile).toString(), uploadedPath(QStringLiteral("door.wav")));
    // Nothing may be copied under the current folder; the copy path must be absolute in the data
    // folder.
    EXPECT_FALSE(QDir(elsewhere()).exists(QStringLiteral("Assets")));
}

// The picked file already lies at the place the copy would go. It must survive with its bytes, and
// the stored custom file is that same path.
TEST_F(StoreSettingsTest, PickingAFileFromTheSoundFolderKeepsIt)
{
    auto page = makePage();
    m_chosenFile = writeSound(QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("Assets/sound")),
        QStringLiteral("bell.wav"), "bell-bytes");
    QTest::mouseClick(row(*page, 3)->findChild<QPushButton*>(QStringLiteral("uploadButton")), Qt::LeftButton);
    QFile kept(m_chosenFile);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("bell-bytes"));
    EXPECT_EQ(stored(DigitalStoreSettings::kCustomFile).toString(), m_chosenFile);
}

// A cancelled pick gives a toast. A pick that does not exist leaves the row at its placeholder
// label and stores no custom file.
TEST_F(StoreSettingsTest, NoFileOrAnUnreadableOneChangesNothing)
{
    auto page = makePage();
    m_chosenFile.clear();
    QTest::mouseClick(row(*page, 3)->findChild<QPushButton*>(QStringLiteral("uploadButton")), Qt::LeftButton);
    EXPECT_EQ(takeToasts(page.get()), QStringList { QStringLiteral("您没有选择合适的音频文件（支持WAV格式）") });

    m_chosenFile = QDir(elsewhere()).filePath(QStringLiteral("gone.wav"));
    QTest::mouseClick(row(*page, 3)->findChild<QPushButton*>(QStringLiteral("uploadButton")), Qt::LeftButton);
    EXPECT_EQ(page->musicList()->item(3)->data(Qt::UserRole).toString(), QStringLiteral("自定义（支持WAV格式）"));
    EXPECT_FALSE(stored(DigitalStoreSettings::kCustomFile).isValid());
}

// A custom sound written by an earlier session is offered only while its file exists. When it is
// gone, the row falls back to the placeholder, loses its try button, and a click only gives one
// toast.
TEST_F(StoreSettingsTest, AStoredCustomSoundIsOfferedOnlyWhileItsFileExists)
{
    const QString file = writeSound(
        QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("Assets/sound")), QStringLiteral("a.wav"), "a");
    {
        // Written in its own scope, so this settings object is gone before any page reads the
        // values.
        DigitalStoreSettings settings;
        settings.setString(DigitalStoreSettings::kCustomName, QStringLiteral("a"));
        settings.setString(DigitalStoreSettings::kCustomFile, file);
    }
    {
        auto page = makePage();
        EXPECT_EQ(page->musicList()->item(3)->data(Qt::UserRole).toString(), QStringLiteral("a"));
        EXPECT_NE(row(*page, 3)->findChild<QPushButton*>(QStringLiteral("tryButton")), nullptr);
    }
    QFile::remove(file);
    auto page = makePage();
    EXPECT_EQ(page->musicList()->item(3)->data(Qt::UserRole).toString(), QStringLiteral("自定义（支持WAV格式）"));
    EXPECT_EQ(row(*page, 3)->findChild<QPushButton*>(QStringLiteral("tryButton")), nullptr);
    QTest::mouseClick(row(*page, 3), Qt::LeftButton);
    EXPECT_EQ(takeToasts(page.get()).size(), 1);
}

// The shipped rows play from the program folder, not the data folder, and those files must exist
// beside the executable.
TEST_F(StoreSettingsTest, TryingPlaysTheShippedSoundsFromTheProgramFolder)
{
    auto page = makePage();
    QTest::mouseClick(row(*page, 0)->findChild<QPushButton*>(QStringLiteral("tryButton")), Qt::LeftButton);
    QTest::mouseClick(row(*page, 1)->findChild<QPushButton*>(QStringLiteral("tryButton")), Qt::LeftButton);
    ASSERT_EQ(m_played.size(), 2);
    EXPECT_EQ(m_played[0], QDir(Base::GetAppDir()).filePath(QStringLiteral("Assets/sound/suspectAlert.wav")));
    EXPECT_EQ(m_played[1], QDir(Base::GetAppDir()).filePath(QStringLiteral("Assets/sound/welcome.wav")));
    for (const QString& file : m_played)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    // Trying chooses nothing.
    EXPECT_FALSE(stored(DigitalStoreSettings::kFile).isValid());
}

// The WeChat switch moves to open only when the store service accepts the change. The demo cloud
// starts with pushes off, so the first read checks close.
TEST_F(StoreSettingsTest, TheSwitchFollowsOnlyASuccessOfTheStoreService)
{
    auto page = makePage();
    auto* open = page->findChild<QRadioButton*>(QStringLiteral("mrbOpen"));
    auto* close = page->findChild<QRadioButton*>(QStringLiteral("mrbClose"));
    page->slotUpdataSet();
    EXPECT_TRUE(close->isChecked());

    const QString path = QStringLiteral("/gw/appapi/setting/setWeixinPush");
    struct Refusal {
        int code;
        const char* msg;
    };
    // A zero code with the wrong message, including one that differs from the accepted message
    // only in case, and a nonzero code with the lowercase message all count as refusals.
    for (const Refusal refusal : { Refusal { 0, "fail" }, Refusal { 0, "Success" }, Refusal { 1002, "success" } }) {
        ASSERT_TRUE(cloud().queueReply(
            { { QStringLiteral("path"), path }, { QStringLiteral("code"), refusal.code },
                { QStringLiteral("msg"), QLatin1String(refusal.msg) } }));
        QTest::mouseClick(open, Qt::LeftButton);
        EXPECT_TRUE(close->isChecked()) << refusal.code << refusal.msg;
        EXPECT_TRUE(open->isEnabled());
        EXPECT_EQ(takeToasts(page.get()), QStringList { QStringLiteral("微信通知设置失败，请稍后重试") });
    }
    // Exactly one set request per refused click, with no retry.
    EXPECT_EQ(countRequests(path), 3);

    // Nothing is queued this time, so the demo cloud's own reply applies, and the test expects
    // that reply to be a success.
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_TRUE(open->isChecked());
    EXPECT_TRUE(takeToasts(page.get()).isEmpty());
    // The service keeps it: another page reads it back.
    auto other = makePage();
    other->slotUpdataSet();
    EXPECT_TRUE(other->findChild<QRadioButton*>(QStringLiteral("mrbOpen"))->isChecked());

    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(close->isChecked());
    other->slotUpdataSet();
    EXPECT_TRUE(other->findChild<QRadioButton*>(QStringLiteral("mrbClose"))->isChecked());
}

// When the state cannot be read, the page clears both buttons and shows a label, yet leaves both
// buttons usable. A refused switch keeps that unknown state, and an accepted one ends it.
TEST_F(StoreSettingsTest, AnUnreadSwitchShowsNeitherChoiceAndSaysSo)
{
    DigitalStoreManager& store = DigitalStoreManager::Instance();
    const int wait = store.replyWaitMs();
    // 500 ms is the reply wait here, so the 1500 ms delayed reply below counts as no answer.
    store.setReplyWaitMs(500);
    QString msg;
    // Sets the service to on directly. A return of 0 is taken as success, so each round can first
    // read a good open state.
    ASSERT_EQ(store.setWeixinPush(1, &msg), 0);
    auto page = makePage();
    auto* open = page->findChild<QRadioButton*>(QStringLiteral("mrbOpen"));
    auto* close = page->findChild<QRadioButton*>(QStringLiteral("mrbClose"));
    auto* unknown = page->findChild<QLabel*>(QStringLiteral("mlbInformUnknown"));
    page->show();

    const QString path = QStringLiteral("/gw/appapi/setting/getWeixinPush");
    const QJsonObject on { { QStringLiteral("status"), 1 } };
    // Every shape below fails to give an integer status under a data object: a bad HTTP status, an
    // error code, a late reply, missing or wrongly typed data, or a status sent as text.
    const vntest::ReplyShape failures[] = {
        { "HTTP 500", { { "httpStatus", 500 } } },
        { "error code", { { "code", 1002 }, { "data", on } } },
        { "no reply in time", { { "code", 0 }, { "data", on }, { "delayMs", 1500 } } },
        { "data missing", { { "code", 0 } } },
        { "data an array", { { "code", 0 }, { "data", QJsonArray { on } } } },
        { "status missing", { { "code", 0 }, { "data", QJsonObject {} } } },
        { "status as text", { { "code", 0 }, { "data", QJsonObject { { "status", "1" } } } } },
    };
    // Each round first reads the good state to reset the page, then queues one failure for the
    // next read only.
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        page->slotUpdataSet();
        ASSERT_TRUE(open->isChecked());
        EXPECT_TRUE(unknown->isHidden());

        ASSERT_TRUE(cloud().queueReply(path, failure.reply));
        page->slotUpdataSet();
        EXPECT_FALSE(open->isChecked());
        EXPECT_FALSE(close->isChecked());
        EXPECT_TRUE(unknown->isVisible());
        EXPECT_EQ(unknown->text(), QStringLiteral("状态读取失败，请重新打开本页"));
        EXPECT_TRUE(open->isEnabled() && close->isEnabled()) << "a choice can still be made";
    }

    // A switch refused while the state is unknown leaves it unknown.
    ASSERT_TRUE(cloud().queueReply({ { "path", path }, { "httpStatus", 500 } }));
    // The read fails again here, so the switch is unknown when the refusal arrives.
    page->slotUpdataSet();
    // Only this set request is refused, so the second click below gets the demo cloud's default
    // reply.
    ASSERT_TRUE(cloud().queueReply({ { "path", QStringLiteral("/gw/appapi/setting/setWeixinPush") }, { "code", 1002 } }));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(open->isChecked() || close->isChecked());
    EXPECT_EQ(takeToasts(page.get()).size(), 1);
    // One that is taken is the state.
    QTest::mouseClick(close, Qt::LeftButton);
    // The accepted choice becomes the state and the unknown label goes away.
    EXPECT_TRUE(close->isChecked());
    EXPECT_TRUE(unknown->isHidden());
    store.setReplyWaitMs(wait);
}

} // namespace
