/*
 * Shows a small frameless tool window with a time and an event icon, placed by the strip above its
 * centre line during a drag. The constructor builds a framed row of icon and time labels on a
 * translucent window. An opaque backing covers the bubble but not the picture's pointer.
 * setEventType looks up the icon in a fixed type table and hides the label for 0 or unknown types.
 * setTime formats a millisecond time at a given hour offset.
 */
#include "WgtTimelineTip.h"

#include "uikit/OpaqueFrame.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Shown at construction and also used for types 1 and 1502.
constexpr char kMovePicture[] = ":/Oravin/Assets/Image/Video/event_mov.png";
// The background picture's pointer below the bubble.
constexpr int kPointerHeight = 6;

} // namespace

WgtTimelineTip::WgtTimelineTip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WgtTimelineTip"));
    setFixedSize(114, 33);
    setWindowTitle(tr("WgtTimelineTip"));
    setStyleSheet(QStringLiteral(
        "QFrame#wgt_Top{border-image:url(:/Oravin/Assets/Image/Video/tip_background.png);border-bottom:3px;}"
        "QLabel#lab_Time{font-size:12px;color:#FFFFFF;}"));

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("wgt_Top"));
    column->addWidget(top);

    auto* row = new QHBoxLayout(top);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(4, 0, 4, 0);
    m_type = new QLabel(top);
    m_type->setObjectName(QStringLiteral("lab_Type"));
    m_type->setFixedSize(19, 19);
    m_type->setPixmap(QPixmap(QString::fromLatin1(kMovePicture)));
    row->addWidget(m_type);
    // Placeholder text until setTime replaces it.
    m_time = new QLabel(QStringLiteral("01/02 12:45:04"), top);
    m_time->setObjectName(QStringLiteral("lab_Time"));
    row->addWidget(m_time, 0, Qt::AlignHCenter);

    // Frameless, translucent tool window, so the area around the bubble's pointer shows through.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    // The bubble without its pointer, on the ground of the cell below it.
    new OpaqueFrame(
        this, [this] { return rect().adjusted(0, 0, 0, -kPointerHeight); },
        OpaqueFrame::Look::plain(QColor(0x3E, 0x3E, 0x3E)));
    // Hides the icon label, since type 0 always hides it.
    setEventType(0);
    const QPixmap move(QString::fromLatin1(kMovePicture));
    m_eventIcons = { { 1, move }, { 2, QPixmap(QStringLiteral(":/Oravin/Assets/Image/Video/event_sound.png")) },
        { 3, QPixmap(QStringLiteral(":/Oravin/Assets/Image/Video/event_human_shape.png")) }, { 1502, move } };
}

void WgtTimelineTip::setEventType(int type)
{
    const auto icon = m_eventIcons.find(type);
    // Type 0 or any type missing from the table hides the icon; 2 shows the sound picture, while 4
    // hides it.
    if (type == 0 || icon == m_eventIcons.end()) {
        m_type->hide();
        return;
    }
    m_type->setPixmap(icon->second);
    m_type->show();
}

void WgtTimelineTip::setTime(VnInt64 time, int offsetHours)
{
    // The offset is given in hours and converted to seconds, so 8 becomes 28800.
    m_time->setText(QDateTime::fromMSecsSinceEpoch(time, Qt::OffsetFromUTC, offsetHours * 3600)
                        .toString(QStringLiteral("MM/dd hh:mm:ss")));
}
