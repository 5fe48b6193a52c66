// The member alert dialog: alert order and paging, the points editor against
// the demo cloud's store service, the result notice and the alert sound; each
// picture of an alert is fetched once.
#include "StoreTestSupport.h"

#include "notices/DigitalStoreSettings.h"
#include "notices/ZRSuspectAlertDlg.h"
#include "provider/logbase/AppPaths.h"
#include "webimage/MemberInfoModel.h"
#include "tests/support/Wait.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The base fixture is set up first and torn down last, around the dialog's life. Played sound
// files are recorded in m_played instead of being played.
class MemberAlertTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_dialog = std::make_unique<ZRSuspectAlertDlg>();
        m_dialog->setSoundPlayer([this](const QString& file) { m_played << file; });
    }
    void TearDown() override
    {
        m_dialog.reset();
        StoreTest::TearDown();
    }

    // Builds an alert record. The phone ends in the last four characters of the member id, so ids
    // that differ there get different phones.
    static std::shared_ptr<MemberInfoModel> alert(const QString& memberId, const QString& name, int points)
    {
        auto record = std::make_shared<MemberInfoModel>();
        record->memberId = memberId;
        record->memberName = name;
        record->phone = QStringLiteral("1390000") + memberId.right(4);
        record->points = points;
        return record;
    }
    QString text(const char* name) const { return m_dialog->findChild<QLabel*>(QLatin1String(name))->text(); }
    QPushButton* button(const char* name) const { return m_dialog->findChild<QPushButton*>(QLatin1String(name)); }
    QLineEdit* editor() const { return m_dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_points")); }
    // Counts the member updates the demo cloud has received, which is how a save is detected.
    int updates() const { return countRequests(QStringLiteral("/gw/appapi/member/updateMember")); }
    // Opens the editor on the shown alert and types the points in.
    void typePoints(const QString& points)
    {
        // The editor is opened with the edit button, then typed into key by key, so the field's
        // own input check applies, unlike setText.
        QTest::mouseClick(button("btn_edit"), Qt::LeftButton);
        editor()->clear();
        QTest::keyClicks(editor(), points);
    }
    QStringList resultNotices() const
    {
        QStringList texts;
        // Closes every notice it finds, shown or not, so the next call sees only notices raised
        // after this one.
        for (QDialog* notice : m_dialog->findChildren<QDialog*>(QStringLiteral("pointsResult"))) {
            if (notice->isVisible()) {
                const QLabel* label = notice->findChild<QLabel*>(QStringLiteral("resultText"));
                texts << label->text();
                // The whole line shows: the notice leaves the text its full height and width.
                EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
            notice->close();
        }
        return texts;
    }

    std::unique_ptr<ZRSuspectAlertDlg> m_dialog;
    QStringList m_played;
};

TEST_F(MemberAlertTest, ABatchGoesFirstWithItsLastRecordOnTop)
{
    const auto a = alert(QStringLiteral("m-A"), QStringLiteral("A"), 1);
    const auto b = alert(QStringLiteral("m-B"), QStringLiteral("B"), 2);
    const auto c = alert(QStringLiteral("m-C"), QStringLiteral("C"), 3);
    // One alert opens the dialog at "1/1" with both paging buttons disabled.
    m_dialog->AppendAlerts({ c });
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(text("m_pLabelPage"), QStringLiteral("1/1"));
    EXPECT_FALSE(button("m_pBtnLeft")->isEnabled());
    EXPECT_FALSE(button("m_pBtnRight")->isEnabled());

    // A batch goes in front of the alerts already held, with the batch's last record shown first:
    // B, then A, then the earlier C.
    m_dialog->AppendAlerts({ a, b });
    EXPECT_EQ(text("label_name"), QStringLiteral("B"));
    EXPECT_EQ(text("m_pLabelPage"), QStringLiteral("1/3"));
    EXPECT_FALSE(button("m_pBtnLeft")->isEnabled());
    EXPECT_TRUE(button("m_pBtnRight")->isEnabled());
    QStringList order { text("label_name") };
    QTest::mouseClick(button("m_pBtnRight"), Qt::LeftButton);
    order << text("label_name");
    QTest::mouseClick(button("m_pBtnRight"), Qt::LeftButton);
    order << text("label_name");
    EXPECT_EQ(order, QStringList({ "B", "A", "C" }));
    EXPECT_EQ(text("m_pLabelPage"), QStringLiteral("3/3"));
    EXPECT_EQ(text("label_points"), QStringLiteral("3"));
    EXPECT_FALSE(button("m_pBtnRight")->isEnabled());
    EXPECT_TRUE(button("m_pBtnLeft")->isEnabled());

    // Hiding forgets the alerts; the next one starts a new list.
    QTest::mouseClick(button("pBtn_Sure"), Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
    m_dialog->AppendAlerts({ a });
    EXPECT_EQ(text("m_pLabelPage"), QStringLiteral("1/1"));
}

TEST_F(MemberAlertTest, EachPictureOfANewAlertIsFetchedOnce)
{
    auto record = alert(QStringLiteral("m-A"), QStringLiteral("A"), 1);
    // Both picture URLs point at the demo cloud, so its request log shows how often each picture
    // was fetched.
    record->picUrl = cloud().root() + QStringLiteral("gw/pictures/snap-0001.png");
    record->personPicUrl = cloud().root() + QStringLiteral("gw/pictures/person-0001.png");
    m_dialog->AppendAlerts({ record });
    const auto shown = [this](const char* name) {
        return !m_dialog->findChild<QLabel*>(QLatin1String(name))->pixmap(Qt::ReturnByValue).isNull();
    };
    // Both labels must hold a picture within ten seconds. The next wait never succeeds and only
    // lets 500 ms pass.
    ASSERT_TRUE(vntest::waitUntil([&] { return shown("leftImg") && shown("rightImg"); }, 10000));
    // A second fetch would have come right behind the first.
    vntest::waitUntil([] { return false; }, 500);
    EXPECT_EQ(countRequests(QStringLiteral("/gw/pictures/snap-0001.png")), 1);
    EXPECT_EQ(countRequests(QStringLiteral("/gw/pictures/person-0001.png")), 1);
}

TEST_F(MemberAlertTest, ANewAlertWhileEditingShowsItselfAndClosesTheEditor)
{
    m_dialog->AppendAlerts({ alert(QStringLiteral("member-0001"), QStringLiteral("Li Na"), 120) });
    typePoints(QStringLiteral("7"));
    // A new alert while the editor is open closes the editor unsaved and shows the new member.
    // Each append plays a sound, so two sounds are recorded and no update is sent.
    m_dialog->AppendAlerts({ alert(QStringLiteral("member-0002"), QStringLiteral("Wang Wei"), 40) });
    EXPECT_TRUE(editor()->isHidden());
    EXPECT_EQ(text("label_name"), QStringLiteral("Wang Wei"));
    EXPECT_EQ(text("label_points"), QStringLiteral("40"));
    EXPECT_EQ(m_played.size(), 2);
    EXPECT_EQ(updates(), 0);
}

TEST_F(MemberAlertTest, SavedPointsSurvivePagingUntilConfirmed)
{
    const auto li = alert(QStringLiteral("member-0001"), QStringLiteral("Li Na"), 100);
    const auto wang = alert(QStringLiteral("member-0002"), QStringLiteral("Wang Wei"), 40);
    m_dialog->AppendAlerts({ wang, li });
    typePoints(QStringLiteral("120"));
    // A successful save sends one update, shows the success notice, keeps the new points on screen
    // and closes the editor.
    QTest::mouseClick(button("btn_save"), Qt::LeftButton);
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(resultNotices(),
        QStringList { QStringLiteral("<img src=':/Oravin/Assets/Image/checked.png'>  积分修改成功!") });
    EXPECT_EQ(text("label_points"), QStringLiteral("120"));
    EXPECT_TRUE(editor()->isHidden());

    // The saved value is held beside the record and survives paging away and back; the record
    // object still says 100.
    QTest::mouseClick(button("m_pBtnRight"), Qt::LeftButton);
    EXPECT_EQ(text("label_points"), QStringLiteral("40"));
    QTest::mouseClick(button("m_pBtnLeft"), Qt::LeftButton);
    EXPECT_EQ(text("label_points"), QStringLiteral("120")) << "the record itself still holds 100";

    // Hidden some other way, the saved points stay.
    m_dialog->hide();
    m_dialog->AppendAlerts({ li });
    EXPECT_EQ(text("label_points"), QStringLiteral("120"));
    QTest::mouseClick(button("pBtn_Sure"), Qt::LeftButton);
    m_dialog->AppendAlerts({ li });
    EXPECT_EQ(text("label_points"), QStringLiteral("100"));
}

TEST_F(MemberAlertTest, ARefusedChangeIsNotShownAsSaved)
{
    // The store refuses an unknown member. The failure notice shows and the points stay at the
    // record's 10, even after paging and reopening the editor.
    const auto stranger = alert(QStringLiteral("member-9999"), QStringLiteral("Nobody"), 10);
    const auto wang = alert(QStringLiteral("member-0002"), QStringLiteral("Wang Wei"), 40);
    m_dialog->AppendAlerts({ wang, stranger });
    typePoints(QStringLiteral("55"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(resultNotices(), QStringList { QStringLiteral("积分修改失败，请稍后重试!") });
    EXPECT_EQ(text("label_points"), QStringLiteral("10"));
    QTest::mouseClick(button("m_pBtnRight"), Qt::LeftButton);
    QTest::mouseClick(button("m_pBtnLeft"), Qt::LeftButton);
    EXPECT_EQ(text("label_points"), QStringLiteral("10"));
    // The editor opens on what the member has.
    QTest::mouseClick(button("btn_edit"), Qt::LeftButton);
    EXPECT_EQ(editor()->text(), QStringLiteral("10"));
}

TEST_F(MemberAlertTest, OnlyWholeNumbersFromZeroAreSent)
{
    m_dialog->AppendAlerts({ alert(QStringLiteral("member-0001"), QStringLiteral("Li Na"), 100) });
    // Pasted or set text is not held back by the field's own check.
    for (const char* typed : { "", "abc", "-5", "12a", "99999999999", " " }) {
        QTest::mouseClick(button("btn_edit"), Qt::LeftButton);
        editor()->setText(QLatin1String(typed));
        QTest::mouseClick(button("btn_save"), Qt::LeftButton);
        EXPECT_EQ(updates(), 0) << typed;
        EXPECT_FALSE(editor()->isHidden()) << typed;
        EXPECT_EQ(text("label_points"), QStringLiteral("100")) << typed;
        EXPECT_EQ(takeToasts(m_dialog.get()), QStringList { QStringLiteral("积分只能是不小于0的整数") }) << typed;
    }
    // The keyboard cannot type a sign or a letter in.
    typePoints(QStringLiteral("-1a2"));
    EXPECT_EQ(editor()->text(), QStringLiteral("12"));
    typePoints(QStringLiteral("0"));
    QTest::mouseClick(button("btn_save"), Qt::LeftButton);
    EXPECT_EQ(updates(), 1);
}

TEST_F(MemberAlertTest, EnterSavesOnlyWhileTheEditorIsShownAndEscapeDoesNothing)
{
    m_dialog->AppendAlerts({ alert(QStringLiteral("member-0001"), QStringLiteral("Li Na"), 100) });
    // With the editor hidden, Return and Enter on the dialog send nothing.
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    QTest::keyClick(m_dialog.get(), Qt::Key_Enter);
    EXPECT_EQ(updates(), 0);

    typePoints(QStringLiteral("5"));
    // Escape in the editor closes neither the editor nor the dialog.
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_FALSE(editor()->isHidden());
    // Enter in the open editor saves once and hides the editor.
    QTest::keyClick(editor(), Qt::Key_Enter);
    EXPECT_EQ(updates(), 1);
    EXPECT_TRUE(editor()->isHidden());

    // Cancel closes the editor and forgets what was typed.
    typePoints(QStringLiteral("9"));
    QTest::mouseClick(button("btn_cancel"), Qt::LeftButton);
    EXPECT_TRUE(editor()->isHidden());
    EXPECT_TRUE(editor()->text().isEmpty());
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    EXPECT_EQ(updates(), 1);
}

TEST_F(MemberAlertTest, TheResultNoticeSitsOnTheDialogAndClosesItself)
{
    QWidget parent;
    parent.setGeometry(100, 50, 600, 707);
    parent.show();
    // The notice is 200 by 35 and centred across the parent's 600-pixel width: x plus 300 minus
    // half of its own 200. It sits 400 pixels below the parent's top.
    QDialog* notice = ZRSuspectAlertDlg::showPointsResult(&parent, 0);
    EXPECT_EQ(notice->size(), QSize(200, 35));
    EXPECT_EQ(notice->pos(), QPoint(parent.x() + 300 - 100, parent.y() + 400));
    auto* timer = notice->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 2000);
    QPointer<QDialog> watched(notice);
    // The QPointer turns null once the notice is deleted, which must happen within five seconds of
    // its two-second timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 5000)) << "released once closed";
}

TEST_F(MemberAlertTest, TheAlertSoundFollowsTheStoreSettings)
{
    const QString shipped = QDir(Base::GetAppDir()).filePath(DigitalStoreSettings::kDefaultSound);
    const QString custom = QDir(elsewhere()).filePath(QStringLiteral("mine.wav"));
    // Opening for writing creates an empty file, so the custom sound exists on disk.
    QFile(custom).open(QIODevice::WriteOnly);
    struct Case {
        QVariant noMusic;
        QString file;
        QStringList played;
    };
    // No settings gives the shipped sound. kNoMusic true plays nothing. An existing custom file is
    // played as given. A missing file falls back to the shipped sound. The welcome sound's name is
    // resolved against the application folder.
    const Case cases[] = {
        { QVariant(), QString(), { shipped } },
        { true, custom, {} },
        { false, custom, { custom } },
        { false, QDir(elsewhere()).filePath(QStringLiteral("missing.wav")), { shipped } },
        { false, DigitalStoreSettings::kWelcomeSound,
            { QDir(Base::GetAppDir()).filePath(DigitalStoreSettings::kWelcomeSound) } },
    };
    for (const Case& c : cases) {
        DigitalStoreSettings settings;
        if (c.noMusic.isValid())
            settings.setBool(DigitalStoreSettings::kNoMusic, c.noMusic.toBool());
        settings.setString(DigitalStoreSettings::kFile, c.file);
        m_played.clear();
        m_dialog->AppendAlerts({ alert(QStringLiteral("m-1"), QStringLiteral("x"), 1) });
        EXPECT_EQ(m_played, c.played) << c.file.toStdString();
    }
    // The fallback path must name a file that exists in the application folder.
    EXPECT_TRUE(QFile::exists(shipped));
}

} // namespace
