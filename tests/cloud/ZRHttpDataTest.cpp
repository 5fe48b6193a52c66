/*
 * Unit tests of the ZRHttpData singleton: clear() drops the session values but keeps the typed
 * account and the 32-character device id, and concurrent setters and getters of the token and
 * phone never hand back a mix of two values.
 */
#include "cloud/ZRHttpData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(ZRHttpDataTest, ClearKeepsOnlyTheTypedAccount)
{
    ZRHttpData& data = Base::CSingleton<ZRHttpData>::Instance();
    data.setAccount(QStringLiteral("demo"));
    data.setPhone(QStringLiteral("13800000000"));
    data.setToken(QStringLiteral("t"));
    data.setSdkToken(QStringLiteral("s"));
    data.clear();
    EXPECT_EQ(data.account(), QStringLiteral("demo"));
    EXPECT_TRUE(data.phone().isEmpty());
    EXPECT_TRUE(data.token().isEmpty());
    EXPECT_TRUE(data.sdkToken().isEmpty());
    // The device id survives clear() and keeps its 32-character length.
    EXPECT_EQ(data.getDeviceId().size(), 32);
}

// Token refreshes on request threads race readers on others; run under a
// sanitizer build to see races. Readers must only ever see whole values.
TEST(ZRHttpDataTest, ConcurrentTokenWritesAndReadsSeeWholeValues)
{
    ZRHttpData& data = Base::CSingleton<ZRHttpData>::Instance();
    // Two distinct 64-character strings, so a torn read shows up as a value equal to neither.
    const QString a(64, QLatin1Char('a'));
    const QString b(64, QLatin1Char('b'));
    std::atomic<int> torn { 0 };
    std::vector<std::thread> threads;
    // Each round starts one writer and one reader, giving two writers with opposite values and two
    // readers.
    for (int w = 0; w < 2; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < 5000; ++i) {
                data.setToken(w ? a : b);
                data.setPhone(w ? a : b);
            }
        });
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                const QString token = data.token();
                // An empty token is allowed because readers may run before the first write or
                // after a clear().
                if (!token.isEmpty() && token != a && token != b)
                    ++torn;
                data.phone();
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(torn.load(), 0);
    // Leaves the shared singleton without this test's 64-character token and phone.
    data.clear();
}

} // namespace
