// Start-up of the media core when the provider's libraries refuse to start, the
// recordings it mends, and the update library's checks of the application's identity.
#include "foundation/CSignalCtrlMsg.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "provider/mediaengine/Mp4Recorder.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/update/IUpdate.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The start goes on when the libraries refuse, and mends what a crash left of a recording:
// the mended file is handed over once, for the notice.
TEST(VnCoreStartTest, RefusedLibrariesGiveOneLineWithAllFiveCodesAndLeftoversAreMended)
{
    VnLocalConfig& config = Base::CSingleton<VnLocalConfig>::Instance();
    config.SetValue("sdkAppId", "");
    config.SetValue("sdkAppKey", "");
    QTemporaryDir records;
    ASSERT_TRUE(records.isValid());
    config.SetRecordPath(records.path().toStdString());
    // A recording of this client cut short: fragments and the recorder's mark.
    QString error;
    ASSERT_TRUE(vntest::runTool("ffmpeg",
        { "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=3", "-c:v",
            "libx264", "-g", "25", "-metadata", QStringLiteral("comment=") + QLatin1String(vnmedia::Mp4Recorder::kMark), "-movflags",
            "frag_keyframe+empty_moov", "-f", "mp4", records.filePath("door-20260304-05-06-07.mp4.part") },
        nullptr, &error))
        << error.toStdString();
    QSignalSpy mended(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalRecordingsMended);
    vntest::LogCapture log;

    Base::CSingleton<VnCore>::Instance().Initialize();

    const QString text = QString::fromStdString(log.text());
    const QRegularExpression line("IThirdUserApi ret is (-?\\d+), IMediaPlayer ret is (-?\\d+), IMessage ret is "
                                  "(-?\\d+), IUpdate ret is (-?\\d+) , DeviceCenter ret is (-?\\d+)");
    EXPECT_EQ(text.count(line), 1) << log.text();
    const QRegularExpressionMatch match = line.match(text);
    ASSERT_TRUE(match.hasMatch());
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(match.captured(i).toInt(), 0) << i;
    EXPECT_NE(Base::CSingleton<VnCore>::Instance().getVideoManager(15), nullptr); // start-up went on

    ASSERT_TRUE(mended.wait(10000) || mended.size() == 1);
    EXPECT_EQ(Base::CSingleton<VnCore>::Instance().takeMendedRecordings(),
        QStringList { records.filePath("door-20260304-05-06-07.mp4") });
    EXPECT_TRUE(Base::CSingleton<VnCore>::Instance().takeMendedRecordings().isEmpty()) << "handed over once";
    EXPECT_EQ(vntest::decodeErrors(records.filePath("door-20260304-05-06-07.mp4")).toStdString(), "");
}

TEST(UpdateInitTest, AcceptsOnlyAWellFormedIdentity)
{
    struct Case {
        const char* appId;
        const char* appKey;
        int result;
    };
    const Case cases[] = {
        { "0d3c1a2b-7e5", "DevAppKey0000000000x", 0 },
        { "0D3C1A2B-7E5", "abcdefghij0123456789", 0 },
        { "", "DevAppKey0000000000x", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2b-7e5", "", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2b7e5", "DevAppKey0000000000x", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2g-7e5", "DevAppKey0000000000x", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2b-7e55", "DevAppKey0000000000x", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2b-7e5", "DevAppKey000000000x", pel::SDK_CODE_PARAM_ERROR },
        { "0d3c1a2b-7e5", "DevAppKey00000000-0x", pel::SDK_CODE_PARAM_ERROR },
    };
    for (const Case& c : cases)
        EXPECT_EQ(pel::IUpdate::Init(c.appId, c.appKey, "/etc/"), c.result) << c.appId << " " << c.appKey;

    ASSERT_EQ(pel::IUpdate::Init("aaaaaaaa-bbb", "K0000000000000000000", "/conf/"), 0);
    EXPECT_EQ(pel::IUpdate::Init("bad", "bad", "/other/"), pel::SDK_CODE_PARAM_ERROR);
    EXPECT_EQ(pel::IUpdate::AppId(), "aaaaaaaa-bbb"); // a refused call keeps the earlier identity
    EXPECT_EQ(pel::IUpdate::ConfDir(), "/conf/");
}

} // namespace
