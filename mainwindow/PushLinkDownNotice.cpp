/*
 * down() starts a single-shot grace timer. When the timer fires, show() makes the tip on first use
 * and places it at the top centre of the window. up() stops the timer and hides the tip. An event
 * filter on the window places a visible tip again each time the window moves or resizes.
 */
#include "PushLinkDownNotice.h"

#include "uikit/VnTip.h"

#include <QEvent>
#include <QWidget>

namespace {

// Below the title bar, clear of the video grid's middle.
constexpr int kTopMargin = 72;

} // namespace

PushLinkDownNotice::PushLinkDownNotice(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    m_grace.setSingleShot(true);
    m_grace.setInterval(kGraceMs);
    connect(&m_grace, &QTimer::timeout, this, &PushLinkDownNotice::show);
    m_window->installEventFilter(this);
}

PushLinkDownNotice::~PushLinkDownNotice() = default;

void PushLinkDownNotice::down()
{
    // Calling down() again while the grace runs or the notice is shown does not restart the timer,
    // so the grace counts from the first drop.
    if (!m_grace.isActive() && !isShown())
        m_grace.start();
}

void PushLinkDownNotice::up()
{
    m_grace.stop();
    if (m_tip)
        m_tip->hide();
}

bool PushLinkDownNotice::isShown() const
{
    return m_tip && m_tip->isVisible();
}

QString PushLinkDownNotice::text()
{
    return tr("Pushed alarms such as fire alarms cannot arrive now: reconnecting to the push service");
}

void PushLinkDownNotice::show()
{
    // A hidden window gets no notice; the timer has already run out, so the next down() starts a
    // new grace.
    if (!m_window->isVisible())
        return;
    if (!m_tip) {
        m_tip = std::make_unique<VnTip>(VnTip::Failure, text(), 0, m_window);
        m_tip->setObjectName(QStringLiteral("pushLinkDownNotice"));
        // The tip shows without activating, so the main window keeps its focus.
        m_tip->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    m_tip->show();
    place();
}

void PushLinkDownNotice::place()
{
    // Computed in window coordinates and then mapped to the screen. For example, a window 1200
    // pixels wide with a tip 400 pixels wide puts the tip at x 400 and y 72 inside the window.
    const QPoint topCentre((m_window->width() - m_tip->width()) / 2, kTopMargin);
    m_tip->move(m_window->mapToGlobal(topCentre));
}

bool PushLinkDownNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && isShown() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QObject::eventFilter(watched, event);
}
