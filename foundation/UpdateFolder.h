#pragma once

#include <QString>

// The update's private download folder in the data folder. The installer the
// update downloads is written there and nowhere else, so what the folder holds
// when the client starts was left by an earlier run.
namespace vn {

// "<data folder>/update", without trailing separator; not created here.
QString UpdateDownloadFolder();

// Where the update's installer is downloaded to and started from.
QString UpdateInstallerPath();

// Creates the folder if needed and makes it the user's alone (0700); false
// when it is not a folder the user can keep to themself.
bool PrepareUpdateDownloadFolder();

// Deletes the files an earlier run's update left in that folder (the
// installer, a partial download); the number of files deleted.
int RemoveLeftoverInstallers();

} // namespace vn
