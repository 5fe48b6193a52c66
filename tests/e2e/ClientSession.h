#pragma once

#include "tests/support/DemoCloudFixture.h"
#include "tests/support/VirtualDisplay.h"

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace vntest {

// The real client, driven as a user would drive it: on a virtual display of
// its own, with a home folder of its own, against a demo cloud of its own,
// reached through the client's test automation channel (see
// app/AutomationChannel.h for the commands).
class ClientSession {
public:
    ClientSession();
    ~ClientSession();
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    // Display, demo cloud, the client's settings, then the client; true once
    // the client has introduced itself on the channel.
    bool start(QString* error);
    // Before start(): the client shows on this running display instead of one of its own.
    void useDisplay(const QString& name) { m_display.attach(name); }
    // Before start(): one more entry of the client's local configuration.
    void setSetting(const QString& key, const QJsonValue& value) { m_settings.insert(key, value); }

    // One request and its answer; {"ok": false, "error"} when the client does not answer.
    QJsonObject request(const QString& command, QJsonObject arguments = {});
    // The record of the visible top-level window with the object name, or an empty object.
    QJsonObject window(const QString& objectName);
    // The record of the widget at the path ({"ok": false} when there is none).
    QJsonObject widget(const QString& path);
    bool visible(const QString& path);
    // Its "text" property, or empty.
    QString text(const QString& path);
    // One property of the widget at the path, undefined when there is none.
    QJsonValue property(const QString& path, const QString& name);
    bool click(const QString& path);
    bool close(const QString& path);
    // Calls the method (a slot or a signal) of the widget at the path.
    bool invoke(const QString& path, const QString& method);
    // Types the text into the widget key by key, as a keyboard would.
    bool type(const QString& path, const QString& text);

    // Polls until the condition holds; false after the time-out.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
    bool waitForExit(int timeoutMs = 10000);

    QProcess& process() { return m_client; }
    const VirtualDisplay& display() const { return m_display; }
    DemoCloudFixture& cloud() { return m_cloud; }
    QString home() const { return m_home.path(); }
    // What the client wrote to its output, for failure messages.
    QString output();

private:
    QString outputPath() const;
    bool writeSettings(QString* error);
    bool awaitHello(QString* error);

    QTemporaryDir m_home;
    QTemporaryDir m_private;
    VirtualDisplay m_display;
    DemoCloudFixture m_cloud;
    std::unique_ptr<QLocalServer> m_server;
    QLocalSocket* m_channel = nullptr;
    QProcess m_client;
    QJsonObject m_settings;
    QByteArray m_nonce;
    int m_nextId = 1;
};

} // namespace vntest
