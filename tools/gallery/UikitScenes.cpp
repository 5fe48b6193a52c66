// The UI kit's windows in their main states.
#include "Gallery.h"
#include "SampleWidgets.h"

#include "mainwindow/DatabaseNotice.h"
#include "mainwindow/MendedRecordingsNotice.h"
#include "mainwindow/PushLinkDownNotice.h"
#include "mainwindow/PushUnavailableNotice.h"
#include "provider/sharedata/HostUrl.h"
#include "uikit/DlgModalBase.h"
#include "uikit/LinkOpener.h"
#include "uikit/PageLoadFailure.h"
#include "uikit/VnDlgWaiting.h"
#include "uikit/VnFramelessDialog.h"
#include "uikit/VnMessageBox.h"
#include "uikit/VnTip.h"
#include "uikit/WgtFullScreenHelper.h"
#include "uikit/WgtLoading.h"
#include "uikit/WgtModalBase.h"
#include "uikit/ZRToastDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QJsonArray>
#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QStringList deviceNames(const GalleryContext& context)
{
    QStringList names;
    // Names follow fixture order. A device without a name adds an empty string, so positions still
    // match the fixture.
    for (const QJsonValue& device : context.fixture().value(QStringLiteral("devices")).toArray())
        names << device.toObject().value(QStringLiteral("name")).toString();
    return names;
}

// A stand-in main window at the top-left of the screen with the frame over it.
template <typename Frame> Frame* overSampleWindow(Shot& shot, const GalleryContext& context)
{
    auto* window = static_cast<SampleWindow*>(shot.add(new SampleWindow(deviceNames(context))));
    window->move(0, 0);
    window->show();
    // The frame is parented to the window but placed in global coordinates at the window's
    // top-left and given the same size, so on screen it covers the window exactly.
    auto* frame = new Frame(window);
    frame->move(window->mapToGlobal(window->rect().topLeft()));
    frame->resize(window->size());
    // The window is added to the shot before the frame, and both are pictured.
    shot.add(frame);
    return frame;
}

} // namespace

void addUikitScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("uikit");
    gallery.add(folder, QStringLiteral("VnMessageBox-type0-success"),
        messageBoxScene(MsgSuccess, QStringLiteral("提示"), QStringLiteral("保存成功"), false));
    // One Scene value is reused for the composited and uncomposited entries, so both show the same
    // dialog.
    const Gallery::Scene question
        = messageBoxScene(MsgWarning, QStringLiteral("提示"), QStringLiteral("确定要退出软件吗？"), true);
    gallery.add(folder, QStringLiteral("VnMessageBox-type1-warning"), question);
    gallery.addUncomposited(folder, QStringLiteral("VnMessageBox-type1-warning"), question);
    gallery.add(folder, QStringLiteral("VnMessageBox-type2-error"),
        messageBoxScene(
            MsgError, QStringLiteral("告警"), QStringLiteral("网络异常或账号登录异常，请重新登录。"), false));
    gallery.add(folder, QStringLiteral("VnMessageBox-type3-text"), [](const GalleryContext& context) {
        // The device name is only known once the scene runs with a context. So the scene is built
        // inside and called at once with that context.
        const QString device = deviceNames(context).value(0);
        return messageBoxScene(
            MsgTextOnly, QStringLiteral("提示"), QStringLiteral("确定要删除设备“%1”吗？").arg(device), true)(context);
    });
    // The final true makes this a notice, which hides both cancel and close and leaves only the
    // confirming button.
    gallery.add(folder, QStringLiteral("VnMessageBox-notice"),
        messageBoxScene(MsgWarning, QStringLiteral("警告"), QStringLiteral("账号在其他设备登录"), false, true));

    gallery.add(folder, QStringLiteral("VnTip-success"), [](const GalleryContext&) {
        return Shot::of(std::make_unique<VnTip>(VnTip::Success, QStringLiteral("保存成功"), 60000));
    });
    gallery.add(folder, QStringLiteral("VnTip-failure"), [](const GalleryContext&) {
        return Shot::of(std::make_unique<VnTip>(VnTip::Failure, QStringLiteral("重命名失败，请稍后重试"), 60000));
    });

    // Failures that used to read as empty results, in the texts the translation gives them.
    const std::pair<const char*, const char*> failureTips[] = {
        { "AlarmVedioPage", "Failed to get the alarms. Please check the network and search again." },
        { "VornVmsClient", "Failed to get the device list. Please check the network and refresh." },
    };
    for (const auto& [context, source] : failureTips) {
        gallery.add(folder, QStringLiteral("VnTip-failure-%1").arg(QLatin1String(context)),
            [context = context, source = source](const GalleryContext&) {
                return Shot::of(
                    std::make_unique<VnTip>(VnTip::Failure, QCoreApplication::translate(context, source), 60000));
            });
    }
    const std::pair<const char*, VnDataBase::Trouble> databaseNotices[] = {
        { "not-saved", VnDataBase::Trouble::NotSaved },
        { "started-afresh", VnDataBase::Trouble::StartedAfresh },
    };
    for (const auto& [name, trouble] : databaseNotices) {
        gallery.add(folder, QStringLiteral("VnMessageBox-database-%1").arg(QLatin1String(name)),
            [trouble = trouble](const GalleryContext& context) {
                return messageBoxScene(MsgWarning, DatabaseNotice::title(), DatabaseNotice::text(trouble), false, true)(
                    context);
            });
    }
    for (int count : { 1, 7 }) {
        gallery.add(folder, QStringLiteral("VnMessageBox-recordings-mended-%1").arg(count),
            [count](const GalleryContext& context) {
                QStringList files;
                // For count 7, i runs 0 to 6 and gives seven names that differ in one digit. Count
                // 1 shows the single-file wording.
                for (int i = 0; i < count; ++i)
                    files << QStringLiteral("/home/demo/Videos/大门摄像头-sdk-demo-0001-20231115-08-3%1-05.mp4").arg(i);
                return messageBoxScene(MsgWarning, MendedRecordingsNotice::title(),
                    MendedRecordingsNotice::text(files), false, true)(context);
            });
    }
    gallery.add(folder, QStringLiteral("VnMessageBox-push-unavailable"), [](const GalleryContext& context) {
        return messageBoxScene(MsgWarning, PushUnavailableNotice::title(), PushUnavailableNotice::text(), false, true)(
            context);
    });
    gallery.add(folder, QStringLiteral("VnMessageBox-link-not-opened"), [](const GalleryContext& context) {
        // The link is the web host's base URL with a page path appended, so the failure text names
        // the address the app would open.
        const QUrl page(vn::GetHostUrl(vn::HOST_WEB) + QStringLiteral("rumo/privacy.html"));
        return messageBoxScene(MsgWarning, LinkOpener::tr("Tip"), LinkOpener::failureText(page), false, true)(context);
    });
    // What the page area says in place of a page that did not come, for each cause.
    const std::pair<const char*, PageLoadFailure::Cause> pageFailures[] = {
        { "server-error", PageLoadFailure::ServerError },
        { "unreachable", PageLoadFailure::Unreachable },
        { "no-answer", PageLoadFailure::NoAnswer },
        { "certificate", PageLoadFailure::Certificate },
        { "redirects", PageLoadFailure::TooManyRedirects },
    };
    for (const auto& [name, cause] : pageFailures) {
        gallery.add(folder, QStringLiteral("PageLoadFailure-%1").arg(QLatin1String(name)),
            [cause = cause](const GalleryContext&) {
                auto area = std::make_unique<QWidget>();
                area->resize(900, 560);
                auto* failure = new PageLoadFailure(area.get());
                failure->setCause(cause);
                // The failure view is given the whole 900 by 560 area. It is placed after
                // setCause, so the cause is already set when the area is pictured.
                failure->setGeometry(area->rect());
                return Shot::of(std::move(area));
            });
    }
    gallery.add(folder, QStringLiteral("VnTip-push-link-down"), [](const GalleryContext&) {
        return Shot::of(std::make_unique<VnTip>(VnTip::Failure, PushLinkDownNotice::text(), 60000));
    });

    // These translucent windows also as they look where no compositor blends them.
    const std::pair<const char*, Gallery::Scene> translucent[] = {
        { "ZRToastDlg",
            [](const GalleryContext& context) {
                auto toast = std::make_unique<ZRToastDlg>();
                toast->setTextAndShow(QStringLiteral("“%1”已添加到我的关注").arg(deviceNames(context).value(1)), 60);
                return Shot::of(std::move(toast));
            } },
        { "VnDlgWaiting",
            [](const GalleryContext&) {
                QWidget* desktop = QApplication::desktop();
                auto waiting = std::make_unique<VnDlgWaiting>(QStringLiteral("加载中，请等待..."), 60000, desktop);
                // The movie is started by hand so the label shows an animation frame rather than
                // nothing.
                waiting->findChild<QLabel*>(QStringLiteral("lab_Movie"))->movie()->start();
                return Shot::of(std::move(waiting));
            } },
        { "WgtLoading",
            [](const GalleryContext&) {
                auto loading = std::make_unique<WgtLoading>();
                loading->setFixedSize(350, 100);
                return Shot::of(std::move(loading));
            } },
        { "DlgModalBase-closing-over-window",
            [](const GalleryContext& context) {
                Shot shot;
                auto* mask = overSampleWindow<DlgModalBase<WgtLoading>>(shot, context);
                mask->content()->setFixedSize(350, 100);
                mask->content()->setLoadingText(QStringLiteral("关闭中..."));
                return shot;
            } },
        { "DlgModalBase-leavable-read-over-window",
            [](const GalleryContext& context) {
                Shot shot;
                auto* mask = overSampleWindow<DlgModalBase<WgtLoading>>(shot, context);
                mask->content()->setFixedSize(350, 100);
                mask->content()->setLoadingText(QStringLiteral("加载中..."));
                // Unlike the closing scene, this one is marked leavable, which is the only
                // difference between the two mask scenes.
                mask->content()->setLeavable(true);
                return shot;
            } },
        { "WgtModalBase-over-window",
            [](const GalleryContext& context) {
                Shot shot;
                overSampleWindow<WgtModalBase<SamplePage>>(shot, context);
                return shot;
            } },
    };
    // Each translucent scene is registered twice under the same name, composited and uncomposited.
    for (const auto& [name, scene] : translucent) {
        gallery.add(folder, QLatin1String(name), scene);
        gallery.addUncomposited(folder, QLatin1String(name), scene);
    }

    gallery.add(folder, QStringLiteral("WgtFullScreenHelper-exit-hint"), [](const GalleryContext& context) {
        Shot shot;
        auto* window = static_cast<SampleWindow*>(shot.add(new SampleWindow(deviceNames(context))));
        auto* helper = new WgtFullScreenHelper(window);
        helper->setObjectName(QStringLiteral("WgtFullScreenHelper"));
        auto* inside = new QVBoxLayout(helper);
        auto* video = new QLabel(deviceNames(context).value(0), helper);
        video->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        video->setStyleSheet(QStringLiteral("background:#2B2F36;color:#8A9099;font-size:24px;padding:24px;"));
        inside->addWidget(video);
        window->move(0, 0);
        window->show();
        // No window manager runs under Xvfb to fill the screen: the helper
        // starts at the screen's size, as a manager would make it.
        helper->setGeometry(QApplication::primaryScreen()->geometry());
        // The helper is sized to the screen before switching, so the full-screen layout starts at
        // the screen's size.
        helper->switchFullScreen();
        // The pictured list is replaced, so only the full-screen helper and its exit tip are shot,
        // not the window beneath.
        shot.windows.clear();
        shot.windows << helper << helper->exitTip();
        return shot;
    });
}

Gallery::Scene messageBoxScene(int type, const QString& title, const QString& text, bool showCancel, bool notice)
{
    // Every argument is captured by value, so the scene can run long after this call returns. Each
    // run builds a fresh dialog.
    return [=](const GalleryContext&) {
        auto dialog = std::make_unique<VnFramelessDialog<VnMessageBox>>();
        dialog->content()->setContent(type, title, text, showCancel);
        // A notice hides the cancel and close controls after setContent, overriding whatever
        // showCancel asked for.
        if (notice) {
            dialog->content()->setCancelVisible(false);
            dialog->content()->setCloseVisible(false);
        }
        return Shot::of(std::move(dialog));
    };
}
