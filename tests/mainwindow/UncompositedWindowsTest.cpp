// The client's frameless windows as the X server shows them where no compositor
// blends translucent windows (a bare Xvfb): what lies below shows around them,
// never black. The pictures are taken of the whole screen, as the server holds it.
#include "RecordingServices.h"

#include "liveview/WgtPtz.h"
#include "mainwindow/WgtLogin.h"
#include "notices/CFireCtrMsglDlg.h"
#include "notices/CHideFireCtrMsglDlg.h"
#include "notices/ZRSuspectAlertDlg.h"
#include "playback/WgtTimelineTip.h"
#include "preferences/WgtChangeLanguage.h"
#include "preferences/WgtSetting.h"
#include "tests/support/Wait.h"
#include "uikit/BackPaintWidget.h"
#include "uikit/DlgModalBase.h"
#include "uikit/PickerPopup.h"
#include "uikit/VnFramelessDialog.h"
#include "uikit/VnMessageBox.h"
#include "uikit/WgtLoading.h"
#include "uikit/WgtModalBase.h"
#include "uikit/WindowCompositing.h"
#include "videocell/WgtVideoBuffering.h"
#include "videocell/WgtVideoPlay.h"
#include "videocell/ZRRollingText.h"

#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QColor kBackdrop(0x2E, 0x8B, 0x57);
const QColor kBorder(0xDD, 0xDD, 0xDD);

// The screen as the server shows it.
QImage screen()
{
    QProcess import;
    import.start(
        QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-") });
    if (!import.waitForFinished(30000))
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

QRect onScreen(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Takes the screen once `shows` finds the window painted on it.
QImage screenShowing(const std::function<bool(const QImage&)>& shows)
{
    QImage shot;
    vntest::waitUntil(
        [&] {
            shot = screen();
            return !shot.isNull() && shows(shot);
        },
        10000);
    return shot;
}

bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 24 && qGreen(pixel) < 24 && qBlue(pixel) < 24;
}

// Pixels of `area` that `wrong` picks, as "(x,y) #rrggbb" for the first few.
QString wrongPixels(const QImage& shot, const QRegion& area, const std::function<bool(QRgb)>& wrong)
{
    QStringList found;
    int count = 0;
    for (const QRect& rect : area) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb pixel = shot.pixel(x, y);
                if (wrong(pixel) && ++count <= 5)
                    found << QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(QColor(pixel).name());
            }
        }
    }
    return count == 0 ? QString() : QStringLiteral("%1 pixels: %2").arg(count).arg(found.join(QStringLiteral(", ")));
}

// A frameless window cut down to `kept` where no compositor runs: the backdrop
// around it, a light one-pixel border at its edge, and no black inside.
void expectCutDown(const QImage& shot, const QRect& window, const QRect& kept)
{
    const QRegion margin = QRegion(window).subtracted(kept);
    EXPECT_EQ(wrongPixels(shot, margin, [](QRgb pixel) { return pixel != kBackdrop.rgb(); }), QString());
    const QRegion ring = QRegion(kept).subtracted(kept.adjusted(1, 1, -1, -1));
    EXPECT_EQ(wrongPixels(shot, ring, [](QRgb pixel) { return pixel != kBorder.rgb(); }), QString());
    // Rounded corners of the content lie on the frame's opaque face.
    QRegion corners;
    for (const QPoint& corner : { kept.topLeft(), kept.topRight() - QPoint(3, 0), kept.bottomLeft() - QPoint(0, 3),
             kept.bottomRight() - QPoint(3, 3) })
        corners += QRect(corner, QSize(4, 4));
    EXPECT_EQ(wrongPixels(shot, corners, isBlack), QString());
}

