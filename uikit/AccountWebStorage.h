#pragma once

#include <QString>

// Where the embedded pages keep what they store (cookies, local storage,
// cache, service workers, permissions): a folder of its own per signed-in
// account and platform under the data folder's "webengine", so no account's
// pages see what another account's pages stored. Empty while nobody is signed
// in: pages then keep nothing on disk.
namespace AccountWebStorage {

QString folder();

} // namespace AccountWebStorage
