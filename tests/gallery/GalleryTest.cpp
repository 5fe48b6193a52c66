// The gallery run as a reviewer runs it, on a virtual display: every picture
// it names is written and shows something.
#include "tests/support/VirtualDisplay.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct GalleryRun {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

GalleryRun runGallery(const vntest::VirtualDisplay& display, const QStringList& args)
{
    QProcess gallery;
    QProcessEnvironment env = display.environment();
    // No GPU under Xvfb; as root the gallery, like the client, switches the engine's sandbox off itself.
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    gallery.setProcessEnvironment(env);
    gallery.start(QStringLiteral(VORNVMS_GALLERY_PATH), args);
    GalleryRun run;
    if (!gallery.waitForFinished(240000)) {
        gallery.kill();
        gallery.waitForFinished();
        run.errors = QStringLiteral("the gallery did not finish");
        return run;
    }
    run.exitCode = gallery.exitCode();
    run.lines = QString::fromUtf8(gallery.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(gallery.readAllStandardError());
    return run;
}

// Something besides the backdrop: content that covers some of the picture in several colours.
bool showsSomething(const QImage& image)
{
    const QRgb backdrop = image.pixel(0, 0);
    qint64 covered = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel != backdrop) {
                ++covered;
                if (colours.size() < 16)
                    colours.insert(pixel);
            }
        }
    }
    return covered * 20 >= qint64(image.width()) * image.height() && colours.size() >= 3;
}

// The gallery's folders, each rendered by a run of its own, so that no run comes near its deadline.
const char* const kFolders[] = { "uikit", "drawkit", "mainwindow", "liveview", "playback", "notices", "devicelist",
    "devicesettings", "preferences" };

// Pictures that must stay in the gallery, whatever else it shows.
const char* const kExpected[] = {
    // The kit's windows in their main states.
    "uikit/VnMessageBox-type0-success.png",
    "uikit/VnMessageBox-type1-warning.png",
    "uikit/VnMessageBox-type2-error.png",
    "uikit/VnMessageBox-type3-text.png",
    "uikit/VnMessageBox-notice.png",
    "uikit/VnTip-success.png",
    "uikit/VnTip-failure.png",
    "uikit/ZRToastDlg.png",
    "uikit/VnDlgWaiting.png",
    "uikit/WgtLoading.png",
    "uikit/WgtModalBase-over-window.png",
    "uikit/DlgModalBase-closing-over-window.png",
    "uikit/WgtFullScreenHelper-exit-hint.png",
    "uikit/WgtMiniBlinkPlus.png",
    "uikit/SubscribingCustomerAnalysisDialog.png",
    // The drawing kit: each shape selected, and a view with rulers, grid and shapes.
    "drawkit/GraphicsRectItem-selected.png",
    "drawkit/GraphicsRectItem-rounded-selected.png",
    "drawkit/GraphicsEllipseItem-pie-selected.png",
    "drawkit/GraphicsPolygonItem-detection-selected.png",
    "drawkit/GraphicsPolygonItem-shielding-selected.png",
    "drawkit/GraphicsLineItem-selected.png",
    "drawkit/GraphicsBezier-curve-selected.png",
    "drawkit/GraphicsBezier-polyline-selected.png",
    "drawkit/GraphicsItemGroup-selected.png",
    "drawkit/GraphicsTextItem-selected.png",
    "drawkit/DrawView-rulers-grid-shapes.png",
    // The kit's pickers, switches, slider, QR dialog and empty views.
    "uikit/QCalendarDateWidget-popup.png",
    "uikit/QCalendarDateTimeWidget-popup.png",
    "uikit/QCalendarDateTimeEdit-open.png",
    "uikit/QCalendarTimeEdit-open.png",
    "uikit/QCalendarTimeEdit-minutes-seconds.png",
    "uikit/SwitchButton-looks.png",
    "uikit/SensitivitySlider.png",
    "uikit/VnDlgQRCode.png",
    "uikit/EmptyList-history.png",
    "uikit/NoAlarmVideoSubPage.png",
    "uikit/NoDevicesSubPage.png",
    "uikit/QThumbnailLabel-states.png",
    // The video cells, one playing.
    "liveview/cells.png",
    // The update window: the offer (prompted and forced), a download under way, no update found.
    "preferences/WgtUpdateDetail-offer.png",
    "preferences/WgtUpdateDetail-forced.png",
    "preferences/WgtUpdateProgress-63.png",
    "preferences/WgtCheckUpdate-no-update.png",
    // The live view's controls: the bar on both pages, its choosers, the video menu, the pad and the toasts.
    "liveview/WgtVideoControl-live-playing.png",
    "liveview/WgtVideoControl-live-empty-cell.png",
    "liveview/WgtVideoControl-playback-paused.png",
    "liveview/WgtSelectVideoQuality-4k-device.png",
    "liveview/WgtSelectVideoSpeed.png",
    "liveview/WgtSelectTimeLine-memory-card.png",
    "liveview/WgtSelectTimeLine-no-memory-card.png",
    "liveview/PopupVideoFeature-playing.png",
    "liveview/PopupVideoFeature-idle-window.png",
    "liveview/WgtPtz-up.png",
    "liveview/WgtAlreadySave-snapshot.png",
    "liveview/WgtDownloadAlreadySave.png",
    "liveview/WgtLiveArea.png",
    // The playback page: the strip with a day and its tip, the download window in both forms, the alarm
    // page at the main window's first size and the pop-up player at a clip's end.
    "playback/WgtPlaybackControl-day.png",
    "playback/WgtVideoDownload-minutes.png",
    "playback/WgtVideoDownload-hours-split.png",
    "playback/AlarmVedioPage-rows-window-size.png",
    "playback/WgtPlayBack-finished.png",
    // The platform's pages in the main window, each loaded, and the subscription dialog over the analysis page.
    "mainwindow/VornVmsClient-web-member.png",
    "mainwindow/VornVmsClient-web-analysis.png",
    "mainwindow/VornVmsClient-web-assistant.png",
    "mainwindow/VornVmsClient-web-manual.png",
    "mainwindow/VornVmsClient-web-inspection.png",
    "mainwindow/VornVmsClient-web-inspection-alarms.png",
    "mainwindow/VornVmsClient-web-package-order.png",
    "mainwindow/VornVmsClient-web-subscription.png",
    // The store alerts: the settings page and its sound list, the member alert dialog with two alerts.
    "notices/DigitalStoreSettingsWidget-in-window.png",
    "notices/DigitalStoreSettingsWidget-sound-list.png",
    "notices/DigitalStoreSettingsWidget-status-unknown.png",
    "notices/ZRSuspectAlertDlg-member-unknown.png",
    "notices/ZRSuspectAlertDlg-two-alerts.png",
    "notices/ZRSuspectAlertDlg-editing-points.png",
    "notices/ZRSuspectAlertDlg-points-saved.png",
    // Frameless windows where no compositor blends them.
    "uikit/VnMessageBox-type1-warning-no-compositor.png",
    "liveview/WgtPtz-up-no-compositor.png",
    "liveview/cell-playing-no-compositor.png",
    "preferences/WgtSetting-under-settings-button-no-compositor.png",
    "mainwindow/WgtLogin-phone-no-compositor.png",
    "notices/CFireCtrMsglDlg-three-alarms-no-compositor.png",
};

