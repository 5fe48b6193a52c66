// What a cell makes of the mouse: selection, sound focus, zoom, the feature
// menu, and moves handed to the widget under the pointer; and what it paints.
#include "CellFixture.h"

#include "foundation/CSignalCtrlMsg.h"
#include "videocell/WgtVideoBuffering.h"
#include "videocell/WgtVideoPlay.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {

using vntest::CellTest;

const QColor kFrame(0x3C, 0xBD, 0xFF);

struct Signals {
    explicit Signals(WgtVideoItem* item)
        : zoom(item, &WgtVideoItem::signalZoom)
        , sound(item, &WgtVideoItem::signalChangeScreenSoundStauts)
        , feature(item, &WgtVideoItem::signalShowVideoFeature)
        , infoChange(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalVideoInfoChange)
    {
    }
    QSignalSpy zoom;
    QSignalSpy sound;
    QSignalSpy feature;
    QSignalSpy infoChange;
};

// Sends the event to the deepest widget at the point, as the window system would.
void deliver(WgtVideoItem* item, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPoint point(item->width() / 2, item->height() / 2);
    QWidget* target = item->childAt(point);
    ASSERT_NE(target, nullptr);
    const QPoint local = target->mapFrom(item, point);
    if (type == QEvent::ContextMenu) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, item->mapToGlobal(point));
        QApplication::sendEvent(target, &event);
    } else {
        QMouseEvent event(type, local, item->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

struct InputCase {
    const char* name;
    int index;
    bool onVideo; // over the disabled SDK surface rather than the idle page
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    int selected; // the selected window afterwards; 0 before
    int zoom, sound, feature; // how often each signal came, with the index
};

class CellInputTest : public CellTest { };

TEST_F(CellInputTest, PressesDoubleClicksAndMenusBecomeGridRequests)
{
    const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
    const InputCase table[] = {
        { "left press", 2, false, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 2, 0, 1, 0 },
        { "left press on video", 2, true, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 2, 0, 1, 0 },
        { "right press", 2, false, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 0, 0, 0, 0 },
        { "right press with left held", 2, false, QEvent::MouseButtonPress, Qt::RightButton, both, 2, 0, 1, 0 },
        { "playback cell press", -1, false, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 0, 0, 0, 0 },
        { "double click", 5, true, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, 5, 1, 0, 0 },
        { "double click pop-up cell", -2, false, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, 0, 0, 0,
            0 },
        { "menu", 7, true, QEvent::ContextMenu, Qt::RightButton, Qt::RightButton, 0, 0, 0, 1 },
        { "menu on playback cell", -1, false, QEvent::ContextMenu, Qt::RightButton, Qt::RightButton, 0, 0, 0, 0 },
    };
    for (const InputCase& row : table) {
        SCOPED_TRACE(row.name);
        core().setSelectedWindow(0);
        WgtVideoItem* item = cell(row.index, kSdkDevice);
        if (row.onVideo)
            status(PLAY_STATUS_PLAYING);
        item->bindVideoMgr(nullptr, nullptr);
        Signals seen(item);
        deliver(item, row.type, row.button, row.buttons);
        EXPECT_EQ(core().getSelectedWindow(), row.selected);
        EXPECT_EQ(seen.zoom.count(), row.zoom);
        EXPECT_EQ(seen.sound.count(), row.sound);
        EXPECT_EQ(seen.feature.count(), row.feature);
        for (const QSignalSpy* spy : { &seen.zoom, &seen.sound, &seen.feature }) {
            if (!spy->isEmpty()) {
                EXPECT_EQ(spy->first().first().toInt(), row.index);
            }
        }
        EXPECT_EQ(seen.infoChange.count(), row.sound); // a selecting press repaints every cell
    }
}

TEST_F(CellInputTest, ClicksOnTheFloatingBufferingPageWorkAsOnTheVideo)
{
    WgtVideoItem* item = cell(6, kSdkDevice);
    status(PLAY_STATUS_PLAYING);
    status(PLAY_STATUS_LOADING);
    WgtVideoBuffering* buffering = item->findChild<WgtVideoPlay*>(QStringLiteral("m_pWgtVideoPlay"))->buffering();
    ASSERT_TRUE(buffering->isVisible());
    Signals seen(item);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), buffering->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(buffering, &menu);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(buffering, &press);
    EXPECT_EQ(seen.feature.count(), 1);
    EXPECT_EQ(seen.sound.count(), 1);
    EXPECT_EQ(core().getSelectedWindow(), 6);
}

// Counts the moves a widget is handed and where they were.
class MoveLog : public QObject {
public:
    QList<QPoint> globalPoints;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            globalPoints << static_cast<QMouseEvent*>(event)->globalPos();
        return false;
    }
};

TEST_F(CellInputTest, AMoveIsHandedOnOnceAndNeverAgain)
{
    QWidget grid;
    grid.resize(600, 400);
    auto* item = new WgtVideoItem(&grid, -1);
    item->setIndex(0);
    item->setGeometry(50, 40, 480, 270);
    grid.show();
    QApplication::processEvents();

    const QPoint inCell(100, 80);
    QWidget* under = item->childAt(inCell);
    ASSERT_NE(under, nullptr);
    MoveLog atCell;
    MoveLog atUnder;
    item->installFilter(&atCell);
    under->installEventFilter(&atUnder);

    const QPoint global = item->mapToGlobal(inCell);
    // A drag: moves with a button held travel up to the cell whoever tracks the mouse.
    QMouseEvent move(
        QEvent::MouseMove, under->mapFrom(item, inCell), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(under, &move);

    // The move, then its copy handed to the widget under the pointer, which
    // comes back up unaccepted and stops here instead of going round again.
    EXPECT_EQ(atUnder.globalPoints, QList<QPoint>({ global, global }));
    EXPECT_EQ(atCell.globalPoints, QList<QPoint>({ global, global }));
}

TEST_F(CellInputTest, SelectedGridCellIsFramed)
{
    WgtVideoItem* selected = cell(1, kSdkDevice);
    WgtVideoItem* other = cell(2, kSdkDevice);
    WgtVideoItem* playback = cell(-1, kSdkDevice);
    core().setSelectedWindow(1);
    const auto edge = [](WgtVideoItem* item) {
        const QImage picture = item->grab().toImage();
        return picture.pixelColor(0, picture.height() / 2);
    };
    EXPECT_EQ(edge(selected), kFrame);
    EXPECT_NE(edge(other), kFrame);
    EXPECT_NE(edge(playback), kFrame);

    core().setSelectedWindow(2);
    EXPECT_NE(edge(selected), kFrame);
    EXPECT_EQ(edge(other), kFrame);
}

TEST_F(CellInputTest, SecondPlatformStillPictureShowsUntilTheVideoRenders)
{
    core().setSelectedWindow(0);
    WgtVideoItem* item = cell(1, kZrDevice); // not selected: no frame under the pages
    const auto middle = [item] {
        const QImage picture = item->grab().toImage();
        return picture.pixelColor(picture.width() / 4, picture.height() / 4);
    };
    const QColor idle = middle();
    QPixmap still(64, 36);
    still.fill(Qt::red);
    emit zr.signal_UIUpdatePixmap(still);
    item->update();
    // The picture shows through the translucent idle page.
    const QColor withStill = middle();
    EXPECT_EQ(idle.red(), idle.green());
    EXPECT_GT(withStill.red(), withStill.green() + 40) << withStill.name().toStdString();
    emit zr.signal_UIChangeUpdate(false);
    EXPECT_EQ(middle(), idle);
}

} // namespace
