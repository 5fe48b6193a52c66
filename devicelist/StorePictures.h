#pragma once

#include <QPixmap>

// The pictures the store trees' rows are drawn with, at their own size.
struct StorePictures {
    QPixmap downArrow; // an expanded node; its width also indents node names
    QPixmap rightArrow; // a collapsed node
    QPixmap camera; // counter picture of node rows and an online device
    QPixmap cameraOffline;
    QPixmap share; // badge of a device shared to the user
    // Devices of device type 1 and 2, online and offline.
    QPixmap type1;
    QPixmap type1Offline;
    QPixmap type2;
    QPixmap type2Offline;
    QPixmap noSupport; // badge of a device a page cannot serve

    // The shared pictures the UI kit loads at start-up.
    static StorePictures shared();
};
