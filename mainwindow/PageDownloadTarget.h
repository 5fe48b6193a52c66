#pragma once

#include <QString>

// Where a file a web page offers is proposed to go. The page names the file,
// but only the user picks the folder: the name keeps its last part alone, in
// the safe character set of the program's file names, at most 120 bytes with
// a long name cut in its stem so that it keeps its ending, and the save dialog
// starts in the user's own download folder.
namespace PageDownloadTarget {

// The user's download folder when there is one, else the home folder.
QString folder();
// The page's name (else the last part of the address's path) as a bare file
// name in that folder, as the save dialog opens with it.
QString proposedPath(const QString& url, const QString& proposedName);

} // namespace PageDownloadTarget
