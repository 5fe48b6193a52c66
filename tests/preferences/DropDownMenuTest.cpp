/*
 * Tests the two drop-down menus. The setting menu is sized from its widest shown text plus 63 px
 * and hides and disables its unused entries. Each of its entries, whether clicked or invoked by
 * slot name, emits only its own signal once and then hides the menu, and its red-dot slot sets an
 * icon on the update entry. The platform menu's two entries behave the same way. Both menus hide
 * on a focus loss only when the pointer lies outside them.
 */
#include "preferences/WgtSetting.h"
#include "preferences/WgtZongzhiInfoSetting.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A missing button is reported as a nonfatal failure naming it, and the lookup result is still
// returned to the caller.
QPushButton* button(QWidget* menu, const char* name)
{
    auto* found = menu->findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

TEST(SettingMenu, IsWidestShownTextPlus63WideAndTallEnoughForItsEntries)
{
    WgtSetting menu;
    // The style sheet's 14 px face, measured on its own, blanks included.
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    // The widest of the three shown texts decides the width. Two of them carry four leading blanks
    // that add to their advance. If the widest measured 56 px, the menu must be 119 px wide.
    const int widest = std::max({ metrics.horizontalAdvance(QStringLiteral("使用指南")),
        metrics.horizontalAdvance(QStringLiteral("    检查更新")),
        metrics.horizontalAdvance(QStringLiteral("    设置")) });
    const QSize size = menu.size();
    EXPECT_EQ(size.width(), widest + 63);
    menu.show();
    EXPECT_EQ(menu.size(), size) << "its layout keeps the size";
    int lowest = 0;
    for (const char* shown : { "pBtnUserManual", "pBtnCheckUpdate", "pBtnSetting" }) {
        const QPushButton* entry = button(&menu, shown);
        EXPECT_GE(entry->height(), 32) << shown << " is not squeezed";
        // mapTo converts each entry's bottom edge into menu coordinates. lowest keeps the greatest
        // of them, which is the bottom of the last shown entry.
        lowest = std::max(lowest, entry->mapTo(&menu, QPoint(0, entry->height())).y());
    }
    EXPECT_GE(menu.height() - lowest, 8) << "the last entry keeps the menu's margin below it";
    EXPECT_GT(widest, metrics.horizontalAdvance(QStringLiteral("检查更新"))) << "the leading blanks count";

    // Each unused entry must be both hidden and disabled; being hidden alone does not pass.
    for (const char* hidden : { "pBtnRecordDown", "pBtnChgPswd", "pBtnFeedBack", "pBtnAbout", "pBtnChgLanguage" }) {
        EXPECT_TRUE(button(&menu, hidden)->isHidden()) << hidden;
        EXPECT_FALSE(button(&menu, hidden)->isEnabled()) << hidden;
    }
    EXPECT_EQ(button(&menu, "pBtnCheckUpdate")->text(), QStringLiteral("    检查更新"));
}

TEST(SettingMenu, EachEntryAnnouncesOnceWhileShownAndThenHides)
{
    const struct {
        const char* button;
        void (WgtSetting::*signal)();
    } entries[] = {
        { "pBtnUserManual", &WgtSetting::signalUserManual },
        { "pBtnCheckUpdate", &WgtSetting::signalShowCheckUpdateWnd },
        { "pBtnSetting", &WgtSetting::signalShowPathSettingWnd },
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.button);
        WgtSetting menu;
        menu.show();
        int heard = 0;
        bool shownWhenHeard = false;
        // The lambda records visibility at the moment of emission. This proves the signal is sent
        // before the menu hides itself.
        QObject::connect(&menu, entry.signal, [&] {
            ++heard;
            shownWhenHeard = menu.isVisible();
        });
        // signalRecordDown belongs to a hidden entry. Its spy shows that a click on a shown entry
        // does not also announce that one.
        QSignalSpy others(&menu, &WgtSetting::signalRecordDown);
        button(&menu, entry.button)->click();
        EXPECT_EQ(heard, 1);
        EXPECT_TRUE(shownWhenHeard) << "the receiver runs before the menu hides";
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(others.count(), 0);
    }
}

