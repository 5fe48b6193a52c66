/*
 * Checks three things in order: the switch variable already set, --no-sandbox among the engine's
 * flags, then running as root. Only the root case changes the environment, and each branch logs a
 * warning.
 */
#include "WebEngineSandbox.h"

#include "provider/logbase/LogBase.h"

#include <QByteArray>
#include <QList>

#include <unistd.h>

namespace vn {

namespace {

constexpr const char* kTag = "VnUiCommon";
constexpr char kSwitch[] = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

bool flagsSwitchSandboxOff()
{
    return qEnvironmentVariable(kFlags).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QLatin1String("--no-sandbox"));
}

} // namespace

void PrepareWebEngineSandbox()
{
    // An effective user id of 0 is root.
    PrepareWebEngineSandbox(::geteuid() == 0);
}

void PrepareWebEngineSandbox(bool asRoot)
{
    if (qEnvironmentVariableIsSet(kSwitch)) {
        VN_LOG_WARN(kTag, "the web engine's sandbox is switched off by {} in the environment", kSwitch);
    } else if (flagsSwitchSandboxOff()) {
        VN_LOG_WARN(kTag, "the web engine's sandbox is switched off by --no-sandbox in {}", kFlags);
    } else if (asRoot) {
        // Reached only when neither earlier way applies, so a value the environment already has is
        // never overwritten.
        qputenv(kSwitch, "1");
        VN_LOG_WARN(kTag,
            "running as root: the web engine's sandbox is switched off, since the engine does not start as root with it");
    }
}

} // namespace vn
