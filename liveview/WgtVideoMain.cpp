/*
 * Lays out the page as a video area that takes all spare height, above a control bar fixed at 60
 * pixels. The bar's full-screen and calendar-reset signals are connected straight to the area. The
 * frameless, translucent window lets the style sheet's white panels, with rounded right-hand
 * corners, show on a transparent background.
 */
#include "WgtVideoMain.h"

#include "WgtVideoArea.h"
#include "WgtVideoControl.h"

#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

WgtVideoMain::WgtVideoMain(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("WgtVideoMain"));
    setWindowTitle(QStringLiteral("WgtVideoMain"));
    resize(757, 520);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_area = new WgtVideoArea(this);
    m_area->setObjectName(QStringLiteral("wgt_VideoArea"));
    layout->addWidget(m_area, 1);
    m_control = new WgtVideoControl(this);
    m_control->setObjectName(QStringLiteral("wgt_VideoFunction"));
    m_control->setMinimumSize(0, 60);
    m_control->setMaximumSize(QWIDGETSIZE_MAX, 60);
    layout->addWidget(m_control, 0);
    setStyleSheet(QStringLiteral(
        "QWidget#WgtVideoMain{background:transparent;}"
        "QWidget#wgt_VideoArea{border:none;background:rgb(255,255,255);border-top-right-radius:15px;}"
        "QWidget#wgt_VideoFunction{border:none;background:rgb(255,255,255);border-bottom-right-radius:15px;}"));

    connect(m_control, &WgtVideoControl::signalShowFullScreen, m_area, &WgtVideoArea::slotShowVideoFullScreen);
    connect(m_control, &WgtVideoControl::signalResetCalanderTime, m_area, &WgtVideoArea::slotResetCalanderTime);
}

void WgtVideoMain::setVideoMode(int mode)
{
    // Passes the mode through to the area unchanged.
    m_area->setVideoMode(mode);
}

void WgtVideoMain::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Drawing PE_Widget with the widget's style is what makes the style sheet's background and
    // corners appear on this QWidget subclass.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
