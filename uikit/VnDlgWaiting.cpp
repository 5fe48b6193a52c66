/*
 * A parentless, frameless modal waiting dialog: a GIF spinner over one line of text, made wide
 * enough for the text and centred on a given widget. startWaiting starts the single-shot time-out
 * and the animation, then blocks in exec(). stopWaiting or the time-out ends the wait. Keys that
 * would dismiss it are eaten unless it is leavable.
 */
#include "VnDlgWaiting.h"

#include "FormBackground.h"
#include "OpaqueFrame.h"
#include "QBaseDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QTimer>
#include <QVBoxLayout>

VnDlgWaiting::VnDlgWaiting(const QString& text, int timeoutMs, QWidget* centreOn)
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("VnDlgWaiting"));
    setWindowTitle(tr("VnDlgWaiting"));
    resize(86, 132);
    setMinimumSize(0, 132);
    setMaximumSize(QWIDGETSIZE_MAX, 132);
    setStyleSheet(QStringLiteral(
        "QLabel#lab_Action{font-size:14px;font-family:\"微软雅黑\",\"Noto Sans CJK SC\";color:#D4D4D4;}"));
    QFrame* background = addFormBackground(this);
    auto* column = new QVBoxLayout(background);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* movieRow = new QHBoxLayout();
    movieRow->setObjectName(QStringLiteral("horizontalLayout"));
    movieRow->setSpacing(6);
    auto* movieLabel = new QLabel(background);
    movieLabel->setObjectName(QStringLiteral("lab_Movie"));
    movieLabel->setFixedSize(48, 48);
    movieLabel->setScaledContents(true);
    movieRow->addWidget(movieLabel);
    column->addLayout(movieRow);
    auto* action = new QLabel(tr("Loading..."), background);
    action->setObjectName(QStringLiteral("lab_Action"));
    action->setAlignment(Qt::AlignCenter);
    action->setTextFormat(Qt::PlainText);
    column->addWidget(action);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The flags are set before the dialog is shown. The translucent window gets an opaque frame so
    // the grey text always lies on a dark ground.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Its grey text is meant for a dark ground, which a compositor would blend through.
    new OpaqueFrame(
        this, [this] { return rect(); }, OpaqueFrame::Look::plain(QColor(0x3D, 0x3B, 0x3D)));
    action->setText(text);
    // Only the width follows the text; the height stays at 132.
    resize(widthFor(text), 132);

    m_movie = new QMovie(QStringLiteral(":/UICommon/Assert/Image/ico_loading.gif"), QByteArray(), this);
    movieLabel->setMovie(m_movie);

    m_timer = new QTimer(this);
    m_timer->setInterval(timeoutMs);
    // Fires once per startWaiting, because the timer is single-shot.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &VnDlgWaiting::slotTimeout);

    // The dialog is placed before it is shown, so centreOn must not be null here.
    _MoveToCenter(centreOn);
}

VnDlgWaiting::~VnDlgWaiting()
{
    m_timer->stop();
    m_movie->stop();
}

int VnDlgWaiting::widthFor(const QString& text)
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(13);
    // Example: text 100 px wide gives 124, which is raised to the 160 minimum; text 200 px wide
    // gives 224.
    return qMax(160, QFontMetrics(font).horizontalAdvance(text) + 24);
}

int VnDlgWaiting::startWaiting()
{
    m_timer->start();
    m_movie->start();
    // Blocks until stopWaiting, the time-out or Esc (when leavable) ends the dialog.
    return exec();
}

int VnDlgWaiting::startWaiting(QWidget* centreOn)
{
    _MoveToCenter(centreOn);
    return startWaiting();
}

bool VnDlgWaiting::stopWaiting()
{
    m_movie->stop();
    m_timer->stop();
    // Returns close()'s result, which reports whether the dialog actually closed.
    return close();
}

void VnDlgWaiting::slotTimeout()
{
    m_movie->stop();
    emit signalTimeout();
    // accept() runs after the signal, so receivers of signalTimeout see the dialog still open.
    accept();
}

void VnDlgWaiting::_MoveToCenter(QWidget* pWidget)
{
    // Example: a 400×300 widget and a 160×132 dialog give (120, 84). A 100×80 widget gives (50,
    // 40).
    int x = (pWidget->width() - width()) / 2;
    int y = (pWidget->height() - height()) / 2;
    if (pWidget->width() < width()) {
        x = pWidget->width() / 2;
        y = pWidget->height() / 2;
    }
    move(pWidget->mapToGlobal(QPoint(x, y)));
}

void VnDlgWaiting::keyPressEvent(QKeyEvent* event)
{
    // Esc when leavable rejects the dialog; any other dismiss key is swallowed so the wait cannot
    // be closed.
    if (m_leavable && event->key() == Qt::Key_Escape)
        reject();
    else if (QBaseDialog::isDismissKey(event->key()))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}
