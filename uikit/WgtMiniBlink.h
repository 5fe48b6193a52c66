#pragma once

#include <QWidget>

class MgrMiniBlink;
class QTimer;

// A widget that shows one platform page in a web window filling it, without
// a waiting dialog: it reports the page ready, or the load timed out, by
// signal. With the developer-tools switch on (the setting "showDevTool" is
// "1"), every loaded page opens the engine's developer tools. GUI thread only.
class WgtMiniBlink : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadTimeoutMs = 20000;

    explicit WgtMiniBlink(QWidget* parent = nullptr, int loadTimeoutMs = kLoadTimeoutMs);

    // Hides the page shown so far and starts loading; returns at once.
    void loadUrl(const QString& url);
    // False when there is no web window.
    bool runJS(const QString& script);
    void setDevToolsEnabled(bool enabled) { m_devTools = enabled; }
    bool devToolsEnabled() const { return m_devTools; }

public: // for tests
    MgrMiniBlink* manager() const { return m_manager; }

signals:
    void signalLoadFinished();
    // The page was not ready in time; the web window stays hidden.
    void signalLoadTimeout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MgrMiniBlink* m_manager;
    QTimer* m_loadTimer;
    bool m_devTools;
};
