// SIGTERM and SIGINT reach the client's event loop as calls, never end the process where they land.
#include "app/QuitOnSignal.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

void (*currentHandler(int signal))(int)
{
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

} // namespace

TEST(QuitOnSignal, TermAndIntAreCarriedIntoTheLoopAndTheDefaultsComeBack)
{
    std::vector<int> received;
    {
        QuitOnSignal quit([&](int signal) { received.push_back(signal); });
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_EQ(std::raise(SIGINT), 0);
        EXPECT_TRUE(received.empty()) << "nothing runs inside the handler";
        EXPECT_TRUE(vntest::waitUntil([&] { return received.size() == 2; }, 5000));
        EXPECT_EQ(received, (std::vector<int> { SIGTERM, SIGINT }));
    }
    EXPECT_EQ(currentHandler(SIGTERM), SIG_DFL);
    EXPECT_EQ(currentHandler(SIGINT), SIG_DFL);
}
