/*
 * Lays out the delete confirmation: a warning icon beside the question, then the cancel and OK
 * buttons, inside a column with top and bottom margins. Both buttons go through answer, which runs
 * the matching callback and closes the parent popup unless that callback refuses. The frame's
 * width follows the question's text.
 */
#include "PopupMessageBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PopupMessageBox::PopupMessageBox(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("PopupMessageBox"));
    setWindowTitle(tr("确认删除设备"));
    resize(250, 140);
    // The button rules are keyed by object name, so the pBtn_OK and pBtn_Cancel names must stay as
    // they are to keep the rounded outline and hover colours.
    setStyleSheet(QStringLiteral(
        "QFrame#PopupMessageBox{background:#FFFFFF;}"
        "QPushButton{background:#FFFFFF;border:0px;text-align:left;padding-left:11px;}"
        "QPushButton:hover{background:#F3F6F9;}"
        "QPushButton#pBtn_OK,QPushButton#pBtn_Cancel{background:#FFFFFF;border-radius:12px;border:1px solid #DDDDDD;"
        "text-align:center;padding-left:0px;}"
        "QPushButton#pBtn_OK:hover,QPushButton#pBtn_Cancel:hover{border:1px solid #00A4FF;color:#00A4FF;}"
        "QPushButton#pBtn_OK:pressed,QPushButton#pBtn_Cancel:pressed{border:1px solid #0093E5;color:#0093E5;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 16, 0, 16);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    layout->addLayout(column);
    auto* question = new QHBoxLayout;
    question->setSpacing(6);
    // This flat button only shows the warning icon; nothing is connected to it.
    auto* icon = new QPushButton(this);
    icon->setObjectName(QStringLiteral("pBtn_Videotape"));
    icon->setMinimumSize(30, 36);
    icon->setMaximumWidth(35);
    icon->setIcon(QIcon(QStringLiteral(":/Oravin/Assets/Image/Common/ico_warning.png")));
    icon->setIconSize(QSize(24, 24));
    question->addWidget(icon);
    auto* label = new QLabel(tr("确认要删除设备吗？"), this);
    label->setObjectName(QStringLiteral("label"));
    question->addWidget(label);
    column->addLayout(question);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("pBtn_Cancel"));
    cancel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    cancel->setFixedHeight(30);
    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("pBtn_OK"));
    ok->setFixedHeight(30);
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);

    // The width is measured from the label's own font: a question 120 pixels wide gives a frame
    // 250 wide. The height stays at the 140 set earlier.
    resize(label->fontMetrics().horizontalAdvance(label->text()) + kWidthBesideText, height());
    connect(ok, &QPushButton::clicked, this, [this] { answer(m_confirm); });
    connect(cancel, &QPushButton::clicked, this, [this] { answer(m_cancel); });
}

void PopupMessageBox::answer(const std::function<bool()>& callback)
{
    // An empty callback counts as agreement; a callback that returns false keeps the popup open.
    if (callback && !callback())
        return;
    if (QWidget* popup = parentWidget())
        popup->close();
}
