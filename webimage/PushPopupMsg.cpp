/*
 * Constructs a pushed pop-up message under the given Qt parent.
 */
#include "PushPopupMsg.h"

PushPopupMsg::PushPopupMsg(QObject* parent)
    : QObject(parent)
{
}
