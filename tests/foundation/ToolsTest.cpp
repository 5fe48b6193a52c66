/*
 * Checks the ZRTools helpers: JSON readers that give zero or empty for any mismatched kind, JSON
 * text conversion, guessing a time unit from magnitude, the local month start, MD5, an
 * event-pumping wait, the stored computer id, built-in settings, opening paths through a swappable
 * platform file manager, and breaking text into lines of a given width. Tests that read or write
 * files use a TempHome, whose path() holds the files they touch.
 */
#include "foundation/ZRTools.h"
#include "platform/RecordingFileManager.h"
#include "provider/logbase/AppPaths.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Wraps the value under the key "t", so each reader is called on an object with exactly one
// member.
QJsonObject member(const QJsonValue& value)
{
    return QJsonObject { { "t", value } };
}

} // namespace

TEST(ZRToolsJson, IntReader)
{
    // Only strings that parse fully as integers, and whole numbers within int range, are read.
    // "12abc", 12.5, 1e12, booleans, null and arrays all give 0.
    const std::vector<std::pair<QJsonValue, int>> cases = {
        { "12", 12 },
        { "-7", -7 },
        { "12abc", 0 },
        { "", 0 },
        { 12, 12 },
        { 12.5, 0 },
        { -3.0, -3 },
        { true, 0 },
        { 1e12, 0 }, // beyond int
        { QJsonValue::Null, 0 },
        { QJsonArray { 1 }, 0 },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(ZRTools::GetJsonInt(member(value), "t"), expected) << QJsonDocument(member(value)).toJson().data();
    // A missing key also gives 0.
    EXPECT_EQ(ZRTools::GetJsonInt(QJsonObject(), "t"), 0);
}

TEST(ZRToolsJson, Int64Reader)
{
    // Unlike the int reader, this one rounds fractions: the string "1600000000000.6" gives
    // 1600000000001 and 2.4 gives 2. Text that is not a number, booleans and objects give 0.
    const std::vector<std::pair<QJsonValue, qint64>> cases = {
        { "1600000000000.6", 1600000000001LL },
        { "1600000000000", 1600000000000LL },
        { 1600000000000.0, 1600000000000LL },
        { 2.4, 2 },
        { "x", 0 },
        { true, 0 },
        { QJsonObject(), 0 },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(ZRTools::GetJsonInt64(member(value), "t"), expected) << QJsonDocument(member(value)).toJson().data();
}

TEST(ZRToolsJson, BoolReader)
{
    // True comes from true, the integer 2, and "true" in any of the three letter cases shown. The
    // values 1.5, "1", "yes" and an array read as false.
    const std::vector<std::pair<QJsonValue, bool>> cases = {
        { true, true },
        { false, false },
        { 2, true },
        { 0, false },
        { 1.5, false },
        { "1", false },
        { "false", false },
        { "0", false },
        { "FALSE", false },
        { "true", true },
        { "True", true },
        { "TRUE", true },
        { "yes", false },
        { QJsonArray(), false },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(ZRTools::GetJsonBool(member(value), "t"), expected) << QJsonDocument(member(value)).toJson().data();
}

TEST(ZRToolsJson, StringArrayAndObjectReadersGiveEmptyForOtherKinds)
{
    // Holds members of mixed kinds, so each reader is asked for both a member of the right kind
    // and one of the wrong kind.
    const QJsonObject object { { "s", "text" }, { "n", 5 }, { "a", QJsonArray { 1, 2 } },
        { "o", QJsonObject { { "k", 1 } } } };
    EXPECT_EQ(ZRTools::GetJsonString(object, "s"), "text");
    EXPECT_EQ(ZRTools::GetJsonString(object, "n"), "");
    EXPECT_EQ(ZRTools::GetJsonArray(object, "a").size(), 2);
    EXPECT_TRUE(ZRTools::GetJsonArray(object, "o").isEmpty());
    EXPECT_EQ(ZRTools::GetJsonObject(object, "o").value("k").toInt(), 1);
    EXPECT_TRUE(ZRTools::GetJsonObject(object, "a").isEmpty());
}

TEST(ZRToolsJson, TextRoundTrip)
{
    const QJsonObject object { { "code", 0 }, { "msg", "ok" } };
    EXPECT_EQ(ZRTools::JsonToString(object, QJsonDocument::Compact), R"({"code":0,"msg":"ok"})");
    // Indented text parses back to an equal object. A top-level array, or text that does not
    // parse, gives an empty object.
    EXPECT_EQ(ZRTools::StringToJson(ZRTools::JsonToString(object, QJsonDocument::Indented)), object);
    EXPECT_TRUE(ZRTools::StringToJson("[1,2]").isEmpty());
    EXPECT_TRUE(ZRTools::StringToJson("not json").isEmpty());
}

TEST(ZRToolsTime, ConvertTimeUnit)
{
    struct Case {
        qint64 value;
        bool toMs;
        qint64 expected;
    };
    // The unit is guessed from magnitude. Values below 3000000000 are taken as seconds and larger
    // ones as milliseconds, so 2999999999 is multiplied by 1000, 3000000000 is kept as it is, and
    // 3000000000 converted to seconds becomes 3000000. The value -5 counts as seconds and becomes
    // -5000.
    const Case cases[] = {
        { 1600000000, true, 1600000000000 },
        { 1600000000000, true, 1600000000000 },
        { 1600000000000, false, 1600000000 },
        { 1600000000, false, 1600000000 },
        { 2999999999, true, 2999999999000 }, // still seconds
        { 3000000000, true, 3000000000 }, // already milliseconds
        { 3000000000, false, 3000000 },
        { -5, true, -5000 },
        { 0, true, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZRTools::ConvertTimeUnit(c.value, c.toMs), c.expected) << c.value << " toMs " << c.toMs;
}

TEST(ZRToolsTime, MonthStartIsTheFirstLocalMidnightOfThisMonth)
{
    // fromSecsSinceEpoch yields local time, so this compares against local midnight on the first
    // day of the current month.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(ZRTools::GetMonthStartSecs());
    const QDate today = QDate::currentDate();
    EXPECT_EQ(start.date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(start.time(), QTime(0, 0));
}

TEST(ZRTools, Md5HexOfLatin1Bytes)
{
    EXPECT_EQ(ZRTools::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ZRTools::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(ZRTools, WaitProcessingEventsRunsQueuedWorkAtLeastOnce)
{
    bool ran = false;
    // A zero-delay single shot runs only when events are processed. With these arguments, the wait
    // must run it and must not return before 10 ms.
    QTimer::singleShot(0, [&ran] { ran = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    waitProcessingEvents(0, 10);
    EXPECT_TRUE(ran);
    EXPECT_GE(elapsed.elapsed(), 10);
}

// Gives each test its own TempHome. idFile is the ".computerId" file under that home, which
// GetComputerId reads and rewrites.
class ComputerId : public ::testing::Test {
protected:
    QString idFile() const { return QDir(home.path()).filePath(".computerId"); }
    void write(const QByteArray& content)
    {
        QFile file(idFile());
        // An ASSERT in a void helper ends only the helper, not the whole test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray stored() const
    {
        QFile file(idFile());
        // A missing file reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    vntest::TempHome home;
};

TEST_F(ComputerId, CreatedOnceThenReused)
{
    const QString first = ZRTools::GetComputerId();
    EXPECT_TRUE(ZRTools::IsValidComputerId(first)) << first.toStdString();
    EXPECT_EQ(stored(), first.toUtf8());
    // A second call returns the stored id instead of making a new one.
    EXPECT_EQ(ZRTools::GetComputerId(), first);
}

TEST_F(ComputerId, StoredIdIsTrimmed)
{
    // The trailing newline is dropped on read, and the 32 lowercase hex digits that remain are
    // accepted.
    write("0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(ZRTools::GetComputerId(), "0123456789abcdef0123456789abcdef");
}

TEST_F(ComputerId, MalformedContentIsReplacedByNewId)
{
    // Anything that could break a request header or is not an id at all.
    const QByteArray bad[] = { "abc\n", "", "0123456789abcdef0123456789abcdef\r\nX-Injected: 1",
        "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdeg" };
    for (const QByteArray& content : bad) {
        write(content);
        const QString id = ZRTools::GetComputerId();
        EXPECT_TRUE(ZRTools::IsValidComputerId(id)) << content.constData();
        // Each time, the file is rewritten with the newly made id.
        EXPECT_EQ(stored(), id.toUtf8()) << content.constData();
    }
}

TEST(ZRTools, BuiltInIdentifiersAreSettings)
{
    vntest::TempHome home;
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    EXPECT_EQ(ZRTools::GetAppName(), "zavazOrude");
    // Only the lengths of the built-in values are checked here, not their content.
    EXPECT_EQ(ZRTools::GetSignSecret().size(), 32);
    EXPECT_EQ(ZRTools::GetSdkAppId().size(), 12);
    EXPECT_EQ(ZRTools::GetSdkAppKey().size(), 20);
    config.SetValue("signSecret", "abcdefghijklmnopqrstuvwxyz012345");
    EXPECT_EQ(ZRTools::GetSignSecret(), "abcdefghijklmnopqrstuvwxyz012345");
    // After the override, Reload rereads the configuration.
    config.Reload();
}

namespace {

} // namespace

TEST(ZRTools, OpenFilePathShowsFoldersAndFilesAndIgnoresTheRest)
{
    vntest::TempHome home;
    const QString file = QDir(home.path()).filePath("shot.jpg");
    // Creates an empty file, so that this path exists as a file rather than a folder.
    QFile(file).open(QIODevice::WriteOnly);
    // The recording manager replaces the platform file manager, so each request is captured as
    // text instead of opening anything.
    auto recorder = std::make_shared<platform::RecordingFileManager>();
    platform::setFileManager(recorder);

    ZRTools::OpenFilePath(home.path());
    ZRTools::OpenFilePath(file);
    ZRTools::OpenFilePath(QDir(home.path()).filePath("missing"));
    // The calls are read only after the global thread pool has finished its work. They are sorted
    // because their order is not relied on, and the missing path must add no entry.
    QThreadPool::globalInstance()->waitForDone();
    // Puts the previous file manager back in place of the recorder, so later tests do not use it.
    platform::setFileManager(nullptr);

    QStringList calls = recorder->calls();
    calls.sort();
    EXPECT_EQ(calls, QStringList({ "file " + file, "folder " + home.path() }));
}

TEST(ZRTools, ElideTextBreaksLinesAtTheWidthAndKeepsEveryCharacter)
{
    const QFontMetrics metrics(QFont(QStringLiteral("Noto Sans CJK SC"), 12));
    // The line width equals eight capital M letters in this font.
    const int width = metrics.horizontalAdvance(QStringLiteral("MMMMMMMM"));
    // Covers short text, long Latin text, CJK text, text with its own newline, and emoji outside
    // the Basic Multilingual Plane, which are stored as surrogate pairs.
    const QString texts[] = {
        QStringLiteral("short"),
        QStringLiteral("A camera name far longer than one line of the label can hold"),
        QStringLiteral("设备名称很长很长很长很长很长很长很长很长很长很长很长"),
        QStringLiteral("first line\nsecond line that runs on and on and on"),
        QStringLiteral("emoji \U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"),
    };
    for (const QString& text : texts) {
        const QString elided = ZRTools::ElideText(text, metrics, width);
        // With newlines removed, both strings must match, so elision only inserts line breaks and
        // drops no characters. The count check below shows that existing newlines are kept.
        EXPECT_EQ(QString(elided).remove(QLatin1Char('\n')), QString(text).remove(QLatin1Char('\n')));
        EXPECT_GE(elided.count(QLatin1Char('\n')), text.count(QLatin1Char('\n')));
        for (const QString& line : elided.split(QLatin1Char('\n'))) {
            EXPECT_LE(metrics.horizontalAdvance(line), width) << qPrintable(line);
            EXPECT_FALSE(!line.isEmpty() && line.front().isLowSurrogate()) << "a pair stays whole";
        }
    }
    EXPECT_EQ(ZRTools::ElideText(QStringLiteral("short"), metrics, width), QStringLiteral("short"));
    // Width 1 is narrower than one W, yet each W still gets a line of its own instead of being
    // dropped.
    EXPECT_EQ(ZRTools::ElideText(QStringLiteral("WW"), metrics, 1), QStringLiteral("W\nW"))
        << "a character wider than the width stands alone";
}
