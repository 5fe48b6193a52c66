/*
 * Builds the shared frame of the update window's pages from plain Qt widgets. makeColumn installs
 * a vertical layout with no spacing or margins on the page and puts the title bar from
 * makeTitleBar at its top. The close button is handed back through an out-parameter so the page
 * can connect it. sharedStyle styles these pieces only by object name, so its selectors and the
 * names set here must change together.
 */
#include "UpdatePageParts.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace updatepage {

namespace {

// Writes *closeButton on every call, so the caller's pointer must be valid. The button belongs to
// the bar.
QWidget* makeTitleBar(QWidget* page, const QString& title, int leftMargin, QPushButton** closeButton)
{
    auto* bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("wgtTitle"));
    bar->setFixedHeight(37);
    auto* row = new QHBoxLayout(bar);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    // The caller picks only the left margin; the right margin of 11 keeps the close button off the
    // bar's edge.
    row->setContentsMargins(leftMargin, 0, 11, 0);
    auto* label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("labelTitle"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    row->addWidget(label);
    row->addStretch();
    auto* close = new QPushButton(bar);
    close->setObjectName(QStringLiteral("pBtnClose"));
    close->setFixedSize(26, 26);
    close->setCursor(Qt::PointingHandCursor);
    row->addWidget(close);
    *closeButton = close;
    return bar;
}

} // namespace

QVBoxLayout* makeColumn(QWidget* page, const char* layoutName, const QString& title, int titleLeftMargin,
    QPushButton** closeButton)
{
    // Installs the layout on page, so page must not already have one.
    auto* column = new QVBoxLayout(page);
    column->setObjectName(QLatin1String(layoutName));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeTitleBar(page, title, titleLeftMargin, closeButton));
    return column;
}

QWidget* makeLogo(QWidget* parent)
{
    auto* logo = new QLabel(parent);
    logo->setObjectName(QStringLiteral("labelLogo"));
    logo->setFixedSize(60, 60);
    return logo;
}

void addShadow(QWidget* page)
{
    // setGraphicsEffect replaces and deletes any effect the page already had. The zero offset
    // spreads the shadow evenly on every side.
    auto* shadow = new QGraphicsDropShadowEffect(page);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 100));
    shadow->setBlurRadius(9);
    page->setGraphicsEffect(shadow);
}

QString sharedStyle()
{
    return QStringLiteral(
        "QWidget#wgtTitle{background:#FFFFFF;border-top-left-radius:4px;border-top-right-radius:4px;}"
        "QLabel#labelTitle{font-family:\"微软雅黑\",\"Noto Sans CJK SC\";font-size:18px;font-weight:600;"
        "color:#36414d;}"
        "QLabel#labelLogo{image:url(:/Oravin/Assets/Image/logo/sys_logo.png);}"
        "QPushButton#pBtnClose{border:none;background:transparent;image:url(:/Oravin/Assets/Image/close.png);}"
        "QPushButton#pBtnClose:hover{background:#F5F5F5;}");
}

} // namespace updatepage
