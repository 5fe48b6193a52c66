/*
 * Maps a point to a border band and resizes rectangles. bandsAt marks which of four 6-pixel edge
 * bands, counted inward from the inclusive corners, hold the point. firstBand returns the first
 * code in a given order whose bands all hold it, so corners win over sides. titleRegion uses the
 * same order without BottomRight. cursorFor picks a resize cursor, and resized moves the named
 * edges to the pointer.
 */
#include "BorderRegion.h"

#include <initializer_list>

namespace BorderRegion {

namespace {

constexpr int kBand = 6;

struct Bands {
    bool left, right, top, bottom;
};

Bands bandsAt(const QPoint& tl, const QPoint& br, const QPoint& p)
{
    // With tl.x 100 and br.x 499, the left band is x 100..105 and the right band is x 494..499.
    return { p.x() >= tl.x() && p.x() <= tl.x() + kBand - 1, p.x() >= br.x() - (kBand - 1) && p.x() <= br.x(),
        p.y() >= tl.y() && p.y() <= tl.y() + kBand - 1, p.y() >= br.y() - (kBand - 1) && p.y() <= br.y() };
}

bool covers(const Bands& b, Code code)
{
    switch (code) {
    case Top:
        return b.top;
    case Bottom:
        return b.bottom;
    case Left:
        return b.left;
    case Right:
        return b.right;
    case TopLeft:
        return b.top && b.left;
    case BottomLeft:
        return b.bottom && b.left;
    case BottomRight:
        return b.bottom && b.right;
    case TopRight:
        return b.top && b.right;
    default:
        return false;
    }
}

// The first band in the order that covers the point.
int firstBand(const Bands& bands, std::initializer_list<Code> order, int none)
{
    for (const Code code : order) {
        if (covers(bands, code))
            return code;
    }
    return none;
}

} // namespace

int windowRegion(const QPoint& topLeft, const QPoint& bottomRight, const QPoint& point)
{
    // With topLeft at (100,100), the point (100,100) lies in both the left and top bands; TopLeft
    // comes first in the order, so TopLeft is returned.
    return firstBand(bandsAt(topLeft, bottomRight, point),
        { TopLeft, BottomRight, BottomLeft, TopRight, Left, Right, Top, Bottom }, WindowNone);
}

int titleRegion(const QPoint& topLeft, const QPoint& bottomRight, const QPoint& point)
{
    return firstBand(
        bandsAt(topLeft, bottomRight, point), { TopLeft, BottomLeft, TopRight, Left, Right, Top, Bottom }, TitleNone);
}

Qt::CursorShape cursorFor(int code)
{
    switch (code) {
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    case Left:
    case Right:
        return Qt::SizeHorCursor;
    case TopLeft:
    case BottomRight:
        return Qt::SizeFDiagCursor;
    case BottomLeft:
    case TopRight:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QRect resized(int code, const QPoint& topLeft, const QPoint& bottomRight, const QPoint& pointer, const QSize& minimum)
{
    QRect r(topLeft, bottomRight);
    const QPoint& tl = topLeft;
    const QPoint& br = bottomRight;
    const QPoint& c = pointer;
    const int minW = minimum.width();
    const int minH = minimum.height();
    // The top or left edge moves only while more than the minimum stays to the opposite edge. With
    // br.y 500 and minH 300, pointer y 199 moves the top but y 200 does not.
    const auto top = [&] {
        if (br.y() - c.y() > minH)
            r.setTop(c.y());
    };
    const auto left = [&] {
        if (br.x() - c.x() > minW)
            r.setLeft(c.x());
    };
    switch (code) {
    case Top:
        top();
        break;
    case Bottom:
        // Bottom and right follow the pointer: tl.y 100 and pointer y 460 give height 360.
        r.setHeight(c.y() - tl.y());
        break;
    case Left:
        left();
        break;
    case Right:
        r.setWidth(c.x() - tl.x());
        break;
    case TopLeft:
        left();
        top();
        break;
    case BottomLeft:
        // Here a distance equal to the minimum still moves the edge.
        if (br.x() - c.x() >= minW)
            r.setLeft(c.x());
        if (c.y() - tl.y() >= minH)
            r.setHeight(c.y() - tl.y());
        break;
    case BottomRight:
        r.setWidth(c.x() - tl.x());
        r.setHeight(c.y() - tl.y());
        break;
    case TopRight:
        if (c.x() - tl.x() >= minW)
            r.setWidth(c.x() - tl.x());
        if (br.y() - c.y() >= minH)
            r.setTop(c.y());
        break;
    default:
        break;
    }
    return r;
}

} // namespace BorderRegion
