// Reading capability sets and device configurations from their JSON.
#include "devicerecords/ZRAlarmConfig.h"
#include "devicerecords/ZRAlarms.h"
#include "devicerecords/ZRAudioEncoding.h"
#include "devicerecords/ZRAutoReboot.h"
#include "devicerecords/ZRDeviceAbilitySet.h"
#include "devicerecords/ZRDeviceChannel.h"
#include "devicerecords/ZRDeviceConfig.h"
#include "devicerecords/ZRImageConfig.h"
#include "devicerecords/ZRSwitchSchedule.h"
#include "devicerecords/ZRVideoEncoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Takes the root object of the parsed text. Malformed text gives an empty object, so a broken case
// would quietly test empty input.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(DeviceAbilitySet, MembersComeFromRootAlarmsAndAi)
{
    ZRDeviceAbilitySet set;
    // The alarm flags are set by true, 1 and "true", and cleared by false and 0. The string
    // "false" for battery reads as unset.
    set.fromJson(json(R"({"alarms":{"body":true,"cross":1,"cry":"true","motion":false,"voice":0},
        "AI":{"face":true},"io":true,"face":false,"ptz":1,"switch":true,"battery":"false",
        "media_protocol":"flv","talk_protocol":"g711a","voice_out":true,"cloud_record":true})"));
    EXPECT_TRUE(set.body);
    EXPECT_TRUE(set.cross);
    EXPECT_TRUE(set.cry);
    EXPECT_FALSE(set.motion);
    EXPECT_FALSE(set.voice);
    EXPECT_TRUE(set.face); // from "AI", not the root
    EXPECT_FALSE(set.io); // "io" at the root is not the alarm input
    EXPECT_TRUE(set.ptz);
    EXPECT_TRUE(set.switch_);
    EXPECT_FALSE(set.battery);
    EXPECT_TRUE(set.voice_out);
    EXPECT_TRUE(set.cloud_record);
    // "led" is missing from the JSON, so it keeps its default of false.
    EXPECT_FALSE(set.led);
    EXPECT_EQ(set.media_protocol, QStringLiteral("flv"));
    EXPECT_EQ(set.talk_protocol, QStringLiteral("g711a"));
}

TEST(DeviceAbilitySet, VideoQualityList)
{
    const struct {
        const char* json;
        QStringList words;
        QList<int> levels;
    } cases[] = {
        { R"({"video_quality":"sd,,hd"})", { "sd", "hd" }, { 0, 1 } },
        { R"({"video_quality":""})", { "ld", "sd", "hd" }, { 0, 1 } },
        { R"({})", { "ld", "sd", "hd" }, { 0, 1 } },
        { R"({"video_quality":"fhd,uhd,sd"})", { "fhd", "uhd", "sd" }, { 2, 0 } },
        { R"({"video_quality":7})", { "ld", "sd", "hd" }, { 0, 1 } },
    };
    // Empty items in the list are dropped ("sd,,hd" gives sd, hd). An empty, missing or non-string
    // value falls back to ld, sd, hd. The levels skip ld and list a repeated level once:
    // "fhd,uhd,sd" gives 2, 0, because uhd maps to 2 like fhd.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        ZRDeviceAbilitySet set;
        set.fromJson(json(c.json));
        EXPECT_EQ(set.video_quality, c.words);
        EXPECT_EQ(set.videoQualities(), c.levels);
    }
}

