/*
 * Builds the shared player base; whatever parent is passed, QObject always gets nullptr.
 */
#include "VideoMgrBase.h"

VideoMgrBase::VideoMgrBase(QObject*)
    : QObject(nullptr)
{
}

VideoMgrBase::~VideoMgrBase() = default;
