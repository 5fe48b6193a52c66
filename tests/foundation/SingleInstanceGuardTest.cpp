#include "foundation/SingleInstanceGuard.h"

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

    {
        SingleInstanceGuard second(key);
        EXPECT_TRUE(second.isAnotherRunning());
        EXPECT_FALSE(second.tryToRun());
    }

    first.release();
    SingleInstanceGuard third(key);
    EXPECT_FALSE(third.isAnotherRunning());
    EXPECT_TRUE(third.tryToRun());
}

TEST(SingleInstanceGuard, KeysOfOtherNamesDoNotInterfere)
{
    SingleInstanceGuard a(freshKey());
    SingleInstanceGuard b(freshKey());
    EXPECT_TRUE(a.tryToRun());
    EXPECT_TRUE(b.tryToRun());
}

TEST(SingleInstanceGuard, KeyHashIsSha1OfKeyAndSaltAsLowerHex)
{
    const QString hash = SingleInstanceGuard::generateKeyHash(QStringLiteral("VornVmsClient"), QStringLiteral("_memLockKey"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(hash).hasMatch()) << hash.toStdString();
    // SHA-1 of "abc" split across key and salt.
    EXPECT_EQ(SingleInstanceGuard::generateKeyHash(QStringLiteral("a"), QStringLiteral("bc")),
              QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_NE(hash, SingleInstanceGuard::generateKeyHash(QStringLiteral("VornVmsClient"), QStringLiteral("_sharedmemKey")));
}
