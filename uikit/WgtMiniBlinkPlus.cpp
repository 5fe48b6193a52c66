/*
 * Each load, refresh or clear goes through replaceManager, which records the page id, deletes the
 * current manager and creates a fresh one with the stored time-out. closePage deletes the manager
 * without replacing it. The QPointer turns null once its manager is deleted, so ChangeConfig,
 * runJS and resizeEvent then do nothing.
 */
#include "WgtMiniBlinkPlus.h"

WgtMiniBlinkPlus::WgtMiniBlinkPlus(QWidget* parent, int loadTimeoutMs)
    : WgtFullScreenHelper(parent)
    , m_loadTimeoutMs(loadTimeoutMs)
{
    // Esc handling and the exit hint are switched off for this page widget.
    setShowExitTip(false);
}

MgrMiniBlink* WgtMiniBlinkPlus::replaceManager(int pageId)
{
    m_nPageId = pageId;
    // A load of the old manager may still wait; deleting it ends that wait.
    delete m_pMgrMiniBlink.data();
    m_pMgrMiniBlink = new MgrMiniBlink(this, MgrMiniBlink::ChildWindow, m_loadTimeoutMs);
    return m_pMgrMiniBlink;
}

void WgtMiniBlinkPlus::loadUrl(const QString& url, int pageId)
{
    replaceManager(pageId)->LoadUrl(url);
}

void WgtMiniBlinkPlus::refreshUrl(const QString& url, int pageId)
{
    replaceManager(pageId)->RefreshUrl(url);
}

void WgtMiniBlinkPlus::loadUrlWithoutLoadingDialog(const QString& url, int pageId)
{
    replaceManager(pageId)->LoadUrlWithoutLoadingDialog(url);
}

void WgtMiniBlinkPlus::ChangeConfig()
{
    if (m_pMgrMiniBlink)
        m_pMgrMiniBlink->ChangeConfig();
}

void WgtMiniBlinkPlus::clearPage(int pageId)
{
    replaceManager(pageId)->LoadBlank();
}

void WgtMiniBlinkPlus::closePage()
{
    m_nPageId = 0;
    delete m_pMgrMiniBlink.data();
}

bool WgtMiniBlinkPlus::runJS(std::string script)
{
    return m_pMgrMiniBlink && m_pMgrMiniBlink->RunJS(std::move(script));
}

void WgtMiniBlinkPlus::resizeEvent(QResizeEvent* event)
{
    if (m_pMgrMiniBlink)
        m_pMgrMiniBlink->placeWindow();
    WgtFullScreenHelper::resizeEvent(event);
}
