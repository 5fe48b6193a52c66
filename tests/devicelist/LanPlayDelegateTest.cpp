// The local-network list's delegate: row heights by kind, what a release and
// a move over one-line rows and card rows do, and what the cards paint.
#include "devicelist/DelegateLanPlay.h"
#include "uikit/GlobalObj.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The model has three rows. Row 0 is a one-line row whose UserRole holds &items[0]. Row 1 is a
// card row with items[1] on the left and items[2] on the right. Row 2 is a card row with only a
// left card, items[0]. The rows hold raw pointers into the fixture's array, so when the delegate
// sets hovered, the change shows directly in items.
class LanPlayDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cards are centred in this 280-pixel width, which the expected rectangles below use.
        page.resize(280, 400);
        line.appendRow(new QStandardItem);
        line.setData(line.index(0, 0), QVariant::fromValue(&items[0]), Qt::UserRole);
        auto* cards = new QStandardItem;
        cards->setData(true, DelegateLanPlay::kCardRowRole);
        cards->setData(QVariant::fromValue(&items[1]), DelegateLanPlay::kLeftCardRole);
        cards->setData(QVariant::fromValue(&items[2]), DelegateLanPlay::kRightCardRole);
        line.appendRow(cards);
        auto* single = new QStandardItem;
        single->setData(true, DelegateLanPlay::kCardRowRole);
        single->setData(QVariant::fromValue(&items[0]), DelegateLanPlay::kLeftCardRole);
        line.appendRow(single);
    }

    // No view is involved: the delegate gets its geometry only from option.rect, which spans the
    // page's width.
    QStyleOptionViewItem optionAt(int top, int height)
    {
        QStyleOptionViewItem option;
        option.rect = QRect(0, top, page.width(), height);
        return option;
    }
    bool send(QEvent::Type type, const QPoint& pos, int row, const QStyleOptionViewItem& option)
    {
        // A move carries no pressed button; presses and releases carry the left button.
        QMouseEvent event(
            type, pos, Qt::LeftButton, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // Returns whether the delegate handled the event.
        return delegate.editorEvent(&event, &line, option, line.index(row, 0));
    }

    QWidget page;
    DelegateLanPlay delegate { &page };
    // The third model code has no entry in the picture map, so its card shows the placeholder.
    LAN_PLAY_ITEM items[3] = { { false, QStringLiteral("门口摄像机"), QStringLiteral("VCM") },
        { false, QStringLiteral("可视门铃"), QStringLiteral("VDB") },
        { false, QStringLiteral("新型号设备"), QStringLiteral("X01") } };
    QStandardItemModel line;
};

TEST_F(LanPlayDelegateTest, CardRowsAreTallAndOneLineRowsAreThirty)
{
    // The view's own row height says nothing: the delegate decides.
    EXPECT_EQ(delegate.sizeHint(optionAt(0, 50), line.index(0, 0)).height(), 30);
    // Row 0 is a one-line row and row 1 a card row, with the same option passed to both.
    EXPECT_EQ(delegate.sizeHint(optionAt(0, 50), line.index(1, 0)).height(), 104);
}

TEST_F(LanPlayDelegateTest, ReleasesPlayTheRowOrTheCardUnderThePointer)
{
    QSignalSpy played(&delegate, &DelegateLanPlay::signalPlayDevice);
    const QStyleOptionViewItem lineRow = optionAt(0, 30);
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, { 250, 20 }, 0, lineRow)) << "anywhere on a one-line row";
    const QStyleOptionViewItem cardRow = optionAt(30, 104);
    const QRect right = DelegateLanPlay::cardPictureRect(cardRow.rect, 1);
    // The card block is 248 wide, centred at (280 - 248) / 2 = 16. The right card starts 129
    // further along, at x 145, and 10 below the row top of 30, which gives y 40 and a size of 119
    // by 72.
    EXPECT_EQ(right, QRect((280 - 248) / 2 + 129, 40, 119, 72));
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, right.center(), 1, cardRow));
    // A release below the picture is still handled, but it plays nothing.
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, { right.center().x(), cardRow.rect.bottom() - 2 }, 1, cardRow));
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, right.center(), 2, cardRow)) << "a row with no second card";

    // Only two releases play: row 0 plays items[0] and the right card of row 1 plays items[2]. The
    // bottom release and row 2's missing right card play nothing.
    ASSERT_EQ(played.count(), 2);
    EXPECT_EQ(played.at(0).first().value<LAN_PLAY_ITEM*>(), &items[0]);
    EXPECT_EQ(played.at(1).first().value<LAN_PLAY_ITEM*>(), &items[2]);
}

TEST_F(LanPlayDelegateTest, AMoveMarksTheCardUnderThePointerAndShowsTheHand)
{
    const QStyleOptionViewItem cardRow = optionAt(0, 104);
    const QRect left = DelegateLanPlay::cardPictureRect(cardRow.rect, 0);
    // Moving over the left picture marks items[1] as hovered and sets a pointing-hand override
    // cursor.
    EXPECT_TRUE(send(QEvent::MouseMove, left.center(), 1, cardRow));
    EXPECT_TRUE(items[1].hovered);
    EXPECT_FALSE(items[2].hovered);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);

    send(QEvent::MouseMove, { left.center().x(), cardRow.rect.bottom() - 2 }, 1, cardRow);
    EXPECT_FALSE(items[1].hovered);
    // A null override here means no override cursor is left on the application's stack.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LanPlayDelegateTest, CardsShowTheirModelsPictureOrThePlaceholder)
{
    // A white background makes both the picture and the placeholder stand out from pixels the
    // delegate left alone.
    QImage image(280, 104, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem cardRow = optionAt(0, 104);
    {
        QPainter painter(&image);
        delegate.paint(&painter, cardRow, line.index(1, 0));
    }
    const QRect known = DelegateLanPlay::cardPictureRect(cardRow.rect, 0);
    const QRect unknown = DelegateLanPlay::cardPictureRect(cardRow.rect, 1);
    // The model's own picture is drawn over the whole card; the unknown model shows the grey placeholder.
    QImage expected(known.size(), QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.drawPixmap(expected.rect(), *GlobalObj::s_mapDevicePicture.value(QStringLiteral("VDB")));
    }
    // The whole picture rectangle must match, pixel for pixel, the model's pixmap scaled to the
    // same size.
    EXPECT_EQ(image.copy(known), expected);
    EXPECT_EQ(image.pixelColor(unknown.topLeft() + QPoint(3, 3)), QColor(QStringLiteral("#EDEDED")));

    // Hovered: the card darkens under the play badge.
    items[2].hovered = true;
    // Both the item's hovered flag and the option's mouse-over state are set before the repaint.
    // The darkening is then checked on the placeholder card.
    cardRow.state |= QStyle::State_MouseOver;
    {
        QPainter painter(&image);
        delegate.paint(&painter, cardRow, line.index(1, 0));
    }
    EXPECT_LT(
        image.pixelColor(unknown.topLeft() + QPoint(3, 3)).lightness(), QColor(QStringLiteral("#EDEDED")).lightness());
}

} // namespace
