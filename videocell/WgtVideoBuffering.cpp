#include "WgtVideoBuffering.h"

#include "uikit/OpaqueFrame.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

WgtVideoBuffering::WgtVideoBuffering(QWidget* parent)
    : SpinnerPage({ "WgtVideoBuffering", tr("WgtVideoBuffering"), QSize(375, 234),
                      QStringLiteral(":/UICommon/Assert/Image/ico_waiting_transpraent.gif"), 1, 50,
                      QStringLiteral("WgtVideoBuffering{background:rgba(0,0,0,0);}"
                                     "QFrame#fm_Background{background:transparent;}"
                                     "QLabel#lab_PleaseWait{color:#8e8e8e;font:14px;background:transparent;}"),
                      tr("Loading,please wait...") },
        parent)
{
    setWindowFlags(windowFlags() | Qt::Dialog | Qt::CoverWindow | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Unblended, the cell's own ground under the spinner rather than black.
    new OpaqueFrame(
        this, [this] { return rect(); }, OpaqueFrame::Look::plain(QColor(0x3E, 0x3E, 0x3E)));
}

void WgtVideoBuffering::hideEvent(QHideEvent* event)
{
    // A hide that the window system sends leaves the page hidden until its cell shows it again.
    setVisible(false);
    SpinnerPage::hideEvent(event);
}

bool WgtVideoBuffering::passToParent(QEvent* event)
{
    QWidget* owner = parentWidget();
    if (owner)
        QApplication::sendEvent(owner, event);
    return owner != nullptr;
}

void WgtVideoBuffering::mousePressEvent(QMouseEvent* event)
{
    if (passToParent(event))
        SpinnerPage::mousePressEvent(event);
}

void WgtVideoBuffering::mouseReleaseEvent(QMouseEvent* event)
{
    if (passToParent(event))
        SpinnerPage::mouseReleaseEvent(event);
}

// The base handler would take the double click for a press, which this page
// passes on too: the widget underneath would hear the double click twice.
void WgtVideoBuffering::mouseDoubleClickEvent(QMouseEvent* event)
{
    passToParent(event);
}

void WgtVideoBuffering::contextMenuEvent(QContextMenuEvent* event)
{
    if (passToParent(event))
        SpinnerPage::contextMenuEvent(event);
}
