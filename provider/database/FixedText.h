#pragma once

#include <cstddef>

#include <QString>

// Text fields of the database rows are fixed-size, zero-terminated UTF-8.
namespace vn {

// Writes as much of the text as fits in size - 1 bytes, cut on a character
// boundary, and zero-fills the rest of the field.
void WriteFixedText(char* field, std::size_t size, const QString& text);

// The text up to the first zero byte, never past the field.
QString ReadFixedText(const char* field, std::size_t size);

template <std::size_t N> void WriteFixedText(char (&field)[N], const QString& text)
{
    WriteFixedText(field, N, text);
}

template <std::size_t N> QString ReadFixedText(const char (&field)[N])
{
    return ReadFixedText(field, N);
}

} // namespace vn
