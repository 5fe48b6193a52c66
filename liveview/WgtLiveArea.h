#pragma once

#include <QWidget>

// A header bar for a live area: the device name and the layout buttons. No
// window of the client shows it.
class WgtLiveArea : public QWidget {
    Q_OBJECT
public:
    explicit WgtLiveArea(QWidget* parent = nullptr);
};