TEST(DeviceConfig, ChannelsInKeyOrderWithNestedRecords)
{
    ZRDeviceConfig config;
    // Channel "1" comes before "0" in the text but is expected after it. The value 4294967296 does
    // not fit in 32 bits and must be read as a 64-bit integer. The string "3" for log_level reads
    // as 3.
    config.fromJson(json(R"({"tz":8,"log_level":"3","led":true,
        "auto_reboot":{"last_reboot":"x","start":"03:00","end":"04:00","cycle":4294967296,"on":1},
        "channels":{"1":{"on":false,"video_encoding":{"quality":"sd"}},
          "0":{"audio_out_volume":55,"trace":true,"on":true,
            "image":{"horflip":true,"verflip":false},
            "video_encoding":{"encrypt":true,"fps":15,"width":1920,"gop":30,"bitrate":2048,"encoder":"h264","quality":"fhd","height":1080},
            "audio_encoding":{"sample_per_frame":1024,"sample_rate":16000,"channel":1,"bitrate":32,"bits_per_sample":16,"encoder":"aac"},
            "alarms":{"motion":{"sensitivity":3,"on":true},"voice":{"on":false}},
            "switch_schedule":{"start_time":"08:00","shutdown_time":"22:00","on":true,"repeat":["1",2,"7"]}}}})"));
    EXPECT_EQ(config.tz, 8);
    EXPECT_EQ(config.log_level, 3);
    EXPECT_TRUE(config.led);
    // The ASSERT stops the test before a null autoReboot is dereferenced.
    ASSERT_NE(config.autoReboot, nullptr);
    EXPECT_EQ(config.autoReboot->cycle, 4294967296LL);
    EXPECT_TRUE(config.autoReboot->on);
    EXPECT_EQ(config.autoReboot->start, QStringLiteral("03:00"));

    ASSERT_EQ(config.channels.size(), 2);
    EXPECT_EQ(config.channels[0]->name, QStringLiteral("0"));
    EXPECT_EQ(config.channels[1]->name, QStringLiteral("1"));
    const ZRDeviceChannel* channel = config.channels[0];
    EXPECT_EQ(channel->audio_out_volume, 55);
    EXPECT_TRUE(channel->trace);
    EXPECT_TRUE(channel->on);
    EXPECT_TRUE(channel->image->horflip);
    EXPECT_FALSE(channel->image->verflip);
    EXPECT_EQ(channel->videoEncoding->quality, QStringLiteral("fhd"));
    EXPECT_EQ(channel->videoEncoding->qualityLevel(), 2);
    EXPECT_TRUE(channel->videoEncoding->encrypt);
    EXPECT_EQ(channel->videoEncoding->width, 1920);
    EXPECT_EQ(channel->videoEncoding->height, 1080);
    EXPECT_EQ(channel->videoEncoding->encoder, QStringLiteral("h264"));
    EXPECT_EQ(channel->audioEncoding->sample_rate, 16000);
    EXPECT_EQ(channel->audioEncoding->bits_per_sample, 16);
    EXPECT_EQ(channel->audioEncoding->encoder, QStringLiteral("aac"));
    EXPECT_EQ(channel->alarms->motion->sensitivity, 3);
    EXPECT_TRUE(channel->alarms->motion->on);
    EXPECT_FALSE(channel->alarms->voice->on);
    EXPECT_EQ(channel->alarms->cry->sensitivity, 0); // missing: an empty record
    // The repeat list mixes strings and the number 2, and every item comes out as a string.
    EXPECT_EQ(channel->switchSchedule->repeat, QStringList({ "1", "2", "7" }));
    EXPECT_EQ(channel->switchSchedule->shutdown_time, QStringLiteral("22:00"));
    // Channel 1 has quality "sd", which maps to level 0.
    EXPECT_EQ(config.channels[1]->videoEncoding->qualityLevel(), 0);
    EXPECT_FALSE(config.channels[1]->on);
}

TEST(DeviceConfig, QualityLevelsAreTheClientsAndUnknownWordsNone)
{
    // "fhd" is what the client sends for its best quality: read back, it must name that quality again.
    const struct {
        const char* quality;
        int level;
    } cases[] = { { "sd", 0 }, { "hd", 1 }, { "fhd", 2 }, { "uhd", 2 }, { "ld", -1 }, { "", -1 } };
    // sd maps to 0, hd to 1, and fhd and uhd both to 2. "ld", the empty string and a missing field
    // all give -1.
    for (const auto& c : cases) {
        ZRVideoEncoding encoding;
        encoding.fromJson(QJsonObject { { "quality", c.quality } });
        EXPECT_EQ(encoding.qualityLevel(), c.level) << c.quality;
    }
    ZRVideoEncoding absent;
    absent.fromJson(QJsonObject());
    EXPECT_EQ(absent.qualityLevel(), -1);
}

TEST(DeviceConfig, ReadingAgainReplacesAndFreesNestedRecords)
{
    ZRDeviceConfig config;
    // The first read builds two channels and an auto-reboot record. The second read has only
    // channel "5" and no auto_reboot key.
    config.fromJson(json(R"({"channels":{"0":{"on":true},"1":{}},"auto_reboot":{"on":true}})"));
    // A QPointer turns null when its QObject is destroyed, which is how the test sees the old
    // nested records freed by the second read.
    const QPointer<ZRDeviceChannel> oldChannel = config.channels[0];
    const QPointer<ZRAutoReboot> oldReboot = config.autoReboot;
    config.fromJson(json(R"({"channels":{"5":{}}})"));
    EXPECT_TRUE(oldChannel.isNull());
    EXPECT_TRUE(oldReboot.isNull());
    ASSERT_EQ(config.channels.size(), 1);
    EXPECT_EQ(config.channels[0]->name, QStringLiteral("5"));
    // The second JSON has no auto_reboot, yet a fresh record exists with on left at false.
    EXPECT_FALSE(config.autoReboot->on);
    // New channels are parented to the config, so Qt ownership frees them together with it.
    EXPECT_EQ(config.channels[0]->parent(), &config);
}

} // namespace
