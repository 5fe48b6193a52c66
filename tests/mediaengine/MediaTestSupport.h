#pragma once

#include "tests/support/DemoCloudFixture.h"
#include "tests/support/Wait.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>

struct AVFrame;

namespace vntest {

// Runs the ffmpeg (or ffprobe) program; false with its complaint in `error`.
bool runTool(const QString& program, const QStringList& args, QString* output, QString* error = nullptr);
// What decoding the whole file reports as errors; empty when it decodes cleanly.
QString decodeErrors(const QString& path);
// One ffprobe field of the first stream of a kind ("v" or "a"), such as "codec_name".
QString probeStream(const QString& path, const QString& kind, const QString& field);

// A YUV 4:2:0 frame in quarters as a camera encodes them (BT.601, limited
// range): red top left, blue top right, green bottom left, white bottom right.
AVFrame* quartersFrame(int width, int height);
// The colour quartersFrame puts at a point of a picture of the given size.
QColor quarterColour(const QSize& picture, const QPoint& at);
// Colour channels at most `tolerance` apart.
bool nearColour(const QColor& actual, const QColor& expected, int tolerance = 12);

// The demo cloud with its media, for the media tests.
class MediaCloud {
public:
    bool start(QString* error);
    DemoCloudFixture& cloud() { return m_cloud; }
    std::string sdkToken() const;
    // The stream address the SDK endpoint hands out for a device ("live" or "playback").
    std::string streamUrl(const QString& deviceId, const QString& mode = QStringLiteral("live"));
    // mode: normal, cut, stall or refuse, taking effect after `afterMs` of media.
    bool setStreamMode(const QString& deviceId, const QString& mode, int afterMs = 0);
    std::string caFile() const { return m_cloud.caCertificatePath().toStdString(); }

    static constexpr const char* kOnlineDevice = "sdk-demo-0001";
    static constexpr const char* kOfflineDevice = "sdk-demo-0002";

private:
    DemoCloudFixture m_cloud;
};

// Test suites that play media of one demo cloud per suite into a shown window.
class MediaCloudTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Gives the device its normal stream back and shows the window at that size.
    void prepare(const QString& deviceId, const QSize& windowSize);

    static MediaCloud* media;
    QWidget window;
};

} // namespace vntest
