/*
 * Tests three clock helpers. An HTTP Date header is turned into "yyyy-MM-dd HH:mm:ss" text. Server
 * time is kept as an offset added to the machine clock instead of changing that clock. SNTP
 * packets are built and read. The offset is process-wide state, so the fixture sets it back to
 * zero after each test that touches it.
 */
#include "cloud/ZRNtpClient.h"
#include "platform/ClockOffset.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* header;
    const char* expected;
};

class HttpDateToString : public ::testing::TestWithParam<DateCase> { };

TEST_P(HttpDateToString, ConvertsDateHeader)
{
    EXPECT_EQ(ZRNtpClient::httpDateToString(GetParam().header), QString(GetParam().expected));
}

// One-digit days and a lower-case month are accepted. Anything off the exact "Day, DD Mon YYYY
// HH:MM:SS GMT" shape gives an empty string.
INSTANTIATE_TEST_SUITE_P(DateTexts, HttpDateToString,
    ::testing::Values(DateCase { "Wed, 21 Oct 2015 07:28:00 GMT", "2015-10-21 07:28:00" },
        DateCase { "Sun, 6 Sep 2020 01:02:03 GMT", "2020-09-06 01:02:03" },
        DateCase { "Fri, 01 Jan 2021 00:00:00 GMT", "2021-01-01 00:00:00" },
        DateCase { "Tue, 31 dec 2024 23:59:59 GMT", "2024-12-31 23:59:59" },
        DateCase { "Wed, 21 Okt 2015 07:28:00 GMT", "" }, // unknown month
        DateCase { "Wed,  21 Oct 2015 07:28:00 GMT", "" }, // two spaces in a row
        DateCase { "2015-10-21T07:28:00Z", "" }, // another format
        DateCase { "Wed, 21 Oct 2015 07:28:00", "" }, // no zone
        DateCase { "", "" }));

class ClockOffsetTest : public ::testing::Test {
protected:
    void TearDown() override { platform::setClockOffsetMs(0); }
};

// With a server one hour ahead, the recorded offset is about 3,600,000 ms. Both platform clocks
// then read that much ahead of Qt's own clock.
TEST_F(ClockOffsetTest, SetLocalClockRecordsOffsetInsteadOfSettingTheMachineClock)
{
    const QDateTime machineBefore = QDateTime::currentDateTime();
    const QDateTime serverTime = machineBefore.addSecs(3600);
    ASSERT_TRUE(ZRNtpClient::setLocalClock(serverTime));

    // About one hour ahead; a generous margin covers the time this test takes.
    EXPECT_NEAR(double(platform::clockOffsetMs()), 3600.0 * 1000, 5000.0);
    EXPECT_NEAR(double(QDateTime::currentDateTime().msecsTo(platform::currentDateTime())), 3600.0 * 1000, 5000.0);
    EXPECT_NEAR(
        double(platform::currentMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch()), 3600.0 * 1000, 5000.0);
    EXPECT_LT(QDateTime::currentDateTime().secsTo(machineBefore), 5) << "machine clock was moved";
}

// An invalid time is refused, and the earlier offset of 1234 ms stays.
TEST_F(ClockOffsetTest, InvalidTimeKeepsTheOffset)
{
    platform::setClockOffsetMs(1234);
    EXPECT_FALSE(ZRNtpClient::setLocalClock(QDateTime()));
    EXPECT_EQ(platform::clockOffsetMs(), 1234);
}

TEST_F(ClockOffsetTest, OffsetCanGoBackwards)
{
    platform::setClockOffsetMs(-90'000);
    EXPECT_NEAR(double(platform::currentMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch()), -90'000.0, 5000.0);
}

TEST(Sntp, RequestHasTheClientHeaderAndTransmitTime)
{
    // The transmit time passed in goes big-endian into bytes 40 to 43 of the 48-byte packet.
    const QByteArray packet = ZRNtpClient::buildRequest(0xE1234567u);
    ASSERT_EQ(packet.size(), 48);
    EXPECT_EQ(quint8(packet[0]), 0x1B);
    EXPECT_EQ(quint8(packet[2]), 4);
    EXPECT_EQ(quint8(packet[3]), 0xFA);
    EXPECT_EQ(quint8(packet[5]), 1);
    EXPECT_EQ(quint8(packet[9]), 1);
    EXPECT_EQ(qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(packet.constData() + 40)), 0xE1234567u);
    int nonZero = 0;
    for (int i = 0; i < 40; ++i)
        nonZero += packet[i] != 0;
    // The five header bytes checked above are the only non-zero bytes before the transmit field.
    EXPECT_EQ(nonZero, 5);
}

TEST(Sntp, ReplyTransmitTimeIsConvertedFrom1900)
{
    // The reply holds only a transmit time at byte 40, counted from 1900. Adding 2208988800 s
    // moves the 1970-based test time onto that count, and parseReply must take it back.
    QByteArray reply(48, '\0');
    // 2015-10-21 07:28:00 UTC = 1445412480 s since 1970.
    qToBigEndian<quint32>(quint32(1445412480LL + 2208988800LL), reinterpret_cast<uchar*>(reply.data() + 40));
    EXPECT_EQ(ZRNtpClient::parseReply(reply).toSecsSinceEpoch(), 1445412480LL);
    // A 4-byte reply is too short to hold the field, so it yields an invalid time.
    EXPECT_FALSE(ZRNtpClient::parseReply(QByteArray(4, '\1')).isValid());
}

} // namespace
