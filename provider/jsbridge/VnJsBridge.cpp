#include "VnJsBridge.h"

VnJsBridge::VnJsBridge(QObject* parent)
    : QObject(parent)
{
}
