#pragma once

#include "WkeEngine.h"

#include <QUrl>
#include <QWebEngineView>

class QWebChannel;
class QWebEngineProfile;
class WebEnginePage;

// One web window of the engine: a web view whose page lives in the profile
// of its storage folder and offers the objects bound to it on a web channel.
// It shows no context menu of the engine. GUI thread only.
class WkeWebWindow : public QWebEngineView {
    Q_OBJECT
public:
    WkeWebWindow(WkeWindowType type, QWidget* parent);

    WkeWindowType windowType() const { return m_type; }

    void setStorageFolder(const QString& folder);
    void setDocumentReady(WkeDocumentReadyCallback callback, void* param);
    void setRenderGone(WkeRenderGoneCallback callback, void* param);
    void setLoadFailed(WkeLoadFailedCallback callback, void* param);
    void setScope(WkeNavigationScope scope);
    // Only a frameless window is ever transparent.
    void setTransparent(bool transparent);
    QString userAgent() const;
    void setUserAgent(const QString& userAgent);
    void bindObject(const QString& name, QObject* object);
    // A load whose failure is reported.
    void loadPage(const QUrl& url);
    // False, and nothing runs, when the page shown is out of the scope.
    bool runScript(const QString& script);
    // Stops reporting and loading; the window is about to go.
    void retire();

private:
    void usePage(QWebEngineProfile* profile);
    void onLoadFinished(bool ok);
    void tellFailure(const QVariant& probe, const QUrl& asked);

    WkeWindowType m_type;
    bool m_transparent;
    QWebChannel* m_channel;
    WebEnginePage* m_page = nullptr;
    WkeNavigationScope m_scope = nullptr;
    QString m_userAgent;
    // The address of the program's load until its end is known.
    QUrl m_asked;
    WkeDocumentReadyCallback m_ready = nullptr;
    void* m_readyParam = nullptr;
    WkeRenderGoneCallback m_gone = nullptr;
    void* m_goneParam = nullptr;
    WkeLoadFailedCallback m_failed = nullptr;
    void* m_failedParam = nullptr;
};
