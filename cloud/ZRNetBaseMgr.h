#pragma once

#include "provider/logbase/CSingleton.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

// Plain GET of a picture or small file behind a URL from a reply (snapshots,
// thumbnails), synchronous on the calling thread; files a user downloads go
// through FileDownload.
class ZRNetBaseMgr : public QObject, public Base::CSingleton<ZRNetBaseMgr> {
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 5;
    static constexpr int kDefaultHopWaitMs = 5000;

    // The body of a 200 reply (after at most kMaxRedirects redirects), else empty.
    QByteArray getFileDataRequest(const QString& url);

    int hopWaitMs() const { return m_hopWaitMs.load(); }
    void setHopWaitMs(int ms) { m_hopWaitMs.store(ms); }

private:
    friend class Base::CSingleton<ZRNetBaseMgr>;
    ZRNetBaseMgr() = default;

    std::atomic<int> m_hopWaitMs { kDefaultHopWaitMs };
};
