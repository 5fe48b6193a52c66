#include "WebEngineSandbox.h"

#include "provider/logbase/LogBase.h"

#include <QByteArray>

#include <unistd.h>

namespace vn {

namespace {

constexpr const char* kTag = "VnUiCommon";
constexpr char kSwitch[] = "QTWEBENGINE_DISABLE_SANDBOX";

} // namespace

void PrepareWebEngineSandbox()
{
    if (::geteuid() != 0)
        return;
    if (qEnvironmentVariableIsSet(kSwitch)) {
        VN_LOG_INFO(kTag, "running as root; the web engine's sandbox is already switched off");
        return;
    }
    qputenv(kSwitch, "1");
    VN_LOG_WARN(kTag,
        "running as root: the web engine's sandbox is switched off, since the engine does not start as root with it");
}

} // namespace vn
