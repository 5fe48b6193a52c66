/*
 * Checks the modal wrappers and helpers of the UI kit through what they draw and how they react to
 * events. WgtModalBase is expected to paint a translucent veil around a centred content page. It
 * should also hide, but keep, itself when that content emits signalClose. DlgModalBase is expected
 * to cover its parent window, embed its content, and return Accepted from exec once the content
 * closes. QBaseDialog is sent key presses one at a time, and NoFocusDelegate is compared with the
 * default delegate through a proxy style that records each item it is asked to draw.
 */
#include "UiTestHelpers.h"

#include "uikit/DlgModalBase.h"
#include "uikit/NoFocusDelegate.h"
#include "uikit/QBaseDialog.h"
#include "uikit/WgtLoading.h"
#include "uikit/WgtModalBase.h"

#include <QKeyEvent>
#include <QListView>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {

// Minimal content for the wrappers: a fixed 400 by 300 widget whose signalClose is what the tests
// emit to close its wrapper, so size and centring can be asserted exactly.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(400, 300);
    }

signals:
    void signalClose();
};

// Renders the widget and its children into a pixmap and reads one pixel, so the test sees the
// composed painting, translucent fill included.
QColor pixelAt(QWidget& widget, const QPoint& point)
{
    return widget.grab().toImage().pixelColor(point);
}

// Integer centre with halves truncated: a 400 by 300 rect at (760, 390) gives (960, 540), the
// centre of a 1920 by 1080 frame.
QPoint centreOf(const QRect& rect)
{
    return QPoint(rect.x() + rect.width() / 2, rect.y() + rect.height() / 2);
}

} // namespace

TEST(ModalFrame, VeilsItsOwnerAndKeepsTheContentCentred)
{
    QWidget owner;
    WgtModalBase<Page> frame(&owner);
    frame.resize(1920, 1080);
    frame.show();
    // Lets pending layout and show events run before grabbing, so the content is at its final
    // place.
    QApplication::processEvents();

    // Point (5, 5) is far outside the centred content, so it holds only the veil; the tolerance of
    // 1 absorbs rounding in alpha blending.
    const QColor veil = pixelAt(frame, { 5, 5 });
    EXPECT_NEAR(veil.red(), 60, 1);
    EXPECT_NEAR(veil.alpha(), 100, 1);
    EXPECT_EQ(frame.content()->size(), QSize(400, 300));
    const QRect content(frame.content()->mapTo(&frame, QPoint(0, 0)), frame.content()->size());
    // A Manhattan distance of at most 2 lets the truncating halves in centreOf and in the layout
    // differ by a pixel on each axis.
    EXPECT_LE((centreOf(content) - centreOf(frame.rect())).manhattanLength(), 2);

    WgtModalBase<Page> ownerless;
    ownerless.resize(600, 500);
    ownerless.show();
    // The same spot of a frame without an owner is expected to stay fully transparent.
    EXPECT_EQ(pixelAt(ownerless, { 5, 5 }).alpha(), 0);
}

TEST(ModalFrame, ContentCloseHidesTheFrameAndKeepsItForTheNextShowing)
{
    QWidget owner;
    WgtModalBase<Page> frame(&owner);
    frame.show();
    Page* content = frame.content();
    emit content->signalClose();
    EXPECT_FALSE(frame.isVisible());
    // A second close on a frame already hidden must leave it hidden, not show it again.
    emit content->signalClose();
    EXPECT_FALSE(frame.isVisible());
    frame.show();
    // The same content object must come back after the frame is shown again, so what the page
    // holds survives a close.
    EXPECT_EQ(frame.content(), content);
    EXPECT_TRUE(content->isVisible());
}

TEST(ModalFrame, BaseDialogIgnoresTheKeysThatWouldCloseOrAnswerIt)
{
    // Escape, Return and Enter are expected to be accepted by the dialog without closing it or
    // clicking its default button; a plain letter must pass through unaccepted.
    const struct {
        int key;
        bool accepted;
    } keys[] = { { Qt::Key_Escape, true }, { Qt::Key_Return, true }, { Qt::Key_Enter, true }, { Qt::Key_A, false } };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        QBaseDialog dialog;
        auto* answer = new QPushButton(QStringLiteral("OK"), &dialog);
        // Return and Enter would normally click the default button, so a click count of zero shows
        // those keys were held back.
        answer->setDefault(true);
        QSignalSpy clicked(answer, &QPushButton::clicked);
        dialog.show();
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
        // sendEvent delivers synchronously, so the event's accepted flag can be read right after.
        QApplication::sendEvent(&dialog, &press);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_EQ(press.isAccepted(), k.accepted);
    }
}

