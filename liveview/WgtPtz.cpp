#include "WgtPtz.h"

#include "provider/logbase/LogBase.h"
#include "uikit/OpaqueFrame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kLongPressMs = 500;
constexpr int kActiveRadiusSquared = 60 * 60;
// The angle of a point is worked out with this value of pi; it decides the
// points that lie exactly on a diagonal.
constexpr double kPi = 3.1415926;
const QString kImages = QStringLiteral(":/Oravin/Assets/Image/");

QPixmap picture(const QString& name)
{
    QPixmap pixmap;
    if (!pixmap.load(kImages + name))
        VN_LOG_WARN("Dud", "WgtPtz: no picture {}", name);
    return pixmap;
}

} // namespace

WgtPtz::WgtPtz(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_pad(picture(QStringLiteral("img_yuntai.png")))
    , m_centrePicture(picture(QStringLiteral("img_yuntai_center.png")))
    , m_arrows { picture(QStringLiteral("icon_l.png")), picture(QStringLiteral("icon_u.png")),
        picture(QStringLiteral("icon_r.png")), picture(QStringLiteral("icon_d.png")) }
    , m_pressedArrows { picture(QStringLiteral("icon_l_press.png")), picture(QStringLiteral("icon_u_press.png")),
        picture(QStringLiteral("icon_r_press.png")), picture(QStringLiteral("icon_d_press.png")) }
    , m_pressTimer(std::make_unique<QTimer>())
{
    setObjectName(QStringLiteral("WgtPtz"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Where no compositor blends the disc's corners, the pad shows a white square.
    new OpaqueFrame(this, [this] { return rect(); });
    setMouseTracking(true);
    setFixedSize(m_pad.size());
    m_centre = QPoint(width() / 2, height() / 2);
    m_pressTimer->setSingleShot(true);
    m_pressTimer->setInterval(kLongPressMs);
    connect(m_pressTimer.get(), &QTimer::timeout, this, &WgtPtz::slotTimeout);
}

WgtPtz::~WgtPtz() = default;

PTZ_DIRECTION WgtPtz::directionAt(const QPoint& point, const QPoint& centre)
{
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    const int distanceSquared = static_cast<int>(dx * dx + dy * dy);
    if (distanceSquared > kActiveRadiusSquared || distanceSquared == 0)
        return PTZ_DIRECTION_NONE;
    // 0 degrees to the left of the centre, 90 above, 180 to the right, 270 below.
    double angle = std::acos(-dx / std::sqrt(dx * dx + dy * dy)) * 180 / kPi;
    if (dy > 0)
        angle = 360 - angle;
    return static_cast<PTZ_DIRECTION>(static_cast<int>((angle + 45) / 90) % 4);
}

void WgtPtz::updateDirection(const QPoint& point)
{
    const PTZ_DIRECTION direction = directionAt(point, m_centre);
    if (direction == m_direction)
        return;
    m_direction = direction;
    update();
}

void WgtPtz::mousePressEvent(QMouseEvent* event)
{
    // A press beyond the pad closes it, as for any pop-up; the window under it was left unreachable.
    if (!rect().contains(event->pos())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressTimer->start();
    updateDirection(event->pos());
    m_pressed = true;
    update();
}

void WgtPtz::mouseReleaseEvent(QMouseEvent* event)
{
    updateDirection(event->pos());
    m_pressed = false;
    update();
    if (m_pressTimer->isActive()) {
        m_pressTimer->stop();
        // A click outside the disc names no direction: the camera is not asked to step.
        if (m_direction != PTZ_DIRECTION_NONE)
            emit signalChangePtz(m_direction, true, true);
        return;
    }
    // Only a movement that was started is stopped.
    if (!m_moving)
        return;
    m_moving = false;
    emit signalChangePtz(m_direction, false, false);
}

void WgtPtz::mouseMoveEvent(QMouseEvent* event)
{
    updateDirection(event->pos());
}

void WgtPtz::slotTimeout()
{
    if (!m_pressed) {
        emit signalChangePtz(m_direction, false, false);
        return;
    }
    if (!isVisible() || m_direction == PTZ_DIRECTION_NONE)
        return;
    m_moving = true;
    emit signalChangePtz(m_direction, true, false);
}

void WgtPtz::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(rect(), m_pad);
    if (m_direction != PTZ_DIRECTION_NONE) {
        // Qt counts angles from three o'clock, counter-clockwise, in 1/16 degree.
        static constexpr int kQuadrantStart[] = { 135, 45, -45, 225 };
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(191, 239, 255, m_pressed ? 100 : 255));
        painter.drawPie(QRect(7, 7, 104, 104), kQuadrantStart[m_direction] * 16, 90 * 16);
    }
    painter.drawPixmap(m_centre - QPoint(m_centrePicture.width() / 2, m_centrePicture.height() / 2), m_centrePicture);

    auto arrow = [this](int direction) -> const QPixmap& {
        return direction == m_direction ? m_pressedArrows[direction] : m_arrows[direction];
    };
    const QPixmap& left = arrow(PTZ_DIRECTION_LEFT);
    painter.drawPixmap(m_centre.x() - 43, m_centre.y() - left.height() / 2, left);
    const QPixmap& up = arrow(PTZ_DIRECTION_UP);
    painter.drawPixmap(m_centre.x() - up.width() / 2, m_centre.y() - 44, up);
    const QPixmap& right = arrow(PTZ_DIRECTION_RIGHT);
    painter.drawPixmap(m_centre.x() + 37, m_centre.y() - right.height() / 2, right);
    const QPixmap& down = arrow(PTZ_DIRECTION_DOWN);
    painter.drawPixmap(m_centre.x() - down.width() / 2, m_centre.y() + 36, down);
}

void WgtPtz::showEvent(QShowEvent* event)
{
    // A press cut off by hiding the pad does not survive it.
    m_pressed = false;
    QWidget::showEvent(event);
}

void WgtPtz::hideEvent(QHideEvent* event)
{
    // Hidden while held (focus lost, another window): the release never comes,
    // so a camera that was set moving is stopped here.
    m_pressTimer->stop();
    if (m_moving) {
        m_moving = false;
        emit signalChangePtz(m_direction, false, false);
    }
    m_pressed = false;
    QWidget::hideEvent(event);
}
