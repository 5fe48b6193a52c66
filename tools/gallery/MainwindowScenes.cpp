// The main window and its title bar in their main states.
#include "Gallery.h"

#include "foundation/CSignalCtrlMsg.h"
#include "mainwindow/CTiltlePushButton.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/PageDownloadDialog.h"
#include "mainwindow/VornVmsClient.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/DownloadFailureText.h"
#include "uikit/RunWithLoadingDialog.h"
#include "uikit/VnTip.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

#include <cerrno>
#include <curl/curl.h>

namespace {

// No window manager runs under Xvfb to maximise a window: it is given the screen.
VornVmsClient* maximisedWindow(Shot& shot)
{
    // The client has no parent, so the shot owns it.
    auto* window = static_cast<VornVmsClient*>(shot.add(new VornVmsClient()));
    window->showMaximized();
    // The geometry is set after showMaximized so the window covers the whole primary screen.
    window->setGeometry(QApplication::primaryScreen()->geometry());
    return window;
}

// A title bar across a plain strip, as wide as the main window's form.
CTitleWidget* titleStrip(Shot& shot)
{
    QWidget* strip = shot.add(new QWidget());
    strip->setObjectName(QStringLiteral("TitleStrip"));
    strip->setStyleSheet(QStringLiteral("QWidget#TitleStrip{background:rgb(230,235,240);}"));
    // The strip is 80 pixels high and the title bar 72, leaving 8 pixels of the strip showing
    // below it.
    strip->setGeometry(0, 0, 1328, 80);
    // The title bar is a child of the strip, so only the strip goes into the shot.
    auto* title = new CTitleWidget(strip);
    title->setGeometry(0, 0, 1328, 72);
    strip->show();
    return title;
}

} // namespace

void addMainwindowScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("mainwindow");
    gallery.add(folder, QStringLiteral("VornVmsClient-logged-out"), [](const GalleryContext&) {
        Shot shot;
        maximisedWindow(shot);
        return shot;
    });

    gallery.add(folder, QStringLiteral("VornVmsClient-logged-in"), [](const GalleryContext& context) {
        Shot shot;
        VornVmsClient* window = maximisedWindow(shot);
        window->titleWidget()->setLoggedInLook(context.demoPhone());
        return shot;
    });

    gallery.add(folder, QStringLiteral("VornVmsClient-network-tip"), [](const GalleryContext& context) {
        Shot shot;
        VornVmsClient* window = maximisedWindow(shot);
        window->titleWidget()->setLoggedInLook(context.demoPhone());
        // Selects index 2 on the title bar before the signal is emitted.
        window->titleWidget()->SetCurSelectIndex(2);
        emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalShowNetworkNotConnect();
        // Every tip under the window is pictured above it.
        for (VnTip* tip : window->findChildren<VnTip*>())
            shot.add(tip);
        return shot;
    });

    gallery.add(folder, QStringLiteral("VornVmsClient-shutting-down"), [](const GalleryContext& context) {
        Shot shot;
        VornVmsClient* window = maximisedWindow(shot);
        window->titleWidget()->setLoggedInLook(context.demoPhone());
        // The window owns the mask, and the shot pictures it over the window.
        shot.add(MakeLoadingMask(CTitleWidget::tr("Shut down..."), window).release());
        return shot;
    });

    // A file a web page offered on its way, over the window: a known size, one
    // the server did not announce, and after 取消 while the transfer winds down.
    const struct {
        const char* name;
        // Bytes received so far. For example, 9856614 of 20971520 is about 47 percent.
        qint64 received;
        // A total of 0 stands for a size the server did not announce.
        qint64 total;
        // When set, the dialog is rejected after its progress is set.
        bool cancelled;
    } downloads[] = {
        { "PageDownloadDialog-progress", 9856614, 20971520, false },
        { "PageDownloadDialog-unknown-size", 3250585, 0, false },
        { "PageDownloadDialog-cancelling", 15938355, 20971520, true },
    };
    for (const auto& download : downloads) {
        // Each scene copies its entry, since the array ends when this function returns and the
        // scenes run later.
        gallery.add(folder, QString::fromLatin1(download.name), [download](const GalleryContext& context) {
            Shot shot;
            VornVmsClient* window = maximisedWindow(shot);
            window->titleWidget()->setLoggedInLook(context.demoPhone());
            auto* dialog
                = new PageDownloadDialog(QStringLiteral("门店客流月报_2023年11月_全部门店汇总表.xlsx"), window);
            dialog->setProgress(download.received, download.total);
            if (download.cancelled)
                dialog->reject();
            // Centres the dialog over the window before it is added above it.
            CommonUIProxy::moveToCenter(dialog, window);
            shot.add(dialog);
            return shot;
        });
    }

    // What the user reads when a page's file did not come, and when a page asks for another meanwhile.
    const std::pair<const char*, QString> downloadTips[] = {
        { "disk-full",
            VornVmsClient::tr("Download fail: %1")
                .arg(DownloadFailureText::cause(CURLE_WRITE_ERROR, 0, ENOSPC, QStringLiteral("/home/demo/报表.xlsx"))) },
        { "not-found",
            VornVmsClient::tr("Download fail: %1").arg(DownloadFailureText::cause(CURLE_HTTP_RETURNED_ERROR, 404, 0, {})) },
        { "stalled",
            VornVmsClient::tr("Download fail: %1").arg(DownloadFailureText::cause(CURLE_OPERATION_TIMEDOUT, 0, 0, {})) },
        { "busy",
            VornVmsClient::tr("A file is downloading. Download %1 once it has finished.")
                .arg(QStringLiteral("门店客流月报_2023年12月.xlsx")) },
    };
    for (const auto& [name, text] : downloadTips) {
        // The text is copied into each scene, because the array ends when this function returns.
        gallery.add(folder, QStringLiteral("VnTip-download-%1").arg(QLatin1String(name)),
            [text = text](const GalleryContext&) { return Shot::of(std::make_unique<VnTip>(VnTip::Failure, text, 60000)); });
    }

    gallery.add(folder, QStringLiteral("CTitleWidget-hover"), [](const GalleryContext&) {
        Shot shot;
        CTitleWidget* title = titleStrip(shot);
        QEvent enter(QEvent::Enter);
        // An Enter event sent straight to the button gives it the hover look with no pointer over
        // it.
        QApplication::sendEvent(title->findChild<CTiltlePushButton*>(QStringLiteral("m_pBtnOfflineAlarm")), &enter);
        return shot;
    });

    gallery.add(folder, QStringLiteral("CTitleWidget-selected-logged-in"), [](const GalleryContext& context) {
        Shot shot;
        CTitleWidget* title = titleStrip(shot);
        title->SetCurSelectIndex(1);
        // Applies the selection made by the line above before the logged-in look is set.
        title->updateMenuSelection();
        title->setLoggedInLook(context.demoPhone());
        return shot;
    });
}
