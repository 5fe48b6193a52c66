// Whether the web engine runs without its sandbox, and that the log always
// says so when it does, for root and for any other user.
#include "provider/webengine/WebEngineSandbox.h"
#include "tests/support/LogCapture.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// The sandbox switch and the engine's flag string; the fixture restores both after each test.
constexpr char kSwitch[] = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// Keeps the two variables of the engine as they were.
class SandboxEnvironment : public ::testing::Test {
protected:
    // Saves each variable's presence and value, then unsets it, so the cases start clean.
    void SetUp() override
    {
        for (const char* name : { kSwitch, kFlags }) {
            m_saved.push_back({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
            qunsetenv(name);
        }
    }
    // Puts each variable back as found, unsetting one that was absent rather than leaving it
    // empty.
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

TEST_F(SandboxEnvironment, TheLogSaysWhateverSwitchedTheSandboxOff)
{
    // A null logged means the log must not contain the word sandbox at all.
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
        // Both variables are cleared again in each case, because the previous case and the call
        // under test may have set them.
        qunsetenv(kSwitch);
        qunsetenv(kFlags);
        if (c.switchValue)
            qputenv(kSwitch, c.switchValue);
        if (c.flags)
            qputenv(kFlags, c.flags);
        vntest::LogCapture log;
        vn::PrepareWebEngineSandbox(c.asRoot);
        // For a case with neither variable set beforehand, this can only be true if
        // PrepareWebEngineSandbox set the switch, as it must for root.
        const bool off = qEnvironmentVariableIsSet(kSwitch) || QByteArray(c.flags ? c.flags : "").contains("--no-sandbox");
        EXPECT_EQ(off, c.off);
        if (c.logged)
            EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        else
            EXPECT_EQ(log.text().find("sandbox"), std::string::npos) << log.text();
    }
}

} // namespace
