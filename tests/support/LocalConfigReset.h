#pragma once

#include "provider/logbase/AppPaths.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QDir>

namespace vntest {

// Removes the data folder's files and drops the configuration read from them,
// so that a test starts from the defaults and leaves none of its settings.
inline void resetLocalConfig()
{
    QDir(Base::GetTargetAppPath()).removeRecursively();
    Base::CSingleton<VnLocalConfig>::Instance().Reload();
}

} // namespace vntest
