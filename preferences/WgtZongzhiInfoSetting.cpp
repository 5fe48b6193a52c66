#include "WgtZongzhiInfoSetting.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kStyle = R"(
#WgtZhongzhi { border-image: url(:/Image/back.png) 8 8 8 8; border-width: 8px; }
QPushButton { background: transparent; font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 14px;
  color: #333333; text-align: left; padding-left: 16px; border-style: solid; }
QPushButton:hover { background: #F3F6F9; }
QPushButton:pressed { background: #F5F5F5; }
)";

} // namespace

WgtZongzhiInfoSetting::WgtZongzhiInfoSetting(QWidget* parent)
    : DropDownMenu(parent)
{
    setObjectName(QStringLiteral("WgtZhongzhi"));
    setStyleSheet(QLatin1String(kStyle));
    resize(129, 116);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("widget"));
    auto* entries = new QVBoxLayout(column);
    entries->setObjectName(QStringLiteral("verticalLayout_2"));
    entries->setSpacing(6);
    entries->setContentsMargins(0, 9, 0, 9);
    layout->addWidget(column);

    auto* platform = new QPushButton(QStringLiteral("    ") + tr("综合平台"), column);
    platform->setObjectName(QStringLiteral("pBtnPlatform"));
    auto* infoEdit = new QPushButton(QStringLiteral("    ") + tr("信息编辑"), column);
    infoEdit->setObjectName(QStringLiteral("pBtnInfoEdit"));
    for (QPushButton* button : { platform, infoEdit }) {
        button->setMinimumHeight(32);
        entries->addWidget(button);
    }
    addEntry(platform, [this] { emit signalShowZongzhiPlatform(); });
    addEntry(infoEdit, [this] { emit signalShowZongzhiInfoEdit(); });
}
