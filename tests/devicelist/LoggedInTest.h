#pragma once

#include "tests/support/DemoCloudFixture.h"

#include <gtest/gtest.h>

#include <memory>

class VnDataCore;

// One demo cloud per test suite and the real data core logged in to it as
// the demo account once, with both device lists in its store model.
class LoggedInTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static vntest::DemoCloudFixture& cloud() { return *s_cloud; }
    static VnDataCore& core();
    static QString demoPhone();
    // Waits until no capability fetch of the data core runs.
    static bool settled(int timeoutMs = 15000);

private:
    static std::unique_ptr<vntest::DemoCloudFixture> s_cloud;
};
