// The fire-alarm windows: the toast, the fire-control dialog over the main
// window and its collapsed bar, filled with the demo cloud's smoke detectors.
#include "Gallery.h"

#include "mainwindow/CTitleWidget.h"
#include "mainwindow/VornVmsClient.h"
#include "notices/CFireCtrMsglDlg.h"
#include "notices/CHideFireCtrMsglDlg.h"
#include "notices/CPopMsgTipsDlg.h"
#include "notices/FireAlarmInfos.h"

#include <QApplication>
#include <QJsonArray>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>

namespace {

QJsonArray detectors(const GalleryContext& context)
{
    return context.fixture().value(QStringLiteral("smokeDetectors")).toArray();
}

// The detector's alarm in the fixture's first record form.
QJsonObject alarmOf(const GalleryContext& context, const QJsonObject& detector, const QString& time)
{
    const QJsonObject texts = context.fixture().value(QStringLiteral("fireAlarm")).toObject();
    return QJsonObject { { QStringLiteral("mac"), detector.value(QStringLiteral("macId")) },
        { QStringLiteral("deviceName"), detector.value(QStringLiteral("name")) }, { QStringLiteral("alarmTime"), time },
        { QStringLiteral("alarmContent"), texts.value(QStringLiteral("alarmContent")) } };
}

// A toast that has taken the fixture's first `count` detectors' alarms, the slide finished.
std::unique_ptr<CPopMsgTipsDlg> toastWith(const GalleryContext& context, int count)
{
    FireAlarmInfos::Instance().Clear();
    auto toast = std::make_unique<CPopMsgTipsDlg>();
    toast->setSoundPlayer([](const QString&) {});
    const QJsonArray list = detectors(context);
    // In the order they came, each later than the one before: the newest shows first.
    for (int i = 0; i < count; ++i)
        toast->slotSetAlarmInfos(alarmOf(context, list[i].toObject(), QStringLiteral("2024-03-01 10:2%1:30").arg(i)));
    QPropertyAnimation* slide = toast->slideAnimation();
    slide->setCurrentTime(slide->duration());
    return toast;
}

// The main window with the fire-control dialog on the second of three alarms,
// opened as the title bar opens it. No window manager runs under Xvfb to
// maximise the window: it is given the screen.
VornVmsClient* fireControlOverWindow(Shot& shot, const GalleryContext& context)
{
    FireAlarmInfos::Instance().Clear();
    auto* window = static_cast<VornVmsClient*>(shot.add(new VornVmsClient()));
    window->showMaximized();
    window->setGeometry(QApplication::primaryScreen()->geometry());
    const QJsonArray list = detectors(context);
    for (int i = 0; i < 3; ++i)
        FireAlarmInfos::Instance().setAlarmInfos(
            alarmOf(context, list[i].toObject(), QStringLiteral("2024-03-01 10:2%1:30").arg(i)));
    FireAlarmInfos::Instance().setCurrentIndex(1);
    window->titleWidget()->OnShowFireControlWgt();
    return window;
}

} // namespace

void addNoticesScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("notices");
    gallery.add(folder, QStringLiteral("CPopMsgTipsDlg-first-alarm"),
        [](const GalleryContext& context) { return Shot::of(toastWith(context, 1)); });
    gallery.add(folder, QStringLiteral("CPopMsgTipsDlg-oldest-of-three"), [](const GalleryContext& context) {
        auto toast = toastWith(context, 3);
        FireAlarmInfos::Instance().slotNext();
        FireAlarmInfos::Instance().slotNext();
        return Shot::of(std::move(toast));
    });
    const auto threeAlarms = [](const GalleryContext& context) {
        Shot shot;
        shot.windows << fireControlOverWindow(shot, context)->findChild<CFireCtrMsglDlg*>();
        return shot;
    };
    gallery.add(folder, QStringLiteral("CFireCtrMsglDlg-three-alarms"), threeAlarms);
    gallery.addUncomposited(folder, QStringLiteral("CFireCtrMsglDlg-three-alarms"), threeAlarms);
    const auto collapsed = [](const GalleryContext& context) {
        Shot shot;
        VornVmsClient* window = fireControlOverWindow(shot, context);
        window->findChild<QPushButton*>(QStringLiteral("m_pBtnPickup"))->click();
        shot.windows << window->findChild<CHideFireCtrMsglDlg*>();
        return shot;
    };
    gallery.add(folder, QStringLiteral("CHideFireCtrMsglDlg-collapsed"), collapsed);
    gallery.addUncomposited(folder, QStringLiteral("CHideFireCtrMsglDlg-collapsed"), collapsed);
}
