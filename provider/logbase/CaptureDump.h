#pragma once

#include "CSingleton.h"

#include <string>

namespace Base {

// Writes a readable backtrace into the log folder when the process crashes.
class CCaptureDump : public CSingleton<CCaptureDump> {
public:
    // Installs the handlers; the crash file name is fixed now, since a
    // signal handler may not build strings. The file-size signal is ignored.
    void StartGenerateMiniDump();

    const std::string& dumpFilePath() const { return m_path; }

private:
    friend class CSingleton<CCaptureDump>;
    CCaptureDump() = default;

    std::string m_path;
};

} // namespace Base
