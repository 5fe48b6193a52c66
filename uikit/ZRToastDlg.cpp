#include "ZRToastDlg.h"

#include "OpaqueFrame.h"

#include "foundation/ZRTimer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

ZRToastDlg::ZRToastDlg(QWidget* parent)
    : QDialog(parent)
    , m_timer(new ZRTimer())
{
    setObjectName(QStringLiteral("ZRToastDlg"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* layout = new QHBoxLayout(this);
    m_contentFrame = new QFrame(this);
    m_contentFrame->setStyleSheet(
        QStringLiteral("border:0px solid rgba(60,189,255,1);background:#868999;border-radius:5px;"));
    layout->addWidget(m_contentFrame);
    m_contentLayout = new QHBoxLayout(m_contentFrame);
    m_contentLayout->setContentsMargins(10, 5, 10, 5);
    m_textLabel = new QLabel(m_contentFrame);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setStyleSheet(QStringLiteral("border:0px;font-size:16px;color:#ffffff"));
    m_contentLayout->addWidget(m_textLabel);
    // The toast's margin and the grey frame's rounded corners.
    auto* opaque = new OpaqueFrame(
        this, [this] { return m_contentFrame->geometry(); }, OpaqueFrame::Look::plain(QColor(0x86, 0x89, 0x99)));
    opaque->followWidget(m_contentFrame);

    connect(m_timer, &ZRTimer::signal_timeout, this, &QWidget::close);
}

ZRToastDlg::~ZRToastDlg()
{
    delete m_timer;
}

void ZRToastDlg::setTextAndShow(const QString& text, int seconds)
{
    m_timer->stop();
    // A count still running would keep its old interval for this cycle: let it end so the new one starts afresh.
    if (ZRThread* thread = m_timer->thread())
        thread->wait();
    m_textLabel->setText(text);
    m_timer->startTimer(seconds * 1000, true);
    show();
}

ZRToastDlg* ZRToastDlg::showToast(const QString& text, QWidget* parent, int seconds)
{
    auto* toast = new ZRToastDlg(parent);
    // Nothing uses a closed toast again; without this every toast and its timer thread would stay.
    toast->setAttribute(Qt::WA_DeleteOnClose);
    toast->setTextAndShow(text, seconds);
    return toast;
}
