/*
 * Exercises SingleInstanceGuard, which guards a key through a lock file under the user's data
 * folder. tryToRun takes the lock, isAnotherRunning only probes it, and release frees it. The
 * checks cover refusal of a second holder, independence across keys and data folders, takeover of
 * a leftover file, probing without holding the lock, and the format of the key hash.
 */
#include "foundation/SingleInstanceGuard.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Each run uses its own key, so parallel test processes never meet.
QString freshKey()
{
    return QStringLiteral("guard-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

TEST(SingleInstanceGuard, SecondGuardOfTheSameKeyIsRefusedUntilTheFirstReleases)
{
    const QString key = freshKey();
    SingleInstanceGuard first(key);
    ASSERT_TRUE(first.tryToRun());
    EXPECT_FALSE(first.isAnotherRunning()) << "a guard never counts itself";
    EXPECT_TRUE(QFileInfo::exists(first.lockFilePath()));

    {
        // Scoped so that second is destroyed while first still holds the lock, before first
        // releases it.
        SingleInstanceGuard second(key);
        EXPECT_TRUE(second.isAnotherRunning());
        EXPECT_FALSE(second.tryToRun());
    }

    first.release();
    SingleInstanceGuard third(key);
    EXPECT_FALSE(third.isAnotherRunning());
    EXPECT_TRUE(third.tryToRun());
}

TEST(SingleInstanceGuard, KeysOfOtherNamesAndOtherDataFoldersDoNotInterfere)
{
    SingleInstanceGuard a(freshKey());
    SingleInstanceGuard b(freshKey());
    EXPECT_TRUE(a.tryToRun());
    EXPECT_TRUE(b.tryToRun());

    const QString key = freshKey();
    SingleInstanceGuard here(key);
    ASSERT_TRUE(here.tryToRun());
    vntest::TempHome otherHome;
    // Built after otherHome exists, this guard resolves a different lock path for the same key, so
    // it neither sees nor blocks the guard in the first folder.
    SingleInstanceGuard there(key);
    EXPECT_NE(there.lockFilePath(), here.lockFilePath());
    EXPECT_FALSE(there.isAnotherRunning());
    EXPECT_TRUE(there.tryToRun());
}

TEST(SingleInstanceGuard, ALockFileLeftBehindIsTakenOver)
{
    SingleInstanceGuard guard(freshKey());
    // A file written straight to the lock path, with no process holding it, stands for one left
    // behind. Its content alone does not make the guard refuse.
    QFile stale(guard.lockFilePath());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stale).absolutePath()));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("12345\n");
    stale.close();

    EXPECT_FALSE(guard.isAnotherRunning());
    EXPECT_TRUE(guard.tryToRun());
}

// A check must never hold the lock itself, or a client starting meanwhile would give up.
TEST(SingleInstanceGuard, CheckingLeavesTheLockFree)
{
    const QString key = freshKey();
    SingleInstanceGuard checker(key);
    SingleInstanceGuard starter(key);
    // Fifty probes in a row all find nothing. If a probe kept the lock, the starter's tryToRun
    // below would fail.
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(checker.isAnotherRunning());
    ASSERT_TRUE(starter.tryToRun());
    EXPECT_TRUE(checker.isAnotherRunning());
}

TEST(SingleInstanceGuard, KeyHashIsSha1OfKeyAndSaltAsLowerHex)
{
    const QString hash = SingleInstanceGuard::generateKeyHash(QStringLiteral("VornVmsClient"), QStringLiteral("_memLockKey"));
    // Forty lowercase hex digits is the hex length of a 160-bit SHA-1 digest.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(hash).hasMatch()) << hash.toStdString();
    // SHA-1 of "abc" split across key and salt.
    EXPECT_EQ(SingleInstanceGuard::generateKeyHash(QStringLiteral("a"), QStringLiteral("bc")),
              QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
}
