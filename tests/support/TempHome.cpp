#include "TempHome.h"

namespace vntest {

TempHome::TempHome()
    : m_previous(qgetenv("VORNVMS_HOME"))
    , m_hadPrevious(qEnvironmentVariableIsSet("VORNVMS_HOME"))
{
    qputenv("VORNVMS_HOME", m_dir.path().toUtf8());
}

TempHome::~TempHome()
{
    if (m_hadPrevious)
        qputenv("VORNVMS_HOME", m_previous);
    else
        qunsetenv("VORNVMS_HOME");
}

} // namespace vntest
