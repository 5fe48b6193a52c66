/*
 * Checks a downloaded installer against a hex SHA-256 digest and starts it as a detached process
 * with owner-only permissions.
 */
#include "InstallerFile.h"

#include "provider/logbase/LogBase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace installer {

namespace {

constexpr char kTag[] = "VnUpdate";
constexpr int kSha256Bytes = 32;

} // namespace

bool matchesSha256(const QString& path, const QString& expectedHex)
{
    const QByteArray expected = QByteArray::fromHex(expectedHex.toLatin1());
    // fromHex skips non-hex characters, so the round trip must reproduce the lowercased input.
    // Exactly 64 hex digits pass, upper case included, while 63 digits or a stray space fail.
    if (expected.size() != kSha256Bytes || expected.toHex() != expectedHex.toLower().toLatin1())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The whole file is read through the device, and a read error fails the check.
    if (!hash.addData(&file))
        return false;
    const QByteArray actual = hash.result();
    unsigned char difference = 0;
    // Every byte difference is ORed in, so the loop never stops early.
    for (int i = 0; i < kSha256Bytes; ++i)
        difference |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return difference == 0;
}

bool launchDetached(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Sets read, write and execute for the owner and nothing for group or others.
    if (!QFile::setPermissions(absolute, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        VN_LOG_ERROR(kTag, "cannot make the installer executable");
        return false;
    }
    if (!QProcess::startDetached(absolute, {})) {
        VN_LOG_ERROR(kTag, "cannot start the installer");
        return false;
    }
    VN_LOG_INFO(kTag, "installer started");
    return true;
}

} // namespace installer
