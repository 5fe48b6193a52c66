/*
 * Checks FramelessWindow::hitTest over a table of points and window setups, and the
 * VnFramelessDialog frame around a content widget. Each hit case builds a fresh 300-wide window
 * with a 40-row title bar holding a button, applies its setup, shows the window and asks which
 * area a global point falls in. The dialog test expects a 20-pixel margin around the content, a
 * title bar taken from the content's titleWidget, margins dropped while maximised with one
 * signalMax per change, and the content's signalClose accepting the dialog.
 */
#include "uikit/FramelessWindow.h"
#include "uikit/VnFramelessDialog.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Hit = FramelessWindow::Hit;

// Each setup changes one thing before the window is shown: a fixed width, an 8-row height,
// resizing turned off, or the title bar deleted after it was set.
enum class Setup { Normal, FixedWidth, Tiny, NotResizable, TitleGone };

// expected is a FramelessWindow::Hit value. Bands are 5 pixels deep, so x 100..104 is the left
// band and 395..399 is the right band.
struct HitCase {
    const char* name;
    Setup setup;
    QPoint point;
    int expected;
};

// The window spans x 100..399 and y 100..299 (200 rows; 8 when tiny). The
// title bar is its top 40 rows with a button at x 360..389, y 105..134.
const HitCase kHits[] = {
    { "left band", Setup::Normal, { 100, 150 }, Hit::HitLeft },
    { "left band's last pixel", Setup::Normal, { 104, 150 }, Hit::HitLeft },
    { "right band", Setup::Normal, { 395, 150 }, Hit::HitRight },
    { "just inside the right band", Setup::Normal, { 394, 150 }, Hit::HitNowhere },
    { "right edge is outside the window", Setup::Normal, { 400, 150 }, Hit::HitNowhere },
    { "top band", Setup::Normal, { 250, 100 }, Hit::HitTop },
    { "bottom band", Setup::Normal, { 250, 299 }, Hit::HitBottom },
    { "top-left", Setup::Normal, { 100, 100 }, Hit::HitTopLeft },
    { "top-right", Setup::Normal, { 399, 104 }, Hit::HitTopRight },
    { "bottom-left", Setup::Normal, { 102, 297 }, Hit::HitBottomLeft },
    { "bottom-right", Setup::Normal, { 399, 299 }, Hit::HitBottomRight },
    { "title bar", Setup::Normal, { 200, 120 }, Hit::HitCaption },
    { "button in the title bar", Setup::Normal, { 370, 120 }, Hit::HitNowhere },
    { "client area", Setup::Normal, { 250, 200 }, Hit::HitNowhere },
    { "fixed width: no left band", Setup::FixedWidth, { 100, 150 }, Hit::HitNowhere },
    { "fixed width: no corner", Setup::FixedWidth, { 100, 100 }, Hit::HitTop },
    { "fixed width: title bar at the side", Setup::FixedWidth, { 101, 120 }, Hit::HitCaption },
    { "fixed width: bottom still resizes", Setup::FixedWidth, { 250, 299 }, Hit::HitBottom },
    { "tiny: top wins over bottom", Setup::Tiny, { 250, 103 }, Hit::HitTop },
    { "not resizable: no band", Setup::NotResizable, { 100, 150 }, Hit::HitNowhere },
    { "not resizable: still moves", Setup::NotResizable, { 200, 120 }, Hit::HitCaption },
    { "title bar destroyed", Setup::TitleGone, { 200, 120 }, Hit::HitNowhere },
    { "title bar destroyed: still resizes", Setup::TitleGone, { 100, 150 }, Hit::HitLeft },
};

} // namespace

TEST(FramelessWindow, HitTestTable)
{
    for (const HitCase& c : kHits) {
        SCOPED_TRACE(c.name);
        FramelessWindow window;
        // An 8-row window spans y 100..107, so its top band (100..104) and bottom band (103..107)
        // overlap; the tiny case expects the top to win at y 103.
        window.setGeometry(100, 100, 300, c.setup == Setup::Tiny ? 8 : 200);
        auto* title = new QWidget(&window);
        title->setGeometry(0, 0, 300, 40);
        auto* button = new QPushButton(title);
        // The button sits at window x 360..389, y 105..134; a point on it gets HitNowhere so it
        // still receives clicks, although it lies inside the caption.
        button->setGeometry(260, 5, 30, 30);
        window.setTitleBar(title);
        if (c.setup == Setup::FixedWidth)
            window.setFixedWidth(300);
        if (c.setup == Setup::NotResizable)
            window.setResizable(false);
        // The title bar is deleted after setTitleBar; the cases then expect no caption, while the
        // bands still work.
        if (c.setup == Setup::TitleGone)
            delete title;
        window.show();
        EXPECT_EQ(window.hitTest(c.point), c.expected);
    }
}

namespace {

// Supplies the two things VnFramelessDialog is checked against: a title widget to become the
// dialog's title bar, and signalClose to accept the dialog.
class Content : public QWidget {
    Q_OBJECT
public:
    explicit Content(QWidget* parent)
        : QWidget(parent)
        , m_title(new QWidget(this))
    {
        resize(300, 200);
    }
    QWidget* titleWidget() const { return m_title; }

signals:
    void signalClose();

private:
    QWidget* m_title;
};

} // namespace

TEST(FramelessWindow, DialogFrameAddsTheShadowMarginAndFollowsMaximising)
{
    VnFramelessDialog<Content> dialog;
    // The 300 x 200 content plus a 20-pixel margin on each side gives 340 x 240.
    EXPECT_EQ(dialog.size(), QSize(340, 240));
    EXPECT_EQ(dialog.titleBar(), dialog.content()->titleWidget());
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);

    QSignalSpy maximised(&dialog, &FramelessWindow::signalMax);
    dialog.show();
    dialog.showMaximized();
    EXPECT_EQ(dialog.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    dialog.showNormal();
    EXPECT_EQ(dialog.layout()->contentsMargins(), QMargins(20, 20, 20, 20));
    // Exactly two emissions, one per state change: true on maximising, false on restoring.
    ASSERT_EQ(maximised.count(), 2);
    EXPECT_TRUE(maximised.at(0).at(0).toBool());
    EXPECT_FALSE(maximised.at(1).at(0).toBool());

    QSignalSpy accepted(&dialog, &QDialog::accepted);
    emit dialog.content()->signalClose();
    // Emitting the content's signalClose accepts the dialog once.
    EXPECT_EQ(accepted.count(), 1);
}

#include "FramelessWindowTest.moc"
