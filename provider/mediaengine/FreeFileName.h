#pragma once

#include <QString>
#include <QStringList>

namespace vnmedia {

// A name beside the wanted one that no entry holds yet (a dangling link counts as one), so
// that a new file never replaces one already there: "name.ext", else "name-1.ext", …
class FreeFileName {
public:
    // The first such name for which no file "<name><companion>" exists either (a
    // recording's ".part", for instance).
    static QString find(const QString& wanted, const QStringList& companions = {});
};

} // namespace vnmedia
