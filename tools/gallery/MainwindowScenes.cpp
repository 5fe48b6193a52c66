// The main window and its title bar in their main states.
#include "Gallery.h"

#include "foundation/CSignalCtrlMsg.h"
#include "mainwindow/CTiltlePushButton.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/VornVmsClient.h"
#include "uikit/RunWithLoadingDialog.h"
#include "uikit/VnTip.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

namespace {

// No window manager runs under Xvfb to maximise a window: it is given the screen.
VornVmsClient* maximisedWindow(Shot& shot)
{
    auto* window = static_cast<VornVmsClient*>(shot.add(new VornVmsClient()));
    window->showMaximized();
    window->setGeometry(QApplication::primaryScreen()->geometry());
    return window;
}

// A title bar across a plain strip, as wide as the main window's form.
CTitleWidget* titleStrip(Shot& shot)
{
    QWidget* strip = shot.add(new QWidget());
    strip->setObjectName(QStringLiteral("TitleStrip"));
    strip->setStyleSheet(QStringLiteral("QWidget#TitleStrip{background:rgb(230,235,240);}"));
    strip->setGeometry(0, 0, 1328, 80);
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
        window->titleWidget()->SetCurSelectIndex(2);
        emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalShowNetworkNotConnect();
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

    gallery.add(folder, QStringLiteral("CTitleWidget-hover"), [](const GalleryContext&) {
        Shot shot;
        CTitleWidget* title = titleStrip(shot);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(title->findChild<CTiltlePushButton*>(QStringLiteral("m_pBtnOfflineAlarm")), &enter);
        return shot;
    });

    gallery.add(folder, QStringLiteral("CTitleWidget-selected-logged-in"), [](const GalleryContext& context) {
        Shot shot;
        CTitleWidget* title = titleStrip(shot);
        title->SetCurSelectIndex(1);
        title->updateMenuSelection();
        title->setLoggedInLook(context.demoPhone());
        return shot;
    });
}
