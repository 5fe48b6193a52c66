/*
 * Checks two small preference pages in process: the about page's version line, logo and close
 * button, and the language page's preselection and saving. The language tests share the
 * process-wide local configuration singleton, so their fixture resets it before and after each
 * test. stored() reloads it, so what is compared is what was written to the file, not the page's
 * in-memory choice.
 */
#include "foundation/ClientVersion.h"
#include "preferences/WgtAbout.h"
#include "preferences/WgtChangeLanguage.h"
#include "provider/sharedata/Language.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/support/LocalConfigReset.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

VnLocalConfig& config()
{
    return Base::CSingleton<VnLocalConfig>::Instance();
}

class LanguagePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        vntest::resetLocalConfig();
    }
    void TearDown() override
    {
        vntest::resetLocalConfig();
    }
    // What the configuration file holds, as the next start reads it.
    static QString stored()
    {
        config().Reload();
        return QString::fromUtf8(vn::GetLanguage());
    }
};

} // namespace

TEST(AboutPage, ShowsTheBuildsVersionAndClosesWithoutGoingAway)
{
    QStringList parts = QString::fromLatin1(vn::kClientVersion).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    WgtAbout page;
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("lab_Version"))->text(),
        QStringLiteral("Version ") + parts.mid(0, 4).join(QLatin1Char('.')));
    EXPECT_FALSE(page.findChild<QLabel*>(QStringLiteral("labelLogo"))->pixmap(Qt::ReturnByValue).isNull());

    QSignalSpy closed(&page, &WgtAbout::signalClose);
    page.findChild<QPushButton*>(QStringLiteral("pBtnClose"))->click();
    page.findChild<QPushButton*>(QStringLiteral("pBtnClose"))->click();
    EXPECT_EQ(closed.count(), 2) << "once per click";
}

TEST_F(LanguagePage, PreselectsChineseOnlyForTheWordChinese)
{
    // Only the exact lowercase word selects index 0; any other value, including the capitalised
    // word, falls to index 1.
    const std::pair<const char*, int> table[] = { { "chinese", 0 }, { "english", 1 }, { "", 1 }, { "Chinese", 1 } };
    for (const auto& [word, index] : table) {
        config().SetValue(QStringLiteral("language"), QString::fromLatin1(word));
        // A freshly built page per row, since the preselection is checked after each value is set.
        WgtChangeLanguage page;
        EXPECT_EQ(page.findChild<QComboBox*>(QStringLiteral("cBoxLanguage"))->currentIndex(), index) << word;
    }
}

TEST_F(LanguagePage, OkStoresTheChoiceCancelAndCloseStoreNothing)
{
    WgtChangeLanguage page;
    auto* combo = page.findChild<QComboBox*>(QStringLiteral("cBoxLanguage"));
    QSignalSpy closed(&page, &WgtChangeLanguage::signalClose);

    combo->setCurrentIndex(1);
    for (const char* button : { "pBtnCancel", "pBtnClose" }) {
        page.findChild<QPushButton*>(QLatin1String(button))->click();
        EXPECT_EQ(stored(), QStringLiteral("chinese")) << button;
    }
    EXPECT_EQ(combo->currentIndex(), 1) << "the choice stays on the page";

    page.findChild<QPushButton*>(QStringLiteral("pBtnSure"))->click();
    EXPECT_EQ(stored(), QStringLiteral("english"));
    combo->setCurrentIndex(0);
    page.findChild<QPushButton*>(QStringLiteral("pBtnSure"))->click();
    EXPECT_EQ(stored(), QStringLiteral("chinese"));
    // Each of the four clicks, Cancel, Close and Sure twice, emits signalClose once.
    EXPECT_EQ(closed.count(), 4);
}
