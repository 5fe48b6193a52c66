#pragma once

#include "WkeEngine.h"

#include <QWebEngineView>

class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;

// One web window of the engine: a web view whose page lives in the profile
// of its storage folder and offers the objects bound to it on a web channel.
// GUI thread only.
class WkeWebWindow : public QWebEngineView {
    Q_OBJECT
public:
    WkeWebWindow(WkeWindowType type, QWidget* parent);

    WkeWindowType windowType() const { return m_type; }

    void setStorageFolder(const QString& folder);
    void setDocumentReady(WkeDocumentReadyCallback callback, void* param);
    void setRenderGone(WkeRenderGoneCallback callback, void* param);
    // Only a frameless window is ever transparent.
    void setTransparent(bool transparent);
    QString userAgent() const;
    void setUserAgent(const QString& userAgent);
    void bindObject(const QString& name, QObject* object);
    // Stops reporting and loading; the window is about to go.
    void retire();

private:
    void usePage(QWebEngineProfile* profile);

    WkeWindowType m_type;
    bool m_transparent;
    QWebChannel* m_channel;
    QWebEnginePage* m_page = nullptr;
    QString m_userAgent;
    WkeDocumentReadyCallback m_ready = nullptr;
    void* m_readyParam = nullptr;
    WkeRenderGoneCallback m_gone = nullptr;
    void* m_goneParam = nullptr;
};
