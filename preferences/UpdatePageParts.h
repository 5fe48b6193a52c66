#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QVBoxLayout;
class QWidget;

// The pieces the update window's pages share: the title bar with its close
// button, the program logo and the page's drop shadow.
namespace updatepage {

// The page's column, without spacing or margins, headed by "wgtTitle": 37 high,
// with "labelTitle" and "pBtnClose" (26 x 26) in "horizontalLayout" with the given left margin.
QVBoxLayout* makeColumn(QWidget* page, const char* layoutName, const QString& title, int titleLeftMargin,
    QPushButton** closeButton);
// "labelLogo", 60 x 60, showing the program logo.
QWidget* makeLogo(QWidget* parent);
void addShadow(QWidget* page);
// Style of the title, the close button and the logo, shared by the pages' sheets.
QString sharedStyle();

} // namespace updatepage
