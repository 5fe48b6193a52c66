#include "WgtUpdateDetail.h"

WgtUpdateDetail::WgtUpdateDetail(QWidget* parent)
    : QWidget(parent)
{
}
