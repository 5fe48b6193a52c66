/*
 * Fixes the window type to a top-level web window with the default time-out.
 */
#include "MgrMiniBlinkPlus.h"

MgrMiniBlinkPlus::MgrMiniBlinkPlus(QObject* parent)
    : MgrMiniBlink(parent, TopLevelWindow)
{
}
