/*
 * A free-function API over WkeWebWindow that the rest of the program calls. Each call that takes a
 * view accepts a null one and then does nothing or returns an empty string or false, except
 * wkeJsBindObject, which deletes the object. wkeInitializeEx has to succeed before the first
 * window: it checks the application setup and sets the referrer flags while the engine has not
 * started.
 */
#include "WkeEngine.h"

#include "WebEngineReferrers.h"
#include "WkeWebWindow.h"

#include "provider/logbase/LogBase.h"

#include <QApplication>
#include <QWebEnginePage>

namespace {

constexpr const char* kTag = "VnUiCommon";

} // namespace

bool wkeInitializeEx()
{
    // A QCoreApplication or QGuiApplication fails here, since the views are widgets.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        VN_LOG_ERROR(kTag, "web pages need a QApplication");
        return false;
    }
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        VN_LOG_ERROR(kTag, "web pages need Qt::AA_ShareOpenGLContexts set before the application object");
        return false;
    }
    // Has to come before any profile or page exists, or the engine never reads the flag.
    webengine::limitReferrersToOrigin();
    return true;
}

WkeWebWindow* wkeCreateWebWindow(WkeWindowType type, QWidget* parent, int x, int y, int width, int height)
{
    // No window is made without a parent; the parent owns the view.
    if (!parent)
        return nullptr;
    auto* view = new WkeWebWindow(type, parent);
    view->setGeometry(x, y, width, height);
    return view;
}

void wkeDestroyWebWindow(WkeWebWindow* view)
{
    if (!view)
        return;
    view->retire();
    // Deletion waits for the event loop, so a caller inside one of the view's own signals keeps a
    // live object.
    view->deleteLater();
}

void wkeSetLocalStorageFullPath(WkeWebWindow* view, const QString& folder)
{
    if (view)
        view->setStorageFolder(folder);
}

void wkeOnDocumentReady(WkeWebWindow* view, WkeDocumentReadyCallback callback, void* param)
{
    if (view)
        view->setDocumentReady(callback, param);
}

void wkeOnRenderGone(WkeWebWindow* view, WkeRenderGoneCallback callback, void* param)
{
    if (view)
        view->setRenderGone(callback, param);
}

void wkeOnLoadFailed(WkeWebWindow* view, WkeLoadFailedCallback callback, void* param)
{
    if (view)
        view->setLoadFailed(callback, param);
}

void wkeSetNavigationScope(WkeWebWindow* view, WkeNavigationScope scope)
{
    if (view)
        view->setScope(scope);
}

void wkeSetTransparent(WkeWebWindow* view, bool transparent)
{
    if (view)
        view->setTransparent(transparent);
}

QString wkeGetUserAgent(WkeWebWindow* view)
{
    return view ? view->userAgent() : QString();
}

void wkeSetUserAgent(WkeWebWindow* view, const QString& userAgent)
{
    if (view)
        view->setUserAgent(userAgent);
}

void wkeJsBindObject(WkeWebWindow* view, const QString& name, QObject* object)
{
    if (view)
        view->bindObject(name, object);
    else
        delete object;
}

void wkeLoadURL(WkeWebWindow* view, const QString& url)
{
    if (view)
        view->loadPage(QUrl(url));
}

QString wkeGetURL(WkeWebWindow* view)
{
    return view ? view->url().toString() : QString();
}

bool wkeRunJS(WkeWebWindow* view, const QString& script)
{
    // False for a null view as well as for a failed run.
    return view && view->runScript(script);
}

void wkeShowWindow(WkeWebWindow* view, bool show)
{
    if (view)
        view->setVisible(show);
}

void wkeShowDevTools(WkeWebWindow* view)
{
    // At most one dev tools window per page; a further call does nothing while one is attached.
    if (!view || view->page()->devToolsPage())
        return;
    // Parented to the view so it goes when the view does; the Qt::Window flag makes it a separate
    // top-level window.
    auto* tools = new QWebEngineView(view);
    tools->setObjectName(QStringLiteral("m_pDevTools"));
    tools->setWindowFlag(Qt::Window);
    tools->resize(900, 600);
    view->page()->setDevToolsPage(tools->page());
    tools->show();
}

void wkeMoveWindow(WkeWebWindow* view, int x, int y, int width, int height)
{
    if (view)
        view->setGeometry(x, y, width, height);
}

void wkeResizeWindow(WkeWebWindow* view, int width, int height)
{
    if (view)
        view->resize(width, height);
}
