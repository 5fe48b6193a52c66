/*
 * Checks fetching files from the demo cloud's files/ area, both as a blocking byte fetch through
 * the ZRNetBaseMgr singleton and as a FileDownload written to disk. The served content is checked
 * byte by byte against patternByte. The byte fetch must follow a bounded number of redirects, and
 * must return nothing for a missing file, a redirect loop, or a server whose certificate cannot be
 * checked once the configured CA is removed. A failed download must leave an existing target file
 * untouched, with no extra files beside it.
 */
#include "DemoCloudTest.h"

#include "cloud/FileDownload.h"
#include "cloud/ZRNetBaseMgr.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

namespace {

ZRNetBaseMgr& fetcher()
{
    return Base::CSingleton<ZRNetBaseMgr>::Instance();
}

// The demo cloud's file content at an offset.
char patternByte(int offset)
{
    return char((offset * 31 + 7) & 0xff);
}

// An empty array matches trivially, so callers check the size first.
bool matchesPattern(const QByteArray& bytes)
{
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != patternByte(i))
            return false;
    }
    return true;
}

} // namespace

class FileFetchTest : public DemoCloudTest {
protected:
    static QString file(const QString& name) { return cloud().root() + QStringLiteral("files/") + name; }

    // Blocks in a local event loop until finished is emitted and returns the outcome it reported;
    // Cancelled is only the starting value.
    static FileDownload::Outcome runDownload(const QString& url, const QString& path)
    {
        FileDownload download;
        FileDownload::Outcome outcome = FileDownload::Outcome::Cancelled;
        QEventLoop loop;
        QObject::connect(&download, &FileDownload::finished, &loop, [&](FileDownload::Outcome ended) {
            outcome = ended;
            loop.quit();
        });
        download.start(url, path);
        loop.exec();
        return outcome;
    }
};

TEST_F(FileFetchTest, FollowsUpToFiveRedirects)
{
    const QByteArray direct = fetcher().getFileDataRequest(file(QStringLiteral("small.bin")));
    ASSERT_EQ(direct.size(), 100 * 1024);
    EXPECT_TRUE(matchesPattern(direct));
    EXPECT_EQ(fetcher().getFileDataRequest(file(QStringLiteral("hop/2"))), direct);
    EXPECT_EQ(fetcher().getFileDataRequest(file(QStringLiteral("hop/5"))), direct);
    // Five hops are followed, and a sixth redirect or a loop gives an empty result instead of
    // data.
    EXPECT_TRUE(fetcher().getFileDataRequest(file(QStringLiteral("hop/6"))).isEmpty());
    EXPECT_TRUE(fetcher().getFileDataRequest(file(QStringLiteral("loop"))).isEmpty());
}

TEST_F(FileFetchTest, ErrorPagesAndUntrustedServersGiveNothing)
{
    EXPECT_TRUE(fetcher().getFileDataRequest(file(QStringLiteral("missing.bin"))).isEmpty());

    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    const QJsonValue ca = config.GetValue(QStringLiteral("caCertificate"), QJsonValue());
    // The CA certificate is cleared just for one fetch and restored before the expectation, so a
    // failure cannot leave the shared config changed.
    config.SetValue(QStringLiteral("caCertificate"), QJsonValue());
    const QByteArray untrusted = fetcher().getFileDataRequest(file(QStringLiteral("small.bin")));
    config.SetValue(QStringLiteral("caCertificate"), ca);
    EXPECT_TRUE(untrusted.isEmpty()) << "the certificate is checked";
}

TEST_F(FileFetchTest, DownloadWritesTheFileAndAFailureKeepsWhatWasThere)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("clip.bin"));
    ASSERT_EQ(runDownload(file(QStringLiteral("small.bin")), target), FileDownload::Outcome::Done);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(matchesPattern(written.readAll()));
    written.close();

    QFile keep(target);
    // The file is given known content so the failed download below can be shown to leave it alone.
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("keep me");
    keep.close();
    EXPECT_EQ(runDownload(file(QStringLiteral("missing.bin")), target), FileDownload::Outcome::Failed);
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), QByteArray("keep me"));
    // Only the target remains in the directory after the failure, with no partial or temporary
    // file left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("clip.bin") });
}
