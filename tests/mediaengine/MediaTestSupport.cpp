/*
 * Support code for the media tests: it builds a four-quarter YUV test frame and predicts and
 * compares its colours, runs the ffmpeg and ffprobe programs to judge files, and wraps a
 * DemoCloudFixture as MediaCloud. MediaCloud forwards start to the fixture, reads the SDK token
 * from the fixture data, sends that token as a bearer header to ask the SDK endpoint for a stream
 * address, and posts stream modes to the control endpoint. MediaCloudTest keeps one MediaCloud in
 * a static pointer, created in SetUpTestSuite and deleted in TearDownTestSuite, so every test of a
 * suite shares it; prepare resets a device to its normal stream before showing the window.
 */
#include "MediaTestSupport.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <QJsonDocument>
#include <QProcess>
#include <QUrlQuery>

namespace vntest {

// Returns null if the buffer cannot be allocated; the frame is freed and the fill loop is skipped.
AVFrame* quartersFrame(int width, int height)
{
    struct Yuv {
        uint8_t y, u, v;
    };
    const Yuv red { 81, 90, 240 }, blue { 41, 240, 110 }, green { 145, 54, 34 }, white { 235, 128, 128 };
    AVFrame* frame = av_frame_alloc();
    frame->width = width;
    frame->height = height;
    frame->format = AV_PIX_FMT_YUV420P;
    if (av_frame_get_buffer(frame, 0) < 0)
        av_frame_free(&frame);
    for (int y = 0; frame && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Chroma is half resolution, so each chroma sample is written by four luma pixels and
            // keeps the last, the bottom-right one; with width 6 chroma column 1 covers x 2 and 3
            // and ends with the right quarter's value.
            const bool top = y < height / 2;
            const Yuv& c = x < width / 2 ? (top ? red : green) : (top ? blue : white);
            frame->data[0][y * frame->linesize[0] + x] = c.y;
            frame->data[1][y / 2 * frame->linesize[1] + x / 2] = c.u;
            frame->data[2][y / 2 * frame->linesize[2] + x / 2] = c.v;
        }
    }
    return frame;
}

QColor quarterColour(const QSize& picture, const QPoint& at)
{
    // Uses the same integer halving as quartersFrame so the boundaries match: for height 5, rows 0
    // and 1 are top.
    const bool top = at.y() < picture.height() / 2;
    if (at.x() < picture.width() / 2)
        return top ? QColor(Qt::red) : QColor(Qt::green);
    return top ? QColor(Qt::blue) : QColor(Qt::white);
}

bool nearColour(const QColor& actual, const QColor& expected, int tolerance)
{
    // Each channel is checked on its own; alpha is ignored.
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

bool runTool(const QString& program, const QStringList& args, QString* output, QString* error)
{
    QProcess process;
    process.start(program, args);
    // Waits up to 60 s; the output is read even when the program has not finished.
    const bool finished = process.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    const QString complaint = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (error)
        *error = complaint;
    // Success needs all three: finished in time, a normal exit and exit code 0.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString decodeErrors(const QString& path)
{
    QString error;
    // With -v error stderr carries only errors, and decoding into the null format writes no file.
    if (!runTool(
            QStringLiteral("ffmpeg"), { "-v", "error", "-nostdin", "-i", path, "-f", "null", "-" }, nullptr, &error))
        return error.isEmpty() ? QStringLiteral("ffmpeg failed") : error;
    return error;
}

QString probeStream(const QString& path, const QString& kind, const QString& field)
{
    QString output;
    // kind + ":0" selects the first stream of that kind and csv=p=0 prints the bare value; the
    // result is ignored, so a failure gives whatever was printed, often empty.
    runTool(QStringLiteral("ffprobe"),
        { "-v", "error", "-select_streams", kind + ":0", "-show_entries", "stream=" + field, "-of", "csv=p=0", path },
        &output);
    return output.trimmed();
}

bool MediaCloud::start(QString* error)
{
    return m_cloud.start(error);
}

std::string MediaCloud::sdkToken() const
{
    // Any missing key along the chain gives an empty string.
    return m_cloud.fixtureData().value("sdk").toObject().value("token").toString().toStdString();
}

std::string MediaCloud::streamUrl(const QString& deviceId, const QString& mode)
{
    QUrlQuery query;
    query.addQueryItem("deviceId", deviceId);
    query.addQueryItem("mode", mode);
    const auto reply = m_cloud.send("GET", "sdk/v1/stream?" + query.toString(QUrl::FullyEncoded), {},
        { { "Authorization", QByteArray("Bearer ") + sdkToken().c_str() } });
    // Empty when the reply has no data.url.
    return reply.json().value("data").toObject().value("url").toString().toStdString();
}

bool MediaCloud::setStreamMode(const QString& deviceId, const QString& mode, int afterMs)
{
    const QJsonObject request { { "deviceId", deviceId }, { "mode", mode }, { "afterMs", afterMs } };
    // True only for HTTP 200.
    return m_cloud.send("POST", "control/media", QJsonDocument(request).toJson()).httpStatus == 200;
}

// Null until SetUpTestSuite runs.
MediaCloud* MediaCloudTest::media = nullptr;

void MediaCloudTest::SetUpTestSuite()
{
    media = new MediaCloud;
    QString error;
    ASSERT_TRUE(media->start(&error)) << error.toStdString();
}

void MediaCloudTest::TearDownTestSuite()
{
    delete media;
    media = nullptr;
}

void MediaCloudTest::prepare(const QString& deviceId, const QSize& windowSize)
{
    // The assertion returns from prepare on failure, so the window is then neither resized nor
    // shown.
    ASSERT_TRUE(media->setStreamMode(deviceId, "normal"));
    window.resize(windowSize);
    window.show();
}

} // namespace vntest