// Where the window keeps its face: around it the backdrop, and neither its edge
// nor its corners black.
void expectNoBlackAround(const QImage& shot, const QRect& window, const QRect& kept)
{
    EXPECT_EQ(wrongPixels(shot, QRegion(window).subtracted(kept), [](QRgb pixel) { return pixel != kBackdrop.rgb(); }),
        QString());
    QRegion edge = QRegion(kept).subtracted(kept.adjusted(1, 1, -1, -1));
    for (const QPoint& corner : { kept.topLeft(), kept.topRight() - QPoint(3, 0), kept.bottomLeft() - QPoint(0, 3),
             kept.bottomRight() - QPoint(3, 3) })
        edge += QRect(corner, QSize(4, 4));
    EXPECT_EQ(wrongPixels(shot, edge, isBlack), QString());
}

class UncompositedWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // A bare X server: nothing blends translucent windows.
        ASSERT_FALSE(WindowCompositing::blended());
        m_backdrop.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        QPalette colours = m_backdrop.palette();
        colours.setColor(QPalette::Window, kBackdrop);
        m_backdrop.setPalette(colours);
        m_backdrop.setAutoFillBackground(true);
        m_backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
        m_backdrop.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_backdrop));
    }

    // Shows the window over the backdrop and takes the screen once `probe`
    // (a screen point) shows something else than the backdrop.
    QImage show(QWidget* window, const QPoint& at, const std::function<QPoint()>& probe)
    {
        window->move(at);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return screenShowing([&](const QImage& shot) { return shot.pixel(probe()) != kBackdrop.rgb(); });
    }

    QWidget m_backdrop;
};

TEST_F(UncompositedWindows, MessageBoxShowsTheBackdropInItsShadowMargin)
{
    VnFramelessDialog<VnMessageBox> dialog;
    dialog.content()->setContent(1, QStringLiteral("提示"), QStringLiteral("确定要退出登录吗？"), true);
    const QImage shot = show(&dialog, QPoint(200, 150), [&] { return onScreen(dialog.content()).center(); });
    expectCutDown(shot, onScreen(&dialog), onScreen(dialog.content()).adjusted(-1, -1, 1, 1));
}

TEST_F(UncompositedWindows, SettingsDropDownShowsTheBackdropAroundItsFace)
{
    WgtSetting menu;
    menu.setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QImage shot = show(&menu, QPoint(300, 100), [&] { return onScreen(&menu).center(); });
    expectCutDown(shot, onScreen(&menu), onScreen(&menu).adjusted(7, 7, -7, -7));
}

TEST_F(UncompositedWindows, PtzPadIsAWhiteSquareWithABorder)
{
    WgtPtz pad(nullptr);
    const QImage shot = show(&pad, QPoint(400, 300), [&] { return onScreen(&pad).topLeft(); });
    expectCutDown(shot, onScreen(&pad), onScreen(&pad));
}

TEST_F(UncompositedWindows, CellCaptionsHaveAGroundOfTheirOwn)
{
    WgtVideoPlay cell;
    cell.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    cell.resize(640, 360);
    show(&cell, QPoint(100, 100), [&] { return onScreen(&cell).center(); });
    cell.showNameCaption(QStringLiteral("前门摄像头"));
    cell.showInfoCaption(QStringLiteral("1.2Mbps"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cell.nameCaption()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cell.infoCaption()));
    const QColor ground(0x3E, 0x3E, 0x3E);
    const QImage shot = screenShowing([&](const QImage& shot) {
        return shot.pixel(onScreen(cell.nameCaption()).topLeft()) == ground.rgb()
            && shot.pixel(onScreen(cell.infoCaption()).topLeft()) == ground.rgb();
    });
    for (const ZRRollingText* caption : { cell.nameCaption(), cell.infoCaption() }) {
        SCOPED_TRACE(caption->text().toStdString());
        const QRect area = onScreen(caption);
        EXPECT_EQ(wrongPixels(shot, area, isBlack), QString());
        // White text on it.
        EXPECT_NE(wrongPixels(shot, area, [](QRgb pixel) { return qGray(pixel) > 200; }), QString());
    }
}

