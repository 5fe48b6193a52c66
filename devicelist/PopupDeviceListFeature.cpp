/*
 * Sets the reload entry's text and sizes the menu to it. Its click only writes a debug log line;
 * nothing is reloaded.
 */
#include "PopupDeviceListFeature.h"

#include "provider/logbase/LogBase.h"

#include <QPushButton>

PopupDeviceListFeature::PopupDeviceListFeature(QWidget* parent)
    : ReloadMenu(QStringLiteral("PopupDeviceListFeature"), parent)
{
    reloadEntry()->setText(tr("Reload Device List"));
    adjustMenuSize();
    connect(reloadEntry(), &QPushButton::clicked, this, [] { VN_LOG_DEBUG("Dud", "PopupDeviceListFeature"); });
}
