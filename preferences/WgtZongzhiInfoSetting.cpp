/*
 * Fills the drop-down with two entries, each emitting its own signal when chosen; four leading
 * spaces indent each label.
 */
#include "WgtZongzhiInfoSetting.h"

WgtZongzhiInfoSetting::WgtZongzhiInfoSetting(QWidget* parent)
    : DropDownMenu(QStringLiteral("WgtZhongzhi"), parent)
{
    resize(129, 116);

    buildColumn(0, QMargins(0, 9, 0, 9));
    addEntry("pBtnPlatform", QStringLiteral("    ") + tr("综合平台"), [this] { emit signalShowZongzhiPlatform(); });
    addEntry("pBtnInfoEdit", QStringLiteral("    ") + tr("信息编辑"), [this] { emit signalShowZongzhiInfoEdit(); });
}
