#pragma once

#include "provider/logbase/CSingleton.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <string>

// Plain GET of a file or picture behind a URL from a reply (snapshots,
// thumbnails, downloads), synchronous on the calling thread.
class ZRNetBaseMgr : public QObject, public Base::CSingleton<ZRNetBaseMgr> {
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 5;
    static constexpr int kDefaultHopWaitMs = 5000;

    // The body of a 200 reply (after at most kMaxRedirects redirects), else empty.
    QByteArray getFileDataRequest(const QString& url);
    // True when bytes were fetched and the file now holds them. A failure
    // leaves whatever was at the path untouched.
    bool downloadFile(const std::string& url, const std::wstring& localPath);

    int hopWaitMs() const { return m_hopWaitMs.load(); }
    void setHopWaitMs(int ms) { m_hopWaitMs.store(ms); }

private:
    friend class Base::CSingleton<ZRNetBaseMgr>;
    ZRNetBaseMgr() = default;

    std::atomic<int> m_hopWaitMs { kDefaultHopWaitMs };
};
