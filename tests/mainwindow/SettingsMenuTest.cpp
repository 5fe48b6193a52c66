// The title bar's settings drop-down in the main window, and the pages it opens.
#include "MainWindowFixture.h"

#include "foundation/CSignalCtrlMsg.h"
#include "preferences/WgtAbout.h"
#include "preferences/WgtChangeLanguage.h"
#include "preferences/WgtPathConfig.h"
#include "preferences/WgtSetting.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Gives the window a fixed geometry and shows it, so positions and sizes can be compared with the
// window's.
class SettingsMenuTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window = makeWindow();
        window->setGeometry(40, 30, 1280, 800);
        window->show();
    }

    // Asks through the title bar's signal and returns whatever WgtSetting the window has
    // afterwards, or null if there is none.
    WgtSetting* openMenu(QPoint at)
    {
        emit window->titleWidget()->signalShowSettingWgt(at);
        return window->findChild<WgtSetting*>();
    }

    std::unique_ptr<VornVmsClient> window;
};

} // namespace

TEST_F(SettingsMenuTest, EachOpeningShowsAFreshDropDownAtThePoint)
{
    // Held by a QPointer so the test can see the first drop-down deleted when the second one
    // opens.
    QPointer<WgtSetting> first = openMenu(QPoint(900, 70));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->pos(), QPoint(900, 70));
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::Popup));

    QPointer<WgtSetting> second = openMenu(QPoint(910, 75));
    EXPECT_TRUE(first.isNull()) << "the last drop-down is replaced";
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(window->findChildren<WgtSetting*>().size(), 1);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(SettingsMenuTest, SettingsEntryCountsAndShowsTheFoldersPageOverTheWindow)
{
    // Opening it twice checks that the second opening reuses the one folders page and that each
    // click counts once.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        services->usage.clear();
        WgtSetting* menu = openMenu(QPoint(900, 70));
        menu->findChild<QPushButton*>(QStringLiteral("pBtnSetting"))->click();
        EXPECT_EQ(services->usage, QStringList { QStringLiteral("pcpersonal_set") });
        EXPECT_FALSE(menu->isVisible());
        const QList<WgtPathConfig*> pages = window->findChildren<WgtPathConfig*>();
        ASSERT_EQ(pages.size(), 1) << "one page for the window's life";
        QWidget* frame = pages.first()->window();
        EXPECT_TRUE(pages.first()->isVisible());
        // The page's top-level frame covers the window exactly, at the window's global position.
        EXPECT_EQ(frame->geometry(), QRect(window->mapToGlobal(QPoint()), window->size()));

        pages.first()->findChild<QPushButton*>(QStringLiteral("pBtnClose"))->click();
        EXPECT_FALSE(frame->isVisible());
    }
}

TEST_F(SettingsMenuTest, UpdateEntryAsksForTheUpdateWindowOnce)
{
    QSignalSpy asked(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalShowCheckUpdateWnd);
    WgtSetting* menu = openMenu(QPoint(900, 70));
    menu->findChild<QPushButton*>(QStringLiteral("pBtnCheckUpdate"))->click();
    EXPECT_EQ(asked.count(), 1);
    // No usage is recorded for this entry; the empty list is checked right after the click.
    EXPECT_TRUE(services->usage.isEmpty()) << "the update window counts its own opening";
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(SettingsMenuTest, AboutAndLanguagePagesCoverTheWindow)
{
    // Calls each slot through a member pointer, twice, so the check below can see each page is
    // made only once.
    for (auto open : { &VornVmsClient::slotShowAboutWnd, &VornVmsClient::slotShowChangeLanguageWnd }) {
        (window.get()->*open)();
        (window.get()->*open)();
    }
    const QList<WgtAbout*> abouts = window->findChildren<WgtAbout*>();
    const QList<WgtChangeLanguage*> languages = window->findChildren<WgtChangeLanguage*>();
    ASSERT_EQ(abouts.size(), 1) << "made once";
    ASSERT_EQ(languages.size(), 1) << "made once";
    // Both pointers are cast to QWidget so they fit in one initializer list.
    for (QWidget* page : { static_cast<QWidget*>(abouts.first()), static_cast<QWidget*>(languages.first()) }) {
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->window()->size(), window->size());
    }
}

TEST_F(SettingsMenuTest, TheApplicationNameFromTheCloudShowsAsPlainText)
{
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signal_changeAppName(QStringLiteral("<b>门店</b>"));
    auto* name = window->titleWidget()->findChild<QLabel*>(QStringLiteral("lab_Title"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("<b>门店</b>"));
    // With PlainText set, the tags show as literal characters and are not rendered.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
}
