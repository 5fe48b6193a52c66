/*
 * Builds the loading panel: a row centred by expanding spacers holds a 50-pixel animation label
 * and the plain text, over a background frame with a dark gradient. One static QMovie serves every
 * panel: the first panel creates and starts it, and later panels reuse it. A hidden close button
 * sits over the layout in the top-right corner, is moved there on every resize, and passes its
 * click on as signalLeave.
 */
#include "WgtLoading.h"

#include "FormBackground.h"
#include "OpaqueFrame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>

// Null until a panel is built, and null again after any panel is destroyed, so the next panel then
// makes a new one.
QMovie* WgtLoading::s_movie = nullptr;

WgtLoading::WgtLoading(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WgtLoading"));
    setWindowTitle(tr("WgtVideoWaiting"));
    resize(375, 234);
    setStyleSheet(QStringLiteral(
        "QWidget#WgtLoading{background:transparent;}"
        "QLabel#lab_PleaseWait{color:#FFFFFF;font:14px;background:transparent;}"
        "QFrame#fm_Background{background:qlineargradient(spread:pad,x1:0,y1:0,x2:1,y2:1,stop:0 rgb(30,30,30),"
        "stop:1 rgb(50,50,50));border-radius:5px;}"));
    QFrame* background = addFormBackground(this, false);
    auto* row = new QHBoxLayout(background);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* waiting = new QLabel(background);
    waiting->setObjectName(QStringLiteral("lab_Waiting"));
    waiting->setFixedSize(50, 50);
    waiting->setAlignment(Qt::AlignCenter);
    m_text = new QLabel(background);
    m_text->setObjectName(QStringLiteral("lab_PleaseWait"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setTextFormat(Qt::PlainText);
    row->addWidget(waiting);
    row->addWidget(m_text);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    setWindowFlags(windowFlags() | Qt::Dialog | Qt::CoverWindow | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Behind the panel's rounded corners.
    new OpaqueFrame(
        this, [this] { return rect(); }, OpaqueFrame::Look::plain(QColor(30, 30, 30)));
    if (!s_movie)
        s_movie = new QMovie(QStringLiteral(":/UICommon/Assert/Image/ico_waiting_transpraent.gif"), QByteArray(), this);
    waiting->setMovie(s_movie);
    // Only a stopped movie is started; a running one is left alone for the panels already showing
    // it.
    if (s_movie->state() != QMovie::Running)
        s_movie->start();
    m_text->setText(tr("Loading,please wait..."));

    // A direct child of the dialog rather than part of the row, so it floats over the background
    // at a place set by resizeEvent.
    m_leave = new QPushButton(this);
    m_leave->setObjectName(QStringLiteral("pBtn_Leave"));
    m_leave->setFixedSize(13, 12);
    m_leave->setCursor(Qt::PointingHandCursor);
    m_leave->setFocusPolicy(Qt::NoFocus);
    m_leave->setStyleSheet(
        QStringLiteral("QPushButton{border:none;border-image:url(:/UICommon/Assert/Image/close.png);}"));
    m_leave->hide();
    connect(m_leave, &QPushButton::clicked, this, &WgtLoading::signalLeave);
}

WgtLoading::~WgtLoading()
{
    delete s_movie;
    s_movie = nullptr;
}

void WgtLoading::setLeavable(bool leavable)
{
    m_leave->setVisible(leavable);
    // Brought above the background frame, which is a sibling created earlier and would otherwise
    // cover it.
    m_leave->raise();
}

void WgtLoading::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // For example, a width of 375 puts the 13-pixel button at x = 375 - 13 - 10 = 352, y = 10.
    m_leave->move(width() - m_leave->width() - 10, 10);
}

void WgtLoading::setLoadingText(const QString& text)
{
    // An empty text is ignored, so the current text stays.
    if (!text.isEmpty())
        m_text->setText(text);
}
