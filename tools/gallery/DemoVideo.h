#pragma once

#include <QString>

#include <memory>
#include <vector>

class WgtVideoItem;

namespace vnmedia {
class MediaEngine;
}

// Engines of the gallery's own that paint the demo cloud's test clip into
// cells, with no media core behind them.
class DemoVideo {
public:
    DemoVideo();
    ~DemoVideo();

    // The clip the demo cloud generated beside the gallery.
    static QString clip();
    // Plays the clip into the cell's SDK surface and shows that page.
    bool playInto(WgtVideoItem* cell);
    // Waits until every engine has painted a picture.
    bool waitForPictures();
    void stop();

private:
    std::vector<std::unique_ptr<vnmedia::MediaEngine>> m_engines;
};
