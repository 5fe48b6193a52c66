// What the program tells the web engine through its environment before it
// starts: whether it runs without its sandbox (and that the log always says
// so when it does, for root and for any other user), and its referrer policy.
#include "provider/webengine/WebEngineReferrers.h"
#include "provider/webengine/WebEngineSandbox.h"
#include "tests/support/LogCapture.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// Both variables are read by the web engine at start; the fixture saves and clears them around
// each test.
constexpr char kSwitch[] = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// Keeps the two variables of the engine as they were.
class EngineEnvironment : public ::testing::Test {
protected:
    // Records whether each variable was set and its value, then unsets both, so every test starts
    // with neither present.
    void SetUp() override
    {
        for (const char* name : { kSwitch, kFlags }) {
            m_saved.push_back({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
            qunsetenv(name);
        }
    }
    // The set flag tells an unset variable from one set to an empty value, so each is put back
    // exactly as found.
    void TearDown() override
    {
        for (const Saved& saved : m_saved) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

TEST_F(EngineEnvironment, TheLogSaysWhateverSwitchedTheSandboxOff)
{
    // off is the sandbox state expected after the call. logged is the text the log must contain,
    // or null when the log must not mention the sandbox at all.
    const struct {
        const char* what;
        bool asRoot;
        const char* switchValue;
        const char* flags;
        bool off;
        const char* logged;
    } cases[] = {
        { "another user, nothing set", false, nullptr, "--disable-gpu", false, nullptr },
        { "another user, the switch set", false, "1", nullptr, true, "switched off by QTWEBENGINE_DISABLE_SANDBOX" },
        { "another user, --no-sandbox among the flags", false, nullptr, "--disable-gpu --no-sandbox", true,
            "switched off by --no-sandbox" },
        { "root, nothing set", true, nullptr, nullptr, true, "running as root" },
        { "root, the switch already set", true, "1", nullptr, true, "switched off by QTWEBENGINE_DISABLE_SANDBOX" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qunsetenv(kSwitch);
        qunsetenv(kFlags);
        if (c.switchValue)
            qputenv(kSwitch, c.switchValue);
        if (c.flags)
            qputenv(kFlags, c.flags);
        vntest::LogCapture log;
        vn::PrepareWebEngineSandbox(c.asRoot);
        // The flags half reads the case's own input, so in "root, nothing set" only the call
        // itself can make this true, by setting the switch.
        const bool off = qEnvironmentVariableIsSet(kSwitch) || QByteArray(c.flags ? c.flags : "").contains("--no-sandbox");
        EXPECT_EQ(off, c.off);
        if (c.logged)
            EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        else
            EXPECT_EQ(log.text().find("sandbox"), std::string::npos) << log.text();
    }
}

// Covers four starting states of the flags variable.
TEST_F(EngineEnvironment, TheReferrerPolicyJoinsTheFeaturesTheEngineIsGiven)
{
    // With no flags the feature becomes the whole value. Other flags get the feature appended at
    // the end. An existing enable-features list gets it added to that list, keeping the order of
    // the other flags. A list that already names it, even first, is left unchanged.
    const struct {
        const char* flags;
        const char* after;
    } cases[] = {
        { nullptr, "--enable-features=ReducedReferrerGranularity" },
        { "--disable-gpu", "--disable-gpu --enable-features=ReducedReferrerGranularity" },
        { "--enable-features=Foo --disable-gpu", "--enable-features=Foo,ReducedReferrerGranularity --disable-gpu" },
        { "--enable-features=ReducedReferrerGranularity,Foo", "--enable-features=ReducedReferrerGranularity,Foo" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags ? c.flags : "unset");
        qunsetenv(kFlags);
        if (c.flags)
            qputenv(kFlags, c.flags);
        // The call rewrites the flags variable in place, so the result is read back from the
        // environment.
        webengine::limitReferrersToOrigin();
        EXPECT_EQ(qgetenv(kFlags), QByteArray(c.after));
    }
}

} // namespace
