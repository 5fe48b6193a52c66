#include "WgtMiniBlink.h"

#include "MgrMiniBlink.h"
#include "WkeApiTable.h"

#include "provider/sharedata/VnLocalConfig.h"

#include <QTimer>

WgtMiniBlink::WgtMiniBlink(QWidget* parent, int loadTimeoutMs)
    : QWidget(parent)
    , m_manager(new MgrMiniBlink(this, MgrMiniBlink::ChildWindow))
    , m_loadTimer(new QTimer(this))
    , m_devTools(Base::CSingleton<VnLocalConfig>::Instance().GetShowDevTool() == "1")
{
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(loadTimeoutMs);
    connect(m_loadTimer, &QTimer::timeout, this, [this] {
        // The late page is dropped: told "timed out", the owner never sees it appear after all.
        m_manager->LoadBlank();
        emit signalLoadTimeout();
    });
    connect(m_manager, &MgrMiniBlink::signalShowWindow, this, [this](bool shown) {
        if (!shown || !m_loadTimer->isActive())
            return;
        m_loadTimer->stop();
        if (m_devTools && m_manager->webView())
            WkeApiTable::table().wkeShowDevTools(m_manager->webView());
        emit signalLoadFinished();
    });
}

void WgtMiniBlink::loadUrl(const QString& url)
{
    // Without a web window the page area already says so; no time-out follows.
    if (m_manager->webView())
        m_loadTimer->start();
    m_manager->LoadUrlWithoutLoadingDialog(url);
}

bool WgtMiniBlink::runJS(const QString& script)
{
    return m_manager->RunJS(script.toStdString());
}

void WgtMiniBlink::resizeEvent(QResizeEvent* event)
{
    m_manager->placeWindow();
    QWidget::resizeEvent(event);
}
