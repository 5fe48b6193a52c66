#include "ProcessExit.h"

#include "provider/logbase/LogBase.h"

#include <cstdlib>

namespace platform {

void EndProcessNow(int exitCode)
{
    Base::FlushLog();
    std::_Exit(exitCode);
}

} // namespace platform
