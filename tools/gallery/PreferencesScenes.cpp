// The preference windows: the settings drop-down under the title bar's
// button, the folders, about and language pages over the main window, the
// integrated-platform drop-down, the Wi-Fi QR dialog and its code, the
// permission windows, and the update window's offer, progress and no-update
// pages and its notice of a refused installer.
#include "Gallery.h"

#include "foundation/WifiQrText.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/VornVmsClient.h"
#include "media/PlayAppCode.h"
#include "preferences/AuthMessageBox.h"
#include "preferences/DlgDistributionNetwork.h"
#include "preferences/WgtPathConfig.h"
#include "preferences/WgtAuthority.h"
#include "preferences/WgtRequestAuth.h"
#include "preferences/WgtSetting.h"
#include "preferences/WgtUpdateDetail.h"
#include "preferences/WgtUpdateManager.h"
#include "preferences/WgtUpdateProgress.h"
#include "preferences/WgtZongzhiInfoSetting.h"
#include "tests/support/DemoCloudFixture.h"
#include "uikit/GlobalObj.h"
#include "uikit/VnDlgQRCode.h"
#include "uikit/VnFramelessDialog.h"
#include "uikit/VnMessageBox.h"
#include "uikit/VnTip.h"
#include "uikit/WkeApiTable.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// The main window, sized to the primary screen's whole geometry and handed to the shot through
// add; the setGeometry after showMaximized gives it that size even where nothing maximises it, and
// the scenes below open their pages over it.
VornVmsClient* screenWindow(Shot& shot)
{
    auto* window = static_cast<VornVmsClient*>(shot.add(new VornVmsClient()));
    window->showMaximized();
    window->setGeometry(QApplication::primaryScreen()->geometry());
    return window;
}

// The drop-down where the title bar's settings button puts it.
Shot settingMenu(const GalleryContext& context, const char* hovered)
{
    Shot shot;
    VornVmsClient* window = screenWindow(shot);
    // The title bar shows the demo phone as logged in, so the drop-down opens from the look a
    // signed-in user sees.
    window->titleWidget()->setLoggedInLook(context.demoPhone());
    auto* button = window->titleWidget()->findChild<QPushButton*>(QStringLiteral("m_pBtn_Set"));
    // The anchor is the button's bottom-left corner moved 51 px left and 5 px down, in global
    // coordinates: for a 30 px high button, rect().bottom() is 29, so the local point is (-51,
    // 34).
    const QRect area = button->rect();
    emit window->titleWidget()->signalShowSettingWgt(
        button->mapToGlobal(QPoint(area.left(), area.bottom()) + QPoint(-51, 5)));
    // The emit must have made the drop-down a child of the window for this lookup to find it.
    auto* menu = window->findChild<WgtSetting*>();
    // A null name gives the drop-down untouched; any other value is the object name of the entry
    // to put the pointer over.
    if (hovered) {
        // The style sheet's hover look needs the pointer really over the entry.
        auto* entry = menu->findChild<QPushButton*>(QLatin1String(hovered));
        QCursor::setPos(entry->mapToGlobal(entry->rect().center()));
        // Waiting runs the event loop for 300 ms, so the enter event arrives and the entry
        // repaints in its hover style before the picture.
        QTest::qWait(300);
    }
    // Only the drop-down is listed in the shot's windows; the main window stays shown behind it.
    shot.windows << menu;
    return shot;
}

// A preference page over the main window, as the drop-down or the window opens it.
Shot pageOverWindow(const GalleryContext& context, void (VornVmsClient::*open)())
{
    Shot shot;
    VornVmsClient* window = screenWindow(shot);
    window->titleWidget()->setLoggedInLook(context.demoPhone());
    (window->*open)();
    // The page shows as a separate top-level widget whose parent is the main window; each visible
    // one of these is collected, and hidden ones are skipped.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->parentWidget() == window)
            shot.windows << top;
    }
    return shot;
}

// Fills the name and password fields by object name; empty strings leave the form blank.
std::unique_ptr<DlgDistributionNetwork> wifiDialog(const QString& name, const QString& password)
{
    auto dialog = std::make_unique<DlgDistributionNetwork>();
    dialog->findChild<QLineEdit*>(QStringLiteral("lEdt_Name"))->setText(name);
    dialog->findChild<QLineEdit*>(QStringLiteral("lEdt_Password"))->setText(password);
    return dialog;
}

