#pragma once

#include <QString>

#include <functional>

// Talking to a second-platform device through the voice engine: the
// microphone check, the device's product id and box number (cached in its
// camera info), the call and the hang-up, and the window's talk state.
class ZRDeviceTalk {
public:
    // Product id of a device from the store service; empty when unknown. Blocking.
    using ProductIdLookup = std::function<QString(const QString& deviceId)>;

    ZRDeviceTalk();
    void setProductIdLookup(ProductIdLookup lookup) { m_lookup = std::move(lookup); }

    // 0 when the call runs, else -1 (no microphone, no talk flag, no box number, refused call).
    int start(int window, const QString& deviceId);
    // 0 when nothing talks or the call ended; -1 leaves the window talking.
    int stop(int window, const QString& deviceId);
    // The device's call number, or empty when it cannot be called.
    QString boxNumber(const QString& deviceId);
    // Looks up and caches the product id ahead of the first talk.
    void fetchDeviceTalkInfo(const QString& deviceId);

private:
    ProductIdLookup m_lookup;
};
