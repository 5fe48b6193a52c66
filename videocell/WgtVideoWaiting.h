#pragma once

#include "SpinnerPage.h"

// The waiting page of a video cell: a turning picture and "Loading,please
// wait..." or another line on a dark page that fills the cell.
class WgtVideoWaiting : public SpinnerPage {
    Q_OBJECT
public:
    explicit WgtVideoWaiting(QWidget* parent = nullptr);
};
