#pragma once

#include "uikit/CBaseTitle.h"
#include "uikit/CBaseWindow.h"

#include <QStringList>

// Stand-ins that give the kit's frames something to frame in the gallery: a
// frameless main window with a title bar, a device list and a video grid, and
// a small page to show in a modal frame. Later UI issues picture the real
// windows instead.
class SampleWindow : public CBaseWindow {
    Q_OBJECT
public:
    SampleWindow(const QStringList& devices, QWidget* parent = nullptr);
};

class SampleTitle : public CBaseTitle {
    Q_OBJECT
public:
    explicit SampleTitle(QWidget* parent);
};

class SamplePage : public QWidget {
    Q_OBJECT
public:
    explicit SamplePage(QWidget* parent = nullptr);

signals:
    void signalClose();
};
