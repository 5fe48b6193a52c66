/*
 * Builds a one-entry menu for a followed device; pressing the entry closes whatever widget holds
 * the menu. The index that the follow page hands over is stored but not read here.
 */
#include "WgtFollowMune.h"

#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

WgtFollowMune::WgtFollowMune(QWidget* parent)
    : QWidget(parent)
    , m_entry(new QPushButton(this))
{
    setObjectName(QStringLiteral("WgtFollowMune"));
    setWindowTitle(QStringLiteral("WgtFollowMune"));
    resize(163, 54);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#WgtFollowMune{background:#FFFFFF;}"
                                 "QPushButton{background:#FFFFFF;border:0px;text-align:left;padding-left:11px;}"
                                 "QPushButton:hover{background:#F3F6F9;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, layout->contentsMargins().top(), 0, layout->contentsMargins().bottom());
    m_entry->setObjectName(QStringLiteral("pBtn_FollowDevice"));
    m_entry->setMinimumHeight(36);
    m_entry->setIconSize(QSize(24, 24));
    m_entry->setText(tr("取消关注"));
    m_entry->setIcon(QIcon(QStringLiteral(":/Oravin/Assets/Image/HomeMenu/ico_star.png")));
    layout->addWidget(m_entry);
    QMetaObject::connectSlotsByName(this);
}

void WgtFollowMune::on_pBtn_FollowDevice_clicked()
{
    if (QWidget* popup = parentWidget())
        popup->close();
}
