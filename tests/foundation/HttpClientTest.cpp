/*
 * Tests the curl-based HTTP helpers against a local demo cloud served over HTTPS.
 * DownloadFileBlocking writes to a target path and reports progress; the tests check that only a
 * complete download replaces the target, while failures, cancels and size limits leave no file or
 * the previous one untouched. Post is checked for how often the body reaches the server and when
 * it retries. The debug hook is checked for masking credentials in the log. One cloud serves the
 * whole suite, and each test gets a fresh temporary folder.
 */
#include "foundation/HttpClient.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/support/DemoCloudFixture.h"
#include "tests/support/DroppingProxy.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// What DownloadFileBlocking returns when a download is cancelled from the progress callback.
constexpr int kAbortedByCallback = 42;

// Filled by onProgress: every (total, now) pair in order, plus whether to cancel once data flows.
struct Progress {
    std::vector<std::pair<double, double>> reports; // total, now
    bool cancelOnData = false;
};

void onProgress(void* user, double total, double now)
{
    auto* progress = static_cast<Progress*>(user);
    progress->reports.emplace_back(total, now);
    // Cancels only after some bytes have arrived, so the abort happens during the transfer and not
    // before it starts.
    if (progress->cancelOnData && now > 0)
        vn::CancelDownload();
}

// The expected byte of the served large file at an offset is (offset × 31 + 7) mod 256. Offset 0
// gives 7; offset 12345 gives 382702 mod 256 = 238.
char patternByte(qint64 offset)
{
    return char((offset * 31 + 7) & 0xff);
}

} // namespace

class HttpClientTest : public ::testing::Test {
protected:
    // Started once for the suite. If the cloud cannot start, the ASSERT stops the suite's setup.
    static void SetUpTestSuite()
    {
        s_cloud = std::make_unique<vntest::DemoCloudFixture>();
        QString error;
        ASSERT_TRUE(s_cloud->start(&error)) << error.toStdString();
    }
    static void TearDownTestSuite() { s_cloud.reset(); }

    static std::string url(const char* name)
    {
        return (s_cloud->root() + QStringLiteral("files/")).toStdString() + name;
    }
    std::string target() const
    {
        return QFile::encodeName(m_dir.filePath(QStringLiteral("installer.bin"))).toStdString();
    }
    // Hidden files are listed too, so a leftover temporary or partial file would show up.
    QStringList folderContent() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    int download(const std::string& from, Progress* progress)
    {
        return vn::DownloadFileBlocking(from, target(), onProgress, progress);
    }

