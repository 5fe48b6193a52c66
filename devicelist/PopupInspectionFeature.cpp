#include "PopupInspectionFeature.h"

#include "datacore/VnDataCore.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The popup closes before the reload starts.
constexpr int kCloseDelayMs = 60;

} // namespace

PopupInspectionFeature::PopupInspectionFeature(QWidget* parent)
    : ReloadMenu(QStringLiteral("PopupInspectionFeature"), parent)
{
    reloadEntry()->setText(tr("重新加载"));
    adjustMenuSize();
    connect(reloadEntry(), &QPushButton::clicked, this, [this] {
        reloadEntry()->setEnabled(false);
        QTimer::singleShot(kCloseDelayMs, this, &PopupInspectionFeature::reload);
    });
}

void PopupInspectionFeature::reload()
{
    closePopup();
    QPointer<PopupInspectionFeature> menu(this);
    const bool started = Base::CSingleton<VnDataCore>::Instance().RefreshDevicesInBackground([menu] {
        if (menu)
            menu->reloadEntry()->setEnabled(true);
    });
    // Another reload is on its way; its result is this one's.
    if (!started)
        reloadEntry()->setEnabled(true);
}
