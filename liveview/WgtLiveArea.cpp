/*
 * Lays out a fixed 70 px row: a device-name label on the left, a stretch, then the split-screen
 * mode buttons on the right.
 */
#include "WgtLiveArea.h"

#include "WgtSplitScreenMode.h"

#include <QHBoxLayout>
#include <QLabel>

WgtLiveArea::WgtLiveArea(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WgtLiveArea"));
    setWindowTitle(QStringLiteral("WgtLiveArea"));
    resize(1049, 70);
    setFixedHeight(70);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(16, 0, 16, 0);
    // The name is set once here; nothing in this file changes it.
    auto* name = new QLabel(QStringLiteral("Device 1"), this);
    name->setObjectName(QStringLiteral("lab_DeviceName"));
    layout->addWidget(name);
    layout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* modes = new WgtSplitScreenMode(this);
    modes->setObjectName(QStringLiteral("wgt_SplitScreenMode"));
    layout->addWidget(modes);
    // Only the name's font size is styled here.
    setStyleSheet(QStringLiteral("QLabel#lab_DeviceName{font-size:20px;}"));
}