// The client's other frameless windows: each keeps its face, in the window's
// coordinates, with what lies below around it.
TEST_F(UncompositedWindows, TheClientsOtherFramelessWindowsShowNoBlack)
{
    ClientServices::install(std::make_shared<RecordingServices>());
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        QMargins cut; // what is cut from each side of the window
    };
    const Case cases[] = {
        { "login", [] { return std::make_unique<WgtLogin>(); }, {} },
        { "fire alarm", [] { return std::make_unique<CFireCtrMsglDlg>(); }, {} },
        { "collapsed fire alarm", [] { return std::make_unique<CHideFireCtrMsglDlg>(); }, {} },
        { "member alert", [] { return std::make_unique<ZRSuspectAlertDlg>(); }, { 7, 7, 7, 7 } },
        { "picker frame",
            [] {
                std::unique_ptr<QWidget> frame(makePickerFrame(false));
                frame->resize(240, 200);
                return frame;
            },
            { 7, 7, 7, 7 } },
        { "buffering page", [] { return std::make_unique<WgtVideoBuffering>(); }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> window = c.make();
        const QImage shot = show(window.get(), QPoint(150, 120), [&] { return onScreen(window.get()).center(); });
        expectNoBlackAround(shot, onScreen(window.get()), onScreen(window.get()).marginsRemoved(c.cut));
    }
    ClientServices::install(nullptr);
}

// The dark bubble keeps the cell's grey in its rounded corners; its pointer goes.
TEST_F(UncompositedWindows, TheTimelineTipIsABubbleWithoutItsPointer)
{
    WgtTimelineTip tip;
    tip.setTime(1714612920000, 8);
    const QImage shot = show(&tip, QPoint(300, 300), [&] { return onScreen(&tip).center(); });
    const QRect window = onScreen(&tip);
    const QRect bubble = window.adjusted(0, 0, 0, -6);
    EXPECT_EQ(
        wrongPixels(shot, QRegion(window).subtracted(bubble), [](QRgb pixel) { return pixel != kBackdrop.rgb(); }),
        QString());
    EXPECT_EQ(QColor(shot.pixel(bubble.topLeft())), QColor(0x3E, 0x3E, 0x3E));
    EXPECT_FALSE(isBlack(shot.pixel(bubble.bottomRight())))
        << QColor(shot.pixel(bubble.bottomRight())).name().toStdString();
}

// Where the veil's colour lies over the backdrop, as a compositor would blend it.
QRgb veiled(const QColor& veil)
{
    auto blend = [&](int below, int above) { return (above * veil.alpha() + below * (255 - veil.alpha())) / 255; };
    return qRgb(blend(kBackdrop.red(), veil.red()), blend(kBackdrop.green(), veil.green()),
        blend(kBackdrop.blue(), veil.blue()));
}

bool near(QRgb shown, QRgb expected)
{
    return qAbs(qRed(shown) - qRed(expected)) <= 2 && qAbs(qGreen(shown) - qGreen(expected)) <= 2
        && qAbs(qBlue(shown) - qBlue(expected)) <= 2;
}

TEST_F(UncompositedWindows, ModalVeilsDimACopyOfTheirOwner)
{
    WgtModalBase<WgtChangeLanguage> frame(&m_backdrop);
    frame.resize(m_backdrop.size());
    const QPoint corner(10, 10);
    const QImage framed = show(&frame, QPoint(0, 0), [&] { return corner; });
    EXPECT_TRUE(near(framed.pixel(corner), veiled(QColor(60, 60, 60, 100))))
        << QColor(framed.pixel(corner)).name().toStdString();
    frame.hide();

    DlgModalBase<WgtLoading> mask(&m_backdrop);
    const QImage masked = show(&mask, QPoint(0, 0), [&] { return corner; });
    EXPECT_TRUE(near(masked.pixel(corner), veiled(QColor(0, 0, 0, 122))))
        << QColor(masked.pixel(corner)).name().toStdString();
}

} // namespace