TEST(ModalFrame, MaskCoversItsParentWindowAndShowsItsContentInTheMiddle)
{
    QWidget window;
    window.setGeometry(100, 100, 800, 600);
    window.show();

    DlgModalBase<WgtLoading> mask(&window);
    mask.content()->setFixedSize(350, 100);
    // Checked before show: the mask is expected to take its parent window's position and size as
    // soon as it is built.
    EXPECT_EQ(QRect(mask.pos(), mask.size()), QRect(window.pos(), window.size()));
    mask.show();
    QApplication::processEvents();
    // A dialog class as content is embedded, not left as a window no one shows.
    EXPECT_FALSE(mask.content()->isWindow());
    EXPECT_TRUE(mask.content()->isVisible());
    const QRect content(mask.content()->mapTo(&mask, QPoint(0, 0)), mask.content()->size());
    EXPECT_LE((centreOf(content) - centreOf(mask.rect())).manhattanLength(), 2);
    // The mask's shade is black with alpha near 122, unlike the frame's veil above.
    const QColor shade = pixelAt(mask, { 5, 5 });
    EXPECT_EQ(shade.red(), 0);
    EXPECT_NEAR(shade.alpha(), 122, 1);
    mask.hide();

    DlgModalBase<Page> closable(&window);
    // exec blocks in its own event loop, so the close has to come from a callback handed to
    // whenModal beforehand; the result must then be Accepted.
    vntest::whenModal([&closable](QWidget*) { emit closable.content()->signalClose(); });
    EXPECT_EQ(closable.exec(), QDialog::Accepted);
}

namespace {

// Notes how the view's items are handed to the style.
class ItemStyleProbe : public QProxyStyle {
public:
    // Counts each item drawn, latches whether any carried the focus state, and keeps the
    // highlighted-text colour of the last one before drawing normally.
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        if (element == CE_ItemViewItem) {
            ++items;
            hadFocus = hadFocus || (option->state & State_HasFocus);
            highlightedText = option->palette.color(QPalette::HighlightedText);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Clears only the count and the focus latch; the colour needs no reset because every item
    // drawn overwrites it.
    void reset()
    {
        items = 0;
        hadFocus = false;
    }

    // Mutable because drawControl is const yet must record what it sees.
    mutable int items = 0;
    mutable bool hadFocus = false;
    mutable QColor highlightedText;
};

} // namespace

TEST(ModalFrame, NoFocusDelegatePaintsTheCurrentItemWithoutFocusInItsOwnColour)
{
    QStandardItemModel model;
    auto* item = new QStandardItem(QStringLiteral("Camera 1"));
    // A red foreground gives the item its own colour, which NoFocusDelegate is expected to pass on
    // as the highlighted-text colour.
    item->setForeground(QColor(200, 10, 10));
    model.appendRow(item);
    ItemStyleProbe probe;
    QListView view;
    view.setStyle(&probe);
    view.setModel(&model);
    view.show();
    // The view must be active and focused, and the item current, for the default delegate to
    // report focus at all; otherwise the first check would fail for the wrong reason.
    QApplication::setActiveWindow(&view);
    view.setFocus();
    view.setCurrentIndex(model.index(0, 0));
    ASSERT_TRUE(view.selectionModel()->isSelected(model.index(0, 0)));
    // The plain delegate draws the focus of the current item.
    view.grab();
    ASSERT_GT(probe.items, 0);
    ASSERT_TRUE(probe.hadFocus);

    probe.reset();
    // Parented to the view, so it is deleted with it.
    view.setItemDelegate(new NoFocusDelegate(&view));
    view.grab();
    ASSERT_GT(probe.items, 0);
    // The same current, selected item must now reach the style without the focus state, in its
    // foreground colour (200, 10, 10).
    EXPECT_FALSE(probe.hadFocus);
    EXPECT_EQ(probe.highlightedText, QColor(200, 10, 10));
}

#include "ModalFrameTest.moc"
