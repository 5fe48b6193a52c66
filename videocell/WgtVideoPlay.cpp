/*
 * Keeps the two caption windows and the buffering page of a video surface placed over it in screen
 * points. The constructor creates them, places both captions once and ties relayoutCaptions to the
 * application-wide move signal; resizeEvent calls the same routine. Because the captions are
 * top-level windows, they do not follow their parent on their own, so a moved main window and a
 * resized surface both re-place them. placeCaption derives the font size and margin from the
 * surface width and anchors each caption to a bottom corner.
 */
#include "WgtVideoPlay.h"

#include "WgtVideoBuffering.h"
#include "ZRRollingText.h"
#include "foundation/CSignalCtrlMsg.h"

#include <algorithm>

WgtVideoPlay::WgtVideoPlay(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WgtVideoPlay"));
    setWindowTitle(tr("WgtVideoPlay"));
    resize(400, 300);
    m_pNameCaption = new ZRRollingText(this);
    m_pInfoCaption = new ZRRollingText(this);
    m_pBuffering = new WgtVideoBuffering(this);
    m_pBuffering->hide();
    placeCaption(m_pNameCaption, BottomLeft);
    placeCaption(m_pInfoCaption, BottomRight);
    // The captions and the buffering page are separate windows, so when the main window moves they
    // keep their old screen places until this relayout runs.
    connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_move_event, this,
        &WgtVideoPlay::relayoutCaptions);
}

void WgtVideoPlay::setNameText(const QString& text)
{
    m_pNameCaption->setText(text);
    // Without a compositor an empty caption would still paint its grey ground.
    if (text.isEmpty())
        m_pNameCaption->hide();
}

void WgtVideoPlay::showNameCaption(const QString& text)
{
    // An empty text leaves the caption's previous text and visibility as they were.
    if (text.isEmpty())
        return;
    m_pNameCaption->setText(text);
    // Placed after the new text is set, because placeCaption re-runs adjustSize and the caption's
    // width follows its text.
    placeCaption(m_pNameCaption, BottomLeft);
    m_pNameCaption->show();
}

void WgtVideoPlay::showInfoCaption(const QString& text)
{
    m_pInfoCaption->setText(text);
    if (text.isEmpty()) {
        m_pInfoCaption->hide();
        return;
    }
    placeCaption(m_pInfoCaption, BottomRight);
    m_pInfoCaption->show();
}

void WgtVideoPlay::hideNameCaption()
{
    m_pNameCaption->hide();
}

void WgtVideoPlay::hideInfoCaption()
{
    m_pInfoCaption->hide();
}

void WgtVideoPlay::relayoutCaptions()
{
    placeCaption(m_pNameCaption, BottomLeft);
    placeCaption(m_pInfoCaption, BottomRight);
    // Only moved to the surface's top-left screen point; its size is left to the cell.
    m_pBuffering->move(mapToGlobal(QPoint(0, 0)));
}

void WgtVideoPlay::resizeEvent(QResizeEvent*)
{
    relayoutCaptions();
}

// The captions are windows of their own, so their places are screen points.
void WgtVideoPlay::placeCaption(ZRRollingText* caption, CaptionSlot slot)
{
    // Example: width 400 gives c = 10, a 10-pixel font and a 10-pixel margin. Any width under 40
    // gives c = 0, which keeps the default font and leaves only the fixed 6-pixel side margin.
    const int c = width() / 40;
    QFont font(QStringLiteral("Arial"));
    if (c > 0) // a pixel size of 0 is refused; the default size stays
        font.setPixelSize(c);
    caption->setFont(font);
    caption->adjustSize();
    const int w = caption->width();
    const int h = caption->height();
    QPoint place;
    int height = h;
    if (slot == BottomLeft) {
        // Example on a 400 by 300 surface with c = 10: a 120 by 20 name caption lands at (16,
        // 270). An 80 by 20 info caption lands at (304, 270).
        height = std::min(w, h);
        place = QPoint(6 + c, this->height() - height - c);
    } else {
        place = QPoint(width() - w - c - 6, this->height() - h - c);
    }
    caption->setGeometry(QRect(mapToGlobal(place), QSize(w, height)));
}
