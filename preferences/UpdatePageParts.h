#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// The pieces the update window's pages share: the title bar with its close
// button, the program logo and the page's drop shadow.
namespace updatepage {

// "wgtTitle", 37 high, with "labelTitle" and "pBtnClose" (26 x 26); its layout
// is "horizontalLayout" with the given left margin.
QWidget* makeTitleBar(QWidget* page, const QString& title, int leftMargin, QPushButton** closeButton);
// "labelLogo", 60 x 60, showing the program logo.
QWidget* makeLogo(QWidget* parent);
void addShadow(QWidget* page);
// Style of the title, the close button and the logo, shared by the pages' sheets.
QString sharedStyle();

} // namespace updatepage
