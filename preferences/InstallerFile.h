#pragma once

#include <QString>

// The downloaded installer: checked against the hash the version reply
// vouched for, and started as a program of its own.
namespace installer {

// True when the file's SHA-256 is the given hex digest; a missing or
// malformed digest never matches. The comparison takes the same time
// wherever the digests differ.
bool matchesSha256(const QString& path, const QString& expectedHex);

// Makes the file executable by the user alone and starts it by its absolute
// path, detached, without a shell; false when it could not be started.
bool launchDetached(const QString& path);

} // namespace installer
