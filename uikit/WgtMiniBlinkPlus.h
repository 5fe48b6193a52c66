#pragma once

#include "MgrMiniBlink.h"
#include "WgtFullScreenHelper.h"

#include <QPointer>

#include <string>

// The widget in which the main window shows the platform's pages. Every load
// replaces the page manager with a new one whose web window fills the widget;
// the page id of the last load says which page is showing. GUI thread only.
class WgtMiniBlinkPlus : public WgtFullScreenHelper {
    Q_OBJECT
public:
    explicit WgtMiniBlinkPlus(QWidget* parent = nullptr, int loadTimeoutMs = MgrMiniBlink::kDefaultTimeoutMs);

    // Return when the page is ready or its load timed out (the error box has
    // then been answered); a load started meanwhile ends the earlier one.
    void loadUrl(const QString& url, int pageId);
    // A time-out of this load shows no message.
    void refreshUrl(const QString& url, int pageId);
    // Returns at once; the page shows when it is ready.
    void loadUrlWithoutLoadingDialog(const QString& url, int pageId);
    // A blank hidden page at once.
    void clearPage(int pageId);
    // No page at all, as before the first load (a load it interrupts ends).
    void closePage();
    // Hands the script to the current page; false when there is none.
    bool runJS(std::string script);
    // 0 before the first load.
    int pageId() const { return m_nPageId; }

public: // for tests
    // The current page manager, or null before the first load.
    MgrMiniBlink* manager() const { return m_pMgrMiniBlink; }

signals:
    // Asks the owner to run a script in this page.
    void signalRunJS(QString strMsg);

public slots:
    // The current page hears that an alarm's settings were edited; nothing without a page.
    void ChangeConfig();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MgrMiniBlink* replaceManager(int pageId);

    QPointer<MgrMiniBlink> m_pMgrMiniBlink;
    int m_nPageId = 0;
    int m_loadTimeoutMs;
};
