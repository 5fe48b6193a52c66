// Compiled with the build: the headers most units include must not bring in the
// logging library's formatting, spdlog or the HTTP server library.
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZRTools.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/CSingleton.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/tls/TlsTrust.h"
#include "tests/support/LogCapture.h"
#include "uikit/CommonUIProxy.h"

#if defined(SPDLOG_VER_MAJOR) || defined(FMT_VERSION) || defined(CPPHTTPLIB_VERSION) || defined(CPPHTTPLIB_HTTPLIB_H)
#error "a widely included header pulls in spdlog, fmt or cpp-httplib"
#endif
