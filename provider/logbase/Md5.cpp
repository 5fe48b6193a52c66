/*
 * Hashes the bytes once, in the constructor, and keeps Qt's lower-case hex text.
 */
#include "Md5.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace Base {

MD5::MD5(const std::string& data)
    : m_hex(QCryptographicHash::hash(QByteArray::fromStdString(data), QCryptographicHash::Md5)
                .toHex()
                .toStdString())
{
}

} // namespace Base
