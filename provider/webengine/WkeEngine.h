#pragma once

#include <QString>

class QObject;
class QUrl;
class QWidget;
class WkeWebWindow;

// The web engine of the embedded pages, over QtWebEngine: web windows that
// load pages, run scripts in them and report their main document ready.
// GUI thread only, with a QApplication made after
// QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts).

enum WkeWindowType {
    // A frameless window of its own above the parent's window, without a taskbar button.
    WkeTransparentWindow = 1,
    // A child widget of the parent.
    WkeChildWindow = 2,
};

// Called each time a page of the view has loaded; failed loads are not reported.
using WkeDocumentReadyCallback = void (*)(WkeWebWindow* view, void* param);
// Why a page the program loaded did not come.
enum WkeLoadFailure {
    // The server answered with an error status.
    WkeLoadServerError = 1,
    // The server could not be reached, or closed the connection without an answer.
    WkeLoadUnreachable = 2,
    // The server's certificate is not one the program trusts.
    WkeLoadCertificate = 3,
    // The server redirected too many times (a loop).
    WkeLoadTooManyRedirects = 4,
    // The connection was made but no answer came in the engine's time.
    WkeLoadNoAnswer = 5,
};
// Called when a page that wkeLoadURL asked for failed, as soon as that is known.
using WkeLoadFailedCallback = void (*)(WkeWebWindow* view, void* param, WkeLoadFailure failure);
// Whether an address is one of the view's own pages.
using WkeNavigationScope = bool (*)(const QUrl& url);
// Called when the process that renders the view's pages could not start, crashed or was killed.
using WkeRenderGoneCallback = void (*)(WkeWebWindow* view, void* param);

// True when web windows can be made in this process. Before the first page:
// pages then tell other origins at most their origin as referrer.
bool wkeInitializeEx();

// A hidden web window on "about:blank". Null when the parent is null.
WkeWebWindow* wkeCreateWebWindow(WkeWindowType type, QWidget* parent, int x, int y, int width, int height);
// Hidden at once, gone when control returns to the event loop (a page's own
// call may still be on the stack).
void wkeDestroyWebWindow(WkeWebWindow* view);

// The folder under which the view's pages keep local storage, cookies and cache.
void wkeSetLocalStorageFullPath(WkeWebWindow* view, const QString& folder);
void wkeOnDocumentReady(WkeWebWindow* view, WkeDocumentReadyCallback callback, void* param);
void wkeOnRenderGone(WkeWebWindow* view, WkeRenderGoneCallback callback, void* param);
void wkeOnLoadFailed(WkeWebWindow* view, WkeLoadFailedCallback callback, void* param);
// Keeps the view's main frame on the scope's addresses (WebEnginePage::setScope),
// and scripts of the program out of any other page.
void wkeSetNavigationScope(WkeWebWindow* view, WkeNavigationScope scope);
// Whether a frameless window's page shows what lies below it where the page
// paints nothing (the default), or white. Before the window first shows.
void wkeSetTransparent(WkeWebWindow* view, bool transparent);
// The engine's own user agent until wkeSetUserAgent gives the view another.
QString wkeGetUserAgent(WkeWebWindow* view);
void wkeSetUserAgent(WkeWebWindow* view, const QString& userAgent);
// The view's pages see the object under the name on their web channel
// (qt.webChannelTransport); the view takes ownership.
void wkeJsBindObject(WkeWebWindow* view, const QString& name, QObject* object);

// Starts the navigation and returns at once.
void wkeLoadURL(WkeWebWindow* view, const QString& url);
QString wkeGetURL(WkeWebWindow* view);
// Runs the script in the main frame; it finishes later. False without a
// view, or when the page shown is not in the view's scope (nothing runs then).
bool wkeRunJS(WkeWebWindow* view, const QString& script);

void wkeShowWindow(WkeWebWindow* view, bool show);
// Opens the developer tools of the view's page in a window of their own, once
// per view; they go with the view.
void wkeShowDevTools(WkeWebWindow* view);
void wkeMoveWindow(WkeWebWindow* view, int x, int y, int width, int height);
void wkeResizeWindow(WkeWebWindow* view, int width, int height);