// The pictures the gallery names for a filter, without making them.
QStringList listed(const vntest::VirtualDisplay& display, const QString& filter)
{
    const GalleryRun run = runGallery(display, { QStringLiteral("--list"), filter });
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QStringList lines = run.lines;
    lines.sort();
    return lines;
}

class GalleryFolder : public ::testing::TestWithParam<const char*> { };

} // namespace

TEST(Gallery, EveryPictureLiesInAFolderThatIsRendered)
{
    vntest::VirtualDisplay display;
    QString error;
    ASSERT_TRUE(display.start(&error)) << error.toStdString();
    const QStringList pictures = listed(display, QString());
    QSet<QString> folders;
    for (const char* folder : kFolders)
        folders.insert(QLatin1String(folder));
    QSet<QString> seen;
    for (const QString& picture : pictures) {
        const QString folder = picture.section(QLatin1Char('/'), 0, 0);
        EXPECT_TRUE(folders.contains(folder)) << picture.toStdString();
        seen.insert(folder);
    }
    EXPECT_EQ(seen, folders) << "a folder without pictures";
    for (const char* picture : kExpected)
        EXPECT_TRUE(pictures.contains(QLatin1String(picture))) << picture;
}

TEST_P(GalleryFolder, WritesEveryPictureItNamesAndNoneIsBlank)
{
    vntest::VirtualDisplay display;
    QString error;
    ASSERT_TRUE(display.start(&error)) << error.toStdString();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString filter = QLatin1String(GetParam()) + QLatin1Char('/');

    const GalleryRun run = runGallery(display, { out.path(), filter });
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    QStringList named;
    for (const QString& line : run.lines) {
        SCOPED_TRACE(line.toStdString());
        const QStringList parts = line.split(QLatin1Char(' '));
        ASSERT_EQ(parts.size(), 2);
        const QImage image(QDir(out.path()).filePath(parts.at(0)));
        ASSERT_FALSE(image.isNull()) << "not written";
        EXPECT_EQ(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()), parts.at(1));
        EXPECT_TRUE(showsSomething(image)) << "blank";
        named << parts.at(0);
    }
    QStringList written;
    const QDir folder(QDir(out.path()).filePath(QLatin1String(GetParam())));
    for (const QString& file : folder.entryList({ QStringLiteral("*.png") }, QDir::Files))
        written << filter + file;
    named.sort();
    written.sort();
    EXPECT_EQ(named, written) << "one printed line per picture";
    EXPECT_EQ(named, listed(display, filter)) << "every picture it names is made";
}

INSTANTIATE_TEST_SUITE_P(Gallery, GalleryFolder, ::testing::ValuesIn(kFolders),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(Gallery, FilterPicksPicturesByName)
{
    vntest::VirtualDisplay display;
    QString error;
    ASSERT_TRUE(display.start(&error)) << error.toStdString();
    QTemporaryDir out;
    const GalleryRun run = runGallery(display, { out.path(), QStringLiteral("uikit/VnTip") });
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), 5) << "success, failure, the failure texts of two lists and the push link's notice";
    for (const QString& line : run.lines)
        EXPECT_TRUE(line.startsWith(QLatin1String("uikit/VnTip-"))) << line.toStdString();
}
