#include "WgtFullScreenHelper.h"

#include "foundation/CSignalCtrlMsg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kTipMs = 5000;

} // namespace

WgtFullScreenHelper::WgtFullScreenHelper(QWidget* parent)
    : QWidget(parent)
    , m_tip(std::make_shared<QLabel>(this))
    , m_tipTimer(new QTimer(this))
{
    setFocusPolicy(Qt::ClickFocus);

    m_tip->setFixedSize(234, 60);
    m_tip->setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    m_tip->setWindowOpacity(0.4);
    m_tip->setStyleSheet(QStringLiteral("QLabel{background:#000000;color:#FFFFFF;border-width:1px;"
                                        "border-radius:5px;border-style:solid;font:18px;}"));
    m_tip->setAlignment(Qt::AlignCenter);
    m_tip->setText(tr("Press Esc to exit"));
    m_tip->installEventFilter(this);

    m_tipTimer->setSingleShot(true);
    m_tipTimer->setInterval(kTipMs);
    connect(m_tipTimer, &QTimer::timeout, this, [this] { m_tip->hide(); });
    connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_pressedEscKey, this, [this] {
        if (m_escExit)
            exitFullScreen();
    });
    setStyleSheet(QStringLiteral("QWidget#WgtFullScreenHelper{border:none;background-color:rgba(245, 248, 250, "
                                 "255);border-radius:15px; }"));
}

// The hint is a window of its own with this widget as parent; it goes first.
WgtFullScreenHelper::~WgtFullScreenHelper()
{
    m_tip.reset();
}

void WgtFullScreenHelper::setShowExitTip(bool show)
{
    m_escExit = show;
}

void WgtFullScreenHelper::switchFullScreen()
{
    if (isFullScreen()) {
        exitFullScreen();
        return;
    }
    // The screen the widget shows on now, asked before it leaves its window.
    const QScreen* screen = window()->screen();
    m_savedFlags = windowFlags();
    setWindowFlags(Qt::Window);
    // Without a window manager nobody acts on the full-screen state: the
    // window is placed over the whole screen here too.
    setGeometry(screen->geometry());
    showFullScreen();
    if (m_escExit) {
        m_tip->move(x() + (width() - m_tip->width()) / 2, y() + (height() - m_tip->height()) / 2);
        m_tip->show();
        m_tipTimer->start();
    }
    emit signal_changeToFullScreen(true);
}

void WgtFullScreenHelper::exitFullScreen()
{
    if (!isFullScreen())
        return;
    setWindowFlags(m_savedFlags);
    showNormal();
    if (m_escExit) {
        m_tipTimer->stop();
        m_tip->hide();
    }
    emit signal_changeToFullScreen(false);
}

void WgtFullScreenHelper::keyPressEvent(QKeyEvent* event)
{
    // Every key stops here; none reaches the parent.
    if (event->key() == Qt::Key_Escape && m_escExit)
        exitFullScreen();
}

bool WgtFullScreenHelper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tip.get() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_escExit)
        exitFullScreen();
    return QWidget::eventFilter(watched, event);
}