TEST(SettingMenu, EveryEntrySlotAnnouncesItsOwnSignalAndHides)
{
    const struct {
        const char* slot;
        void (WgtSetting::*signal)();
    } entries[] = {
        { "on_pBtnUserManual_clicked", &WgtSetting::signalUserManual },
        { "on_pBtnRecordDown_clicked", &WgtSetting::signalRecordDown },
        { "on_pBtnChgPswd_clicked", &WgtSetting::signalShowChgPswdWnd },
        { "on_pBtnFeedBack_clicked", &WgtSetting::signalFeedBack },
        { "on_pBtnCheckUpdate_clicked", &WgtSetting::signalShowCheckUpdateWnd },
        { "on_pBtnSetting_clicked", &WgtSetting::signalShowPathSettingWnd },
        { "on_pBtnAbout_clicked", &WgtSetting::signalShowAboutWnd },
        { "on_pBtnChgLanguage_clicked", &WgtSetting::signalChangeLanguage },
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.slot);
        WgtSetting menu;
        menu.show();
        int heard = 0;
        int all = 0;
        QObject::connect(&menu, entry.signal, [&] { ++heard; });
        // The chosen signal gets two receivers: heard counts only it, and all counts every listed
        // signal. all staying at 1 therefore means no other entry's signal fired.
        for (const auto& any : entries)
            QObject::connect(&menu, any.signal, [&] { ++all; });
        // Invoking by name reaches the slots of hidden entries too, which a click cannot.
        ASSERT_TRUE(QMetaObject::invokeMethod(&menu, entry.slot));
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(all, 1) << "no other entry is announced";
        EXPECT_FALSE(menu.isVisible());
    }
}

TEST(SettingMenu, RedDotSlotMarksTheUpdateEntryOnlyWhenAskedAndShowsTheMenu)
{
    for (const bool dot : { false, true }) {
        WgtSetting menu;
        // The slot shows the menu as well as setting the mark. The update entry has an icon only
        // when the dot is asked for.
        menu.func_isShowRedDot(dot);
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(button(&menu, "pBtnCheckUpdate")->icon().isNull(), !dot);
    }
}

TEST(PlatformMenu, EachEntryAnnouncesOnceAndHides)
{
    const struct {
        const char* button;
        void (WgtZongzhiInfoSetting::*signal)();
        void (WgtZongzhiInfoSetting::*other)();
    } entries[] = {
        { "pBtnPlatform", &WgtZongzhiInfoSetting::signalShowZongzhiPlatform,
            &WgtZongzhiInfoSetting::signalShowZongzhiInfoEdit },
        { "pBtnInfoEdit", &WgtZongzhiInfoSetting::signalShowZongzhiInfoEdit,
            &WgtZongzhiInfoSetting::signalShowZongzhiPlatform },
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.button);
        WgtZongzhiInfoSetting menu;
        menu.show();
        QSignalSpy chosen(&menu, entry.signal);
        QSignalSpy other(&menu, entry.other);
        button(&menu, entry.button)->click();
        EXPECT_EQ(chosen.count(), 1);
        EXPECT_EQ(other.count(), 0);
        EXPECT_FALSE(menu.isVisible());
    }
}

// Both drop-downs: a focus loss with the pointer over the menu keeps it; elsewhere it hides.
TEST(DropDownMenus, LosingTheFocusHidesThemOnlyWhenThePointerIsOutside)
{
    // Each maker returns its menu as a QWidget, so one loop drives both menu types through the
    // same checks.
    const std::function<std::unique_ptr<QWidget>()> makers[] = {
        [] { return std::make_unique<WgtSetting>(); },
        [] { return std::make_unique<WgtZongzhiInfoSetting>(); },
    };
    for (const auto& make : makers) {
        for (const bool inside : { true, false }) {
            std::unique_ptr<QWidget> menu = make();
            SCOPED_TRACE(menu->objectName().toStdString() + (inside ? " inside" : " outside"));
            menu->move(200, 200);
            menu->show();
            // The pointer is put 10 px inside the top-left corner, or 30 px above and left of it.
            QCursor::setPos(inside ? menu->mapToGlobal(QPoint(10, 10)) : menu->mapToGlobal(QPoint(-30, -30)));
            // Without this check, a platform that ignores setPos would make the visibility result
            // meaningless.
            ASSERT_EQ(QRect(menu->mapToGlobal(QPoint()), menu->size()).contains(QCursor::pos()), inside)
                << "the platform keeps the pointer where it was put";
            // The focus-out is delivered synchronously with sendEvent, so visibility can be read
            // right after it.
            QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(menu.get(), &lost);
            EXPECT_EQ(menu->isVisible(), inside);
        }
    }
}
