// The store alerts: the alert-sound settings page in the main window, with
// its sound list open and with a WeChat state that could not be read, and
// the member alert dialog filled from the demo cloud's members and pictures,
// also as pushed when the member look-up failed.
#include "Gallery.h"

#include "cloud/ZRHttpData.h"
#include "mainwindow/PagePlaceholder.h"
#include "mainwindow/VornVmsClient.h"
#include "notices/DigitalStoreSettings.h"
#include "notices/DigitalStoreSettingsWidget.h"
#include "notices/ZRSuspectAlertDlg.h"
#include "provider/logbase/AppPaths.h"
#include "tests/support/DemoCloudFixture.h"
#include "webimage/MemberInfoModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

// Signed in to the demo cloud, so the store service answers.
bool signIn(const GalleryContext& context)
{
    // With no fixture there is nothing to sign in to, and every caller turns false into an empty
    // Shot.
    vntest::DemoCloudFixture* cloud = context.cloud();
    if (!cloud)
        return false;
    // This writes into the process-wide ZRHttpData singleton, so the phone and token stay set for
    // scenes that run later in the same process.
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    login.setPhone(context.demoPhone());
    login.setToken(cloud->currentToken(context.demoPhone()));
    return true;
}

// An uploaded "Ring" sound that is the chosen one.
void chooseUploadedRing()
{
    // mkpath must come first, because opening a file in a folder that does not exist fails.
    const QString folder = QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("Assets/sound"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("Ring.wav"));
    // The temporary QFile creates or empties Ring.wav and closes it at once, leaving an empty file
    // for the settings to name.
    QFile(file).open(QIODevice::WriteOnly);
    // The custom pair and the chosen pair name the same file, so the page shows Ring both as the
    // uploaded sound and as the selected one.
    DigitalStoreSettings settings;
    settings.setString(DigitalStoreSettings::kCustomName, QStringLiteral("Ring"));
    settings.setString(DigitalStoreSettings::kCustomFile, file);
    settings.setString(DigitalStoreSettings::kMusicName, QStringLiteral("Ring"));
    settings.setString(DigitalStoreSettings::kFile, file);
}

// The fixture's members as pushed alerts, completed as the store completes
// them, or as pushed only when the store's look-up failed.
ZRSuspectAlertDlg::Alerts memberAlerts(const GalleryContext& context, bool lookedUp)
{
    ZRSuspectAlertDlg::Alerts alerts;
    // This relies on the caller having signed in first, which already returned false when cloud()
    // is null.
    const QString root = context.cloud()->root();
    for (const QJsonValue& value : context.fixture().value(QStringLiteral("members")).toArray()) {
        QJsonObject member = value.toObject();
        // Fixture picture URLs carry a {root} marker. For example, "{root}/a.jpg" becomes the
        // cloud root followed by "/a.jpg", so the dialog fetches the pictures from the running
        // fixture.
        for (const char* key : { "picUrl", "personPicUrl" })
            member.insert(QLatin1String(key),
                member.value(QLatin1String(key)).toString().replace(QStringLiteral("{root}"), root));
        auto alert = MemberInfoModel::fromPush(member);
        // Every alert gets detailsMissing, and it is true only for the failed look-up case. The
        // member id, name, phone and points are copied only when the look-up succeeded, so
        // otherwise they keep whatever fromPush set.
        alert->detailsMissing = !lookedUp;
        if (lookedUp) {
            alert->memberId = member.value(QStringLiteral("memberId")).toString();
            alert->memberName = member.value(QStringLiteral("memberName")).toString();
            alert->phone = member.value(QStringLiteral("phone")).toString();
            alert->points = member.value(QStringLiteral("points")).toInt();
        }
        alerts.append(alert);
    }
    return alerts;
}

// Turns the event loop until done() holds, but never without end.
void settleUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    // The wait is capped at 15000 ms. Each processEvents call runs for at most 20 ms, so done() is
    // checked again about every 20 ms. If done() never holds, the scene goes on after about 15
    // seconds with whatever is showing.
    while (!done() && clock.elapsed() < 15000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool showsPicture(const QWidget& dialog, const char* label)
{
    // The found label is dereferenced without a check, so the dialog must have a QLabel with that
    // object name. A non-null pixmap means the picture has arrived.
    return !dialog.findChild<QLabel*>(QLatin1String(label))->pixmap(Qt::ReturnByValue).isNull();
}

Shot alertDialog(
    const GalleryContext& context, const std::function<void(ZRSuspectAlertDlg&)>& then, bool lookedUp = true)
{
    if (!signIn(context))
        return {};
    auto dialog = std::make_unique<ZRSuspectAlertDlg>();
    // An empty player keeps appending alerts from playing any sound.
    dialog->setSoundPlayer([](const QString&) {});
    dialog->AppendAlerts(memberAlerts(context, lookedUp));
    // The pictures come from the demo cloud.
    settleUntil([&dialog] { return showsPicture(*dialog, "leftImg") && showsPicture(*dialog, "rightImg"); });
    // then runs only after both pictures show (or the wait ran out), so its clicks act on a fully
    // loaded dialog.
    then(*dialog);
    // The points notice is a window of its own over the dialog.
    QWidget* shown = dialog.get();
    Shot shot = Shot::of(std::move(dialog));
    // Every visible top-level widget whose parent is the dialog is added to the picture alongside
    // it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->parentWidget() == shown && window->isVisible())
            shot.add(window);
    }
    return shot;
}

} // namespace

void addStoreScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("notices");
    gallery.add(folder, QStringLiteral("DigitalStoreSettingsWidget-in-window"), [](const GalleryContext& context) {
        if (!signIn(context))
            return Shot();
        chooseUploadedRing();
        Shot shot;
        // shot.add hands back the widget it took, and the cast restores the client type so its
        // children can be searched.
        auto* window = static_cast<VornVmsClient*>(shot.add(new VornVmsClient()));
        window->setGeometry(QApplication::primaryScreen()->geometry());
        window->show();
        // The placeholder's signal is emitted directly, so the window reacts as it would to that
        // signal, with no click needed.
        emit window->findChild<PagePlaceholder*>(QStringLiteral("m_pListWidget"))->signalDigitalStoreSettings();
        letPagePaint(window);
        return shot;
    });
    gallery.add(folder, QStringLiteral("DigitalStoreSettingsWidget-sound-list"), [](const GalleryContext& context) {
        if (!signIn(context))
            return Shot();
        auto page = std::make_unique<DigitalStoreSettingsWidget>();
        page->resize(1057, 513);
        page->show();
        // The update slot is run by hand once the page is shown, because nothing else here starts
        // it.
        page->slotUpdataSet();
        page->findChild<QRadioButton*>(QStringLiteral("mrbOpen"))->click();
        letPagePaint(page.get());
        auto* combo = page->findChild<QComboBox*>(QStringLiteral("mcbbMusic"));
        // The open combo list is its own top-level window. musicList()->window() finds that
        // window, so the picture holds both the page and its popup. Only the page goes into owned,
        // since the popup belongs to it.
        combo->showPopup();
        Shot shot;
        QWidget* popup = page->musicList()->window();
        shot.windows << page.get() << popup;
        shot.owned.push_back(std::move(page));
        return shot;
    });
    gallery.add(folder, QStringLiteral("DigitalStoreSettingsWidget-status-unknown"), [](const GalleryContext& context) {
        if (!signIn(context))
            return Shot();
        // The 500 reply for the WeChat push path has to be queued before slotUpdataSet sends its
        // requests, so that reading the state fails.
        context.cloud()->queueReply({ { QStringLiteral("path"), QStringLiteral("/gw/appapi/setting/getWeixinPush") },
            { QStringLiteral("httpStatus"), 500 } });
        auto page = std::make_unique<DigitalStoreSettingsWidget>();
        page->resize(1057, 513);
        page->show();
        page->slotUpdataSet();
        letPagePaint(page.get());
        return Shot::of(std::move(page));
    });
    gallery.add(folder, QStringLiteral("ZRSuspectAlertDlg-member-unknown"), [](const GalleryContext& context) {
        // Passing false builds the alerts as pushed, without the member details a look-up fills
        // in.
        return alertDialog(context, [](ZRSuspectAlertDlg&) {}, false);
    });
    const auto twoAlerts
        = [](const GalleryContext& context) { return alertDialog(context, [](ZRSuspectAlertDlg&) {}); };
    // The same scene is registered twice under one name: once composited and once without a
    // compositor.
    gallery.add(folder, QStringLiteral("ZRSuspectAlertDlg-two-alerts"), twoAlerts);
    gallery.addUncomposited(folder, QStringLiteral("ZRSuspectAlertDlg-two-alerts"), twoAlerts);
    gallery.add(folder, QStringLiteral("ZRSuspectAlertDlg-editing-points"), [](const GalleryContext& context) {
        return alertDialog(context, [](ZRSuspectAlertDlg& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("m_pBtnRight"))->click();
            // After the right button is clicked, the scene waits again for both pictures, because
            // the click can change what they show.
            settleUntil([&dialog] { return showsPicture(dialog, "leftImg") && showsPicture(dialog, "rightImg"); });
            dialog.findChild<QPushButton*>(QStringLiteral("btn_edit"))->click();
            dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_points"))->setText(QStringLiteral("160"));
        });
    });
    gallery.add(folder, QStringLiteral("ZRSuspectAlertDlg-points-saved"), [](const GalleryContext& context) {
        return alertDialog(context, [](ZRSuspectAlertDlg& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("btn_edit"))->click();
            dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_points"))->setText(QStringLiteral("150"));
            dialog.slotSaveAll();
            // Opacity above 0.99 means a dialog other than this one has finished fading in, so the
            // notice is pictured fully opaque rather than mid-fade.
            settleUntil([&dialog] {
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (window != &dialog && qobject_cast<QDialog*>(window) && window->isVisible()
                        && window->windowOpacity() > 0.99)
                        return true;
                }
                return false;
            });
        });
    });
}