// The window with the fixture's offer, as a prompting version reply brings it.
std::unique_ptr<WgtUpdateManager> windowWithOffer(const GalleryContext& context, bool force)
{
    auto window = std::make_unique<WgtUpdateManager>();
    // An empty exit action, so nothing runs where the window would exit the application.
    window->setExitApp([] {});
    QJsonObject offer = context.fixture().value(QStringLiteral("versionOffer")).toObject();
    // canUpdate is forced to 1, and isForce to 1 or 0 from the flag, whatever the fixture holds.
    offer.insert(QStringLiteral("canUpdate"), 1);
    offer.insert(QStringLiteral("isForce"), force ? 1 : 0);
    // Two fixed lines come first, and the fixture's own description becomes the third numbered
    // item through %1.
    offer.insert(QStringLiteral("updateDescription"),
        QStringLiteral("1. 回放更流畅，拖动时间轴更快定位\n2. 新增门店通知设置\n3. %1")
            .arg(offer.value(QStringLiteral("updateDescription")).toString()));
    // Wrapped as a reply with code 0 and the offer under data; showCurrentPage then shows the page
    // chosen from it.
    window->applyReply(QJsonObject { { QStringLiteral("code"), 0 }, { QStringLiteral("data"), offer } });
    window->showCurrentPage();
    return window;
}

} // namespace

void addPreferencesScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("preferences");
    // Held as one Scene, so the same callable is added both composited and uncomposited under one
    // name.
    const Gallery::Scene menu = [](const GalleryContext& context) { return settingMenu(context, nullptr); };
    gallery.add(folder, QStringLiteral("WgtSetting-under-settings-button"), menu);
    gallery.addUncomposited(folder, QStringLiteral("WgtSetting-under-settings-button"), menu);
    gallery.add(folder, QStringLiteral("WgtSetting-hovered-update"),
        [](const GalleryContext& context) { return settingMenu(context, "pBtnCheckUpdate"); });
    gallery.add(folder, QStringLiteral("WgtPathConfig-over-window"),
        [](const GalleryContext& context) { return pageOverWindow(context, &VornVmsClient::slotShowPathSettingWnd); });
    gallery.add(folder, QStringLiteral("WgtAbout-over-window"),
        [](const GalleryContext& context) { return pageOverWindow(context, &VornVmsClient::slotShowAboutWnd); });
    gallery.add(folder, QStringLiteral("WgtChangeLanguage-over-window"), [](const GalleryContext& context) {
        return pageOverWindow(context, &VornVmsClient::slotShowChangeLanguageWnd);
    });
    gallery.add(folder, QStringLiteral("WgtZongzhiInfoSetting"), [](const GalleryContext&) {
        auto menu = std::make_unique<WgtZongzhiInfoSetting>();
        // The drop-down alone, moved to (60, 60).
        menu->move(60, 60);
        return Shot::of(std::move(menu));
    });
    gallery.add(folder, QStringLiteral("DlgDistributionNetwork-empty"),
        [](const GalleryContext&) { return Shot::of(wifiDialog(QString(), QString())); });
    gallery.add(folder, QStringLiteral("DlgDistributionNetwork-short-password"), [](const GalleryContext&) {
        auto dialog = wifiDialog(QStringLiteral("门店-2.4G"), QStringLiteral("1234"));
        // The click runs the dialog's own handling of the four-character password before the
        // picture.
        dialog->findChild<QPushButton*>(QStringLiteral("pBtn_GenerateQRCode"))->click();
        return Shot::of(std::move(dialog));
    });
    gallery.add(folder, QStringLiteral("DlgDistributionNetwork-code"), [](const GalleryContext&) {
        auto frame = std::make_unique<VnFramelessDialog<VnDlgQRCode>>();
        frame->setResizable(false);
        // The network name, a password and three zeros go to BuildWifiQrText; its std::string is
        // read as UTF-8 for the code.
        frame->content()->setQRCodeText(
            QString::fromUtf8(BuildWifiQrText("门店-2.4G", "demo pass 1234", 0, 0, 0).c_str()));
        return Shot::of(std::move(frame));
    });
    gallery.add(folder, QStringLiteral("WgtAuthority-apply"),
        [](const GalleryContext&) { return Shot::of(std::make_unique<WgtAuthority>()); });
    gallery.add(folder, QStringLiteral("WgtAuthority-preview-ended"), [](const GalleryContext&) {
        auto overlay = std::make_unique<WgtAuthority>();
        // Index 1 puts the overlay on its second page.
        overlay->setCurrentIndex(1);
        return Shot::of(std::move(overlay));
    });
    gallery.add(folder, QStringLiteral("AuthMessageBox"), [](const GalleryContext&) {
        auto box = std::make_unique<AuthMessageBox>();
        box->setContent(
            QStringLiteral("视频查看权限"), QStringLiteral("完整视频需提交认证资料申请视频查看权限后观看。"));
        return Shot::of(std::move(box));
    });
    gallery.add(folder, QStringLiteral("WgtRequestAuth-page"), [](const GalleryContext& context) {
        vntest::DemoCloudFixture* cloud = context.cloud();
        // Without the demo cloud or the web engine, the scene gives an empty Shot.
        if (!cloud || !initWebEngine())
            return Shot {};
        auto dialog = std::make_unique<WgtRequestAuth>();
        dialog->setGeometry(60, 60, 720, 480);
        dialog->show();
        // The page's URL lies under the demo cloud's root and is passed as a UTF-8 C string.
        dialog->LoadUrl((cloud->root() + QStringLiteral("h5/rumo/people")).toUtf8().constData(), 1);
        // letPagePaint runs before the shot is taken, so the page's content is drawn in it.
        letPagePaint(dialog.get());
        return Shot::of(std::move(dialog));
    });
    gallery.add(folder, QStringLiteral("WgtUpdateDetail-offer"),
        [](const GalleryContext& context) { return Shot::of(windowWithOffer(context, false)); });
    gallery.add(folder, QStringLiteral("WgtUpdateDetail-forced"),
        [](const GalleryContext& context) { return Shot::of(windowWithOffer(context, true)); });
    gallery.add(folder, QStringLiteral("WgtUpdateProgress-63"), [](const GalleryContext& context) {
        auto window = windowWithOffer(context, false);
        // The progress page is shown first, then set to 63.7.
        window->showProgressPage();
        window->setUpdateProgress(63.7);
        return Shot::of(std::move(window));
    });
    // The notice a download that failed its check ends with, as the page shows it.
    gallery.add(folder, QStringLiteral("WgtUpdateDetail-refused-installer"),
        messageBoxScene(MsgError, WgtUpdateDetail::tr("Tip"),
            WgtUpdateDetail::failureText(WgtUpdateDetail::kUnverifiedInstaller), false, true));
    // Transfers that failed, in words: the installer missing on the server, a download cut short.
    for (const auto& [name, result] : { std::pair { "not-found", 22L }, std::pair { "cut-short", 18L } }) {
        // Each pair gives a name suffix and the transfer result for failureText: the first yields
        // WgtUpdateDetail-failed-not-found with result 22.
        gallery.add(folder, QStringLiteral("WgtUpdateDetail-failed-%1").arg(QLatin1String(name)),
            messageBoxScene(MsgError, WgtUpdateDetail::tr("Tip"), WgtUpdateDetail::failureText(result), false, true));
    }
    // A chosen record folder that takes no file.
    gallery.add(folder, QStringLiteral("VnTip-folder-refused"), [](const GalleryContext&) {
        // The path page's sentence takes the error text for the not-writable folder code in place
        // of %1.
        const QString text = WgtPathConfig::tr("This folder cannot be used: %1")
                                 .arg(GlobalObj::instance().GetErrorText(PLAY_APP_CODE_FOLDER_NOT_WRITABLE));
        return Shot::of(std::make_unique<VnTip>(VnTip::Failure, text, 60000));
    });
    gallery.add(folder, QStringLiteral("WgtCheckUpdate-no-update"), [](const GalleryContext&) {
        auto window = std::make_unique<WgtUpdateManager>();
        // With no reply applied, showCurrentPage picks its page from the window's starting state.
        window->showCurrentPage();
        return Shot::of(std::move(window));
    });
    gallery.add(folder, QStringLiteral("WgtCheckUpdate-failed"), [](const GalleryContext&) {
        auto window = std::make_unique<WgtUpdateManager>();
        // A reply holding only code 500 and no data, so the window shows its failed-check page.
        window->applyReply(QJsonObject { { QStringLiteral("code"), 500 } });
        window->showCurrentPage();
        return Shot::of(std::move(window));
    });
}
