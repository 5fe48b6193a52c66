#pragma once

#include "PageLoadFailure.h"

#include "provider/webengine/WkeEngine.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>

class QLabel;
class QWidget;
class VnDlgWaiting;
class WkeWebWindow;

// Shows one page of the platform in a web window of its parent widget. A load
// runs a modal waiting dialog until the page is ready, then shows the window;
// when the time-out passes first, the load is dropped and the page area says
// so once (a top-level window tells it in an error box). A load that fails
// (an error answer, an untrusted certificate, too many redirects, a server
// out of reach) ends the wait at once; the page area then names the cause and
// offers to load the page again, as after a time-out (a top-level window
// tells it in an error box). When the web engine cannot run the page (no engine, or its
// page process failed), the page area says so at once instead. The window
// stays on the platform's pages, and scripts run only in them. The page calls
// the program through VnJsBridge; a page's request to close blanks and hides
// the window. GUI thread only.
class MgrMiniBlink : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 20000;
    // Window types: a frameless window of its own at the parent's geometry,
    // and a child window that fills the parent.
    enum WindowType { TopLevelWindow = 1, ChildWindow = 2 };

    // Makes the hidden web window and the waiting dialog; neither is made
    // without a parent widget, nor the window before initWebEngine.
    MgrMiniBlink(QObject* parent, int windowType, int timeoutMs = kDefaultTimeoutMs);
    ~MgrMiniBlink() override;

    // Hide the window, start loading and wait modally, centred on the parent,
    // until the page is ready or the time-out passed. Another load may
    // replace (delete) this manager meanwhile; the call then still returns.
    void LoadUrl(const QString& url);
    // As LoadUrl, and the next time-out of this manager shows no message.
    void RefreshUrl(const QString& url);
    // As LoadUrl, the waiting dialog centred on the parent's own parent (or
    // on the parent when that is a window of its own).
    void AuthLoadUrl(const QString& url);
    // Hide the window and start loading; the window shows when the page is ready.
    void LoadUrlWithoutLoadingDialog(const QString& url);
    // Start loading and return; the window stays as it is until the page is ready.
    void AsyncLoadUrl(const QString& url);
    // Start loading and show the window at once, placed over the parent.
    void ReflushUrl(const QString& url);
    // Hides the window and loads "about:blank", without waiting.
    void LoadBlank();

    void showWindow();
    void hideWindow();
    // Fits the window to the parent and centres the waiting dialog on it.
    void placeWindow();
    // Hands the script to the page's main frame; false without a web window.
    bool RunJS(std::string script);

public: // for tests
    // The web window, or null (no parent, no engine, or already gone).
    WkeWebWindow* webView() const;

signals:
    // The window was shown (true) or hidden on the page's request (false).
    void signalShowWindow(bool aShow);

public slots:
    // Tells the page that an alarm's settings were edited.
    void ChangeConfig();

private:
    void initWebView();
    void createWebWindow(QWidget* parent);
    void _InitializeConnect();
    void loadWithWaiting(const QString& url, QWidget* centreOn);
    // False when there is no web window to load into; the page area then says so.
    bool startLoading(const QString& url);
    void showEngineTrouble();
    QWidget* parentWidget() const;
    static void onDocumentReady(WkeWebWindow* view, void* param);
    static void onRenderGone(WkeWebWindow* view, void* param);
    static void onLoadFailed(WkeWebWindow* view, void* param, WkeLoadFailure failure);
    void tellLoadFailure(PageLoadFailure::Cause cause);
    void showFailurePanel(PageLoadFailure::Cause cause);

    QPointer<WkeWebWindow> m_webView;
    QPointer<QLabel> m_engineNotice;
    QPointer<PageLoadFailure> m_loadFailure;
    // The page the last load asked for, which the failure's button loads again.
    QString m_lastUrl;
    std::shared_ptr<VnDlgWaiting> m_pWaitingDlg;
    int m_nWindowType;
    bool m_bRefresh = false;
    int m_timeoutMs;
};
