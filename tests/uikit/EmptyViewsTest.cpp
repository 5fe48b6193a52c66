/*
 * Checks the empty-state widgets by grabbing them as painted and reading single pixels. EmptyList
 * draws its placeholder picture in the viewport depending on its model's row count, a maximum row
 * count and an enable flag. The two sub-pages each carry a picture label and a message label,
 * found by object name, at fixed sizes. QThumbnailLabel keeps a default picture until a pixmap is
 * set, and lays a dark veil with a white play mark over it while hovered. Every widget is sized,
 * shown and given its events before grabbing, since the pixels come from the real paint.
 */
#include "uikit/EmptyList.h"
#include "uikit/NoAlarmVideoSubPage.h"
#include "uikit/NoDevicesSubPage.h"
#include "uikit/QThumbnailLabel.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {

// Fills the whole pixmap with one opaque colour, so a sampled pixel matches the colour exactly or
// not at all.
QPixmap solid(const QSize& size, const QColor& colour)
{
    QPixmap picture(size);
    picture.fill(colour);
    return picture;
}

// The list's viewport as painted, with the placeholder's picture where it would stand.
QColor placeholderPixel(EmptyList& list)
{
    list.resize(300, 400);
    list.show();
    QApplication::processEvents();
    const QImage shown = list.viewport()->grab().toImage();
    // The sample sits at half the list's width and 125 rows down, where the placeholder picture
    // lands in a 300 x 400 viewport, so reading red here means the placeholder was painted.
    return shown.pixelColor(list.width() / 2, 125);
}

} // namespace

TEST(EmptyList, PlaceholderShowsWhileTheModelHasAtMostMaxRows)
{
    // The placeholder shows when enabled and either no model is set or the model has no more rows
    // than maxRows; for example 2 rows with max 1 hide it, while 1 row with max 1 still shows it.
    const struct {
        int modelRows; // -1: no model at all
        int maxRows;
        bool enabled;
        bool shown;
    } cases[] = {
        { -1, 0, true, true },
        { 0, 0, true, true },
        { 1, 1, true, true }, // the history tab: one row still counts as empty
        { 2, 1, true, false },
        { 1, 0, true, false },
        { -1, 0, false, false },
    };
    for (const auto& c : cases) {
        EmptyList list;
        QStandardItemModel model;
        for (int i = 0; i < c.modelRows; ++i)
            model.appendRow(new QStandardItem(QString()));
        // A count of -1 leaves the list with no model at all, which the first row of the table
        // expects to count as empty.
        if (c.modelRows >= 0)
            list.setModel(&model);
        list.setEmptyInfo(QStringLiteral("暂无播放记录"), solid(QSize(20, 20), Qt::red), c.maxRows);
        // Disabling wins over every other case, including a list with no model (the last row of
        // the table).
        list.setPlaceholderEnabled(c.enabled);
        EXPECT_EQ(placeholderPixel(list) == QColor(Qt::red), c.shown)
            << "rows " << c.modelRows << " max " << c.maxRows << " enabled " << c.enabled;
    }
}

TEST(EmptyList, APictureWiderThanTheListStartsLeftOfIt)
{
    EmptyList list;
    QPixmap wide(400, 20);
    wide.fill(Qt::transparent);
    {
        QPainter painter(&wide);
        painter.fillRect(0, 0, 200, 20, Qt::blue); // the left half
        painter.fillRect(200, 0, 200, 20, Qt::red);
    }
    list.setEmptyInfo(QString(), wide, 0);
    list.resize(100, 400);
    list.show();
    QApplication::processEvents();
    // x = 50 − 200: the list shows the picture from its 150th column on.
    EXPECT_EQ(list.viewport()->grab().toImage().pixelColor(10, 125), QColor(Qt::blue));
    // Viewport column 60 falls on picture column 210, past the 200-wide blue half, so it reads
    // red; column 10 falls on picture column 160, still blue.
    EXPECT_EQ(list.viewport()->grab().toImage().pixelColor(60, 125), QColor(Qt::red));
}

// Each page must have its own fixed size, a picture label of a fixed size holding a non-null
// pixmap, and a message label with the given text.
TEST(EmptyStatePages, ShowTheirPictureAndMessage)
{
    NoAlarmVideoSubPage noAlarms;
    NoDevicesSubPage noDevices;
    const struct {
        QWidget* page;
        QSize size;
        const char* picture;
        QSize pictureSize;
        const char* message;
        QString text;
    } pages[] = {
        { &noAlarms, QSize(568, 353), "no_alarm_picture", QSize(125, 125), "no_alarm_video_message",
            QStringLiteral("该设备没有告警信息") },
        { &noDevices, QSize(732, 517), "lbPicture", QSize(250, 250), "lbMessage",
            QStringLiteral("请选择设备查询告警信息") },
    };
    for (const auto& p : pages) {
        EXPECT_EQ(p.page->size(), p.size);
        const auto* picture = p.page->findChild<QLabel*>(QLatin1String(p.picture));
        // ASSERT returns from the whole test, so a missing label stops it here and no null pointer
        // is dereferenced below.
        ASSERT_TRUE(picture) << p.picture;
        EXPECT_EQ(picture->size(), p.pictureSize);
        EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull());
        const auto* message = p.page->findChild<QLabel*>(QLatin1String(p.message));
        ASSERT_TRUE(message) << p.message;
        EXPECT_EQ(message->text(), p.text);
    }
}

TEST(ThumbnailLabel, DefaultPictureUntilTheThumbnailIsLoadedAndAVeilWithPlayMarkOnHover)
{
    // Built first in this process: the label needs no one to have made the shared pictures before it.
    QThumbnailLabel label;
    label.resize(label.sizeHint());
    const QPoint middle((label.width() - 1) / 2, (label.height() - 1) / 2);
    const QPoint corner(30, 20); // inside the panel, outside every picture
    auto shown = [&label] { return label.grab().toImage(); };

    const QImage plain = shown();
    // The corner shows the panel's background colour, while the middle must differ from it because
    // the default picture covers it.
    EXPECT_EQ(plain.pixelColor(corner), QColor(245, 248, 250));
    EXPECT_NE(plain.pixelColor(middle), QColor(245, 248, 250)) << "the default picture";

    // The flag without a pixmap keeps the default picture.
    label.setPictureLoaded(true);
    // The loaded flag on its own leaves the middle pixel exactly as it was.
    EXPECT_EQ(shown().pixelColor(middle), plain.pixelColor(middle));
    label.setPixmap(solid(QSize(28, 15), Qt::green));
    // The corner (30,20) lies beyond the 28 x 15 pixmap's own extent, so green there shows the
    // label draws the thumbnail larger than its native size, over the whole label.
    EXPECT_EQ(shown().pixelColor(corner), QColor(Qt::green)) << "the thumbnail fills the label";

    // Clearing the flag brings back the default picture, so the hover checks below run over it and
    // not over the green thumbnail.
    label.setPictureLoaded(false);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&label, &enter);
    const QImage hovered = shown();
    const QColor veiled = hovered.pixelColor(corner);
    EXPECT_LT(veiled.lightness(), 200) << "dark veil over the default picture";
    // Lightness below 200 at the corner shows the veil darkens the panel; above 230 in the middle
    // shows the play mark's white triangle is drawn over the veil.
    EXPECT_GT(hovered.pixelColor(middle).lightness(), 230) << "the play mark's white triangle";

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    // Leave removes the veil, and the corner returns to the plain background colour.
    EXPECT_EQ(shown().pixelColor(corner), QColor(245, 248, 250));
}
