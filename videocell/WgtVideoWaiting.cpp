/*
 * Builds the waiting page on the shared spinner page, passing its object name, title, default size
 * of 516 by 236, the waiting picture, two numbers that SpinnerPage interprets, its style sheet and
 * the loading line.
 */
#include "WgtVideoWaiting.h"

WgtVideoWaiting::WgtVideoWaiting(QWidget* parent)
    : SpinnerPage({ "WgtVideoWaiting", tr("WgtVideoWaiting"), QSize(516, 236),
                      QStringLiteral(":/Oravin/Assets/Image/Common/ico_waiting.gif"), 0, 44,
                      QStringLiteral("WgtVideoWaiting{background:transparent;}"
                                     "QFrame#fm_Background{background:#3e3e3e;}"
                                     "QLabel#lab_PleaseWait{color:#999999;font:14px;background:transparent;}"),
                      tr("Loading,please wait...") },
        parent)
{
    // Stays a child widget of its cell.
    setWindowFlags(Qt::FramelessWindowHint);
    // With a translucent background, only fm_Background's dark fill paints, so the page's own
    // ground stays clear.
    setAttribute(Qt::WA_TranslucentBackground);
}