    void putExistingFile()
    {
        QFile file(QString::fromStdString(target()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("previous installer");
    }
    QByteArray targetContent() const
    {
        QFile file(QString::fromStdString(target()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static std::unique_ptr<vntest::DemoCloudFixture> s_cloud;
    QTemporaryDir m_dir;
};

std::unique_ptr<vntest::DemoCloudFixture> HttpClientTest::s_cloud;

TEST_F(HttpClientTest, CompleteDownloadReportsProgressAndProducesTheFile)
{
    const double size = s_cloud->fixtureData().value(QStringLiteral("largeFileBytes")).toDouble();
    ASSERT_GT(size, 1024 * 1024);
    Progress progress;
    ASSERT_EQ(download(url("large.bin"), &progress), 0);

    ASSERT_FALSE(progress.reports.empty());
    // The last report must give the file size as total and all of it as done.
    EXPECT_EQ(progress.reports.back(), std::make_pair(size, size));
    int partial = 0;
    for (size_t i = 1; i < progress.reports.size(); ++i) {
        EXPECT_GE(progress.reports[i].second, progress.reports[i - 1].second);
        // Counts reports strictly between nothing and the full size. This proves progress arrives
        // during the transfer, not only at its start and end.
        partial += progress.reports[i].second > 0 && progress.reports[i].second < size ? 1 : 0;
    }
    EXPECT_GT(partial, 0) << "progress arrives while the transfer runs";

    const QByteArray content = targetContent();
    ASSERT_EQ(double(content.size()), size);
    for (qint64 offset : { qint64(0), qint64(12345), qint64(content.size() - 1) })
        EXPECT_EQ(content[int(offset)], patternByte(offset));
    // Only the finished file is left, with no partial or temporary companion.
    EXPECT_EQ(folderContent(), QStringList { QStringLiteral("installer.bin") });
}

TEST_F(HttpClientTest, CancelEndsWith42AndLeavesNoFile)
{
    Progress progress;
    progress.cancelOnData = true;
    EXPECT_EQ(download(url("large.bin"), &progress), kAbortedByCallback);
    EXPECT_TRUE(folderContent().isEmpty());

    // The next download starts with a clear flag.
    Progress next;
    // Success here shows that the cancel request from the previous download was cleared.
    EXPECT_EQ(download(url("small.bin"), &next), 0);
}

TEST_F(HttpClientTest, FailuresLeaveNoFileAndKeepAnExistingOne)
{
    struct Case {
        const char* name;
        std::string from;
        bool cancel;
    };
    // Each failure runs twice. With no target, none may appear; with an existing target, it must
    // keep its content and no other file may appear. The plain-http row is expected to fail on the
    // same port that serves HTTPS.
    const Case cases[] = {
        { "not found", url("missing.bin"), false },
        { "redirect loop", url("loop"), false },
        { "plain http", "http://127.0.0.1:" + std::to_string(s_cloud->port()) + "/files/small.bin", false },
        { "cancel", url("large.bin"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a target.
        QFile::remove(QString::fromStdString(target()));
        Progress progress;
        progress.cancelOnData = c.cancel;
        EXPECT_NE(download(c.from, &progress), 0);
        EXPECT_TRUE(folderContent().isEmpty());

        putExistingFile();
        Progress again;
        again.cancelOnData = c.cancel;
        EXPECT_NE(download(c.from, &again), 0);
        EXPECT_EQ(targetContent(), QByteArray("previous installer"));
        EXPECT_EQ(folderContent(), QStringList { QStringLiteral("installer.bin") });
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedWithinTheLimit)
{
    Progress progress;
    // hop/5 lies within the redirect limit and hop/6 lies past it.
    EXPECT_EQ(download(url("hop/5"), &progress), 0);
    EXPECT_EQ(targetContent().size(), 100 * 1024);
    EXPECT_NE(download(url("hop/6"), &progress), 0);
}

TEST_F(HttpClientTest, UntrustedServerOrMissingFolderFail)
{
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    const QJsonValue ca = config.GetValue(QStringLiteral("caCertificate"), QJsonValue());
    // Without the configured CA, the demo cloud's certificate is not trusted. The setting is
    // restored before the checks, so a failure does not leak into later tests.
    config.SetValue(QStringLiteral("caCertificate"), QJsonValue());
    Progress progress;
    const int untrusted = download(url("small.bin"), &progress);
    config.SetValue(QStringLiteral("caCertificate"), ca);
    EXPECT_NE(untrusted, 0);
    EXPECT_TRUE(folderContent().isEmpty());

    vntest::LogCapture log;
    const std::string nowhere = QFile::encodeName(m_dir.filePath(QStringLiteral("no/such/folder/x.bin"))).toStdString();
    // The missing folder makes the target impossible to create, and that failure is logged.
    EXPECT_NE(vn::DownloadFileBlocking(url("small.bin"), nowhere, onProgress, &progress), 0);
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(nowhere.c_str())));
    EXPECT_NE(log.text().find("Curl DownLoadFile CreateFileA fail"), std::string::npos);
}

TEST_F(HttpClientTest, DownloadLargerThanTheLimitFailsAndLeavesNoFile)
{
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    // A limit one byte below the 100 KiB file gives kTooLarge, and a limit equal to the file
    // succeeds, so the limit is inclusive.
    config.SetValue(QStringLiteral("downloadMaxBytes"), 100 * 1024 - 1);
    Progress progress;
    const int over = download(url("small.bin"), &progress);
    config.SetValue(QStringLiteral("downloadMaxBytes"), 100 * 1024);
    const int exact = download(url("small.bin"), &progress);
    config.SetValue(QStringLiteral("downloadMaxBytes"), QJsonValue());
    EXPECT_EQ(over, vn::HttpClient::kTooLarge);
    EXPECT_EQ(exact, 0);
    EXPECT_EQ(targetContent().size(), 100 * 1024);
}

// Without a length the cap stops the transfer midway: still "too large", not a failed write.
TEST_F(HttpClientTest, DownloadWithoutALengthPastTheLimitIsTooLarge)
{
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    // The server sends no length, so the overrun can only be seen during the transfer.
    config.SetValue(QStringLiteral("downloadMaxBytes"), 100 * 1024 - 1);
    Progress progress;
    const int over = download(url("unsized.bin"), &progress);
    config.SetValue(QStringLiteral("downloadMaxBytes"), QJsonValue());
    EXPECT_EQ(over, vn::HttpClient::kTooLarge);
    EXPECT_TRUE(folderContent().isEmpty());
    // With the limit cleared, the same file downloads whole.
    EXPECT_EQ(download(url("unsized.bin"), &progress), 0);
    EXPECT_EQ(targetContent().size(), 100 * 1024);
}

TEST_F(HttpClientTest, PostSendsTheBodyOnceAndTriesAgainOnlyWhenNoServerWasReached)
{
    const std::string base = s_cloud->root().toStdString();
    const QString path = QStringLiteral("/sdk/v1/voip/boxnum");
    std::string response;
    ASSERT_EQ(vn::HttpClient::Post(base, "sdk/v1/voip/boxnum", R"({"productId":"a+b"})", response, true), 0);
    EXPECT_NE(response.find("\"code\""), std::string::npos) << response;
    QJsonArray seen = s_cloud->requests(path);
    ASSERT_EQ(seen.size(), 1);
    // The body arrives once, with "+" percent-encoded as "%2B".
    EXPECT_EQ(seen.at(0).toObject().value("body").toString(), R"({"productId":"a%2Bb"})");

    // An error status and a connection lost after the body went out: the cloud may have done it.
    vntest::DroppingProxy proxy(*s_cloud);
    // Listening on port 0 takes a free port. Closing it right away leaves an address that refuses
    // connections.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::string refusing = "https://127.0.0.1:" + std::to_string(closed.serverPort()) + "/";
    closed.close();
    struct Case {
        const char* name;
        std::string base;
        int reached;
        const char* lastAttempt;
    };
    // A server error and a connection dropped after the request went through each reach the cloud
    // once and are not retried, since the cloud may have acted. A refused connection never reaches
    // the cloud and is tried again, and the last log line names retry 2.
    for (const Case& c : { Case { "HTTP 500", base, 1, "retry time:[0]" },
             Case { "dropped after passing on", proxy.root().toStdString(), 1, "retry time:[0]" },
             Case { "refused", refusing, 0, "retry time:[2]" } }) {
        s_cloud->resetControl();
        // Only the direct row needs a queued 500. The proxy row relies on the proxy dropping the
        // reply.
        if (c.base == base)
            s_cloud->queueReply(QJsonObject { { "path", path }, { "httpStatus", 500 } });
        vntest::LogCapture log;
        response = "stale";
        EXPECT_EQ(vn::HttpClient::Post(c.base, "sdk/v1/voip/boxnum", "{}", response, false), -1) << c.name;
        EXPECT_EQ(s_cloud->requests(path).size(), c.reached) << c.name;
        EXPECT_TRUE(response.empty()) << c.name << ": a failure leaves no half reply";
        EXPECT_NE(log.text().find(c.lastAttempt), std::string::npos) << c.name << "\n" << log.text();
    }
}

TEST_F(HttpClientTest, PostGoesToVerifiedHttpsOnlyAndLogsNoCredential)
{
    vntest::LogCapture log;
    SetLogLevel(0);
    std::string response;
    const std::string plain = "http://127.0.0.1:" + std::to_string(s_cloud->port()) + "/";
    // Plain http is refused, so the call returns -1.
    EXPECT_EQ(vn::HttpClient::Post(plain, "sdk/v1/voip/boxnum", "{}", response, false), -1);
    const std::string body = R"({"appSecret":"devvoipims0sec01"})";
    ASSERT_EQ(vn::HttpClient::Post(s_cloud->root().toStdString(), "sdk/v1/voip/boxnum", body, response, false), 0);
    const std::string lines = log.text();
    // At log level 0, the request line and the body's size are logged, but the body itself is not,
    // so the secret in it stays out of the log.
    EXPECT_NE(lines.find("Request:POST /sdk/v1/voip/boxnum"), std::string::npos);
    EXPECT_NE(lines.find("[DATA_OUT]:" + std::to_string(body.size()) + " bytes"), std::string::npos);
    EXPECT_NE(lines.find("Curl Send Request Fail"), std::string::npos);
    EXPECT_EQ(lines.find("devvoipims0sec01"), std::string::npos);
}

TEST(HttpClientDebug, HeaderValuesOfCredentialsAreMasked)
{
    vntest::LogCapture log;
    SetLogLevel(0);
    std::string header
        = "POST /x?token=querysecret9 HTTP/1.1\r\nAuthorizationToken: abcdefghijkl\r\nX-Phone: 13800000000\r\n"
          "Content-Type: application/json\r\n";
    EXPECT_EQ(vn::on_debug(nullptr, 2 /* header out */, header.data(), header.size(), nullptr), 0);
    std::string in = "HTTP/1.1 200 OK\r\nSet-Cookie: session=secretvalue\r\n";
    EXPECT_EQ(vn::on_debug(nullptr, 1 /* header in */, in.data(), in.size(), nullptr), 0);
    std::string data = "token=abcdefghijkl";
    EXPECT_EQ(vn::on_debug(nullptr, 3 /* data in */, data.data(), data.size(), nullptr), 0);
    const std::string lines = log.text();
    // No credential value may appear anywhere: not the header token, the phone number, the cookie
    // or the query token.
    for (const char* secret : { "abcdefghijkl", "13800000000", "secretvalue", "querysecret9" })
        EXPECT_EQ(lines.find(secret), std::string::npos) << secret;
    // Credential headers keep their first four characters followed by "***". Ordinary headers are
    // logged as they are.
    EXPECT_NE(lines.find("AuthorizationToken: abcd***"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Content-Type: application/json"), std::string::npos);
    // The query string is cut from the request line.
    EXPECT_NE(lines.find("POST /x HTTP/1.1"), std::string::npos) << lines;
    // Data is logged only as its size: "token=abcdefghijkl" is 18 bytes.
    EXPECT_NE(lines.find("[DATA_IN]:18 bytes"), std::string::npos);
}
