/*
 * Runs the process-end hooks before flushing the log, so their lines are written, then exits.
 */
#include "ProcessExit.h"

#include "provider/logbase/LogBase.h"
#include "provider/logbase/ProcessEnd.h"

#include <cstdlib>

namespace platform {

void EndProcessNow(int exitCode)
{
    Base::RunProcessEndHooks();
    Base::FlushLog();
    std::_Exit(exitCode);
}

} // namespace platform
