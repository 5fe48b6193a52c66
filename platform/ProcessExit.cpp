#include "ProcessExit.h"

#include "provider/logbase/LogBase.h"

#include <cstdlib>

namespace platform {

void EndProcessNow(int exitCode)
{
    if (auto logger = GetLogInstance())
        logger->flush();
    std::_Exit(exitCode);
}

} // namespace platform
