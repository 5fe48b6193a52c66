#include "WgtLoading.h"

#include "FormBackground.h"
#include "OpaqueFrame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>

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
    if (s_movie->state() != QMovie::Running)
        s_movie->start();
    m_text->setText(tr("Loading,please wait..."));
}

WgtLoading::~WgtLoading()
{
    delete s_movie;
    s_movie = nullptr;
}

void WgtLoading::setLoadingText(const QString& text)
{
    if (!text.isEmpty())
        m_text->setText(text);
}
