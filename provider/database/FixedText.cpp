/*
 * Copies text between QString and the fixed-size, zero-terminated UTF-8 fields of the database
 * rows; writing leaves at least one zero byte, and reading stops at the first zero or the field's
 * end.
 */
#include "FixedText.h"

#include <cstring>

#include <QByteArray>

namespace vn {

void WriteFixedText(char* field, std::size_t size, const QString& text)
{
    if (size == 0)
        return;
    std::memset(field, 0, size);
    const QByteArray utf8 = text.toUtf8();
    std::size_t length = std::size_t(utf8.size());
    // With size 4 and "a€" (1 + 3 bytes), length is capped at 3, then steps back over two
    // continuation bytes to 1, so only "a" is written.
    if (length > size - 1) {
        length = size - 1;
        // Step back over continuation bytes so no sequence is split.
        while (length > 0 && (static_cast<unsigned char>(utf8[int(length)]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, utf8.constData(), length);
}

QString ReadFixedText(const char* field, std::size_t size)
{
    const void* end = std::memchr(field, 0, size);
    const std::size_t length = end ? std::size_t(static_cast<const char*>(end) - field) : size;
    // A field with no zero byte is read whole; invalid UTF-8 comes back as replacement characters.
    return QString::fromUtf8(field, int(length));
}

} // namespace vn
