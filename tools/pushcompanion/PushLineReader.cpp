/*
 * Splits raw bytes into lines. feed appends each piece to m_line until a line would pass
 * m_maxLineBytes, then only counts its bytes in m_skipped. Each newline calls onLine or onSkipped.
 */
#include "PushLineReader.h"

#include <cstring>
#include <utility>

PushLineReader::PushLineReader(int maxLineBytes, LineHandler onLine, SkipHandler onSkipped)
    : m_maxLineBytes(maxLineBytes)
    , m_onLine(std::move(onLine))
    , m_onSkipped(std::move(onSkipped))
{
}

void PushLineReader::feed(const char* data, qint64 size)
{
    const char* const end = data + size;
    while (data < end) {
        const auto* lineEnd = static_cast<const char*>(std::memchr(data, '\n', size_t(end - data)));
        const qint64 piece = (lineEnd ? lineEnd : end) - data;
        // With a limit of 10, 6 bytes held and a 7-byte piece: 13 > 10, so m_skipped becomes 6 and
        // then 13.
        if (m_skipped < 0 && m_line.size() + piece > m_maxLineBytes) {
            m_skipped = m_line.size();
            m_line.clear();
        }
        if (m_skipped >= 0)
            m_skipped += piece;
        else
            m_line.append(data, int(piece));
        if (!lineEnd)
            return;
        if (m_skipped >= 0)
            m_onSkipped(std::exchange(m_skipped, -1));
        else
            m_onLine(m_line);
        m_line.clear();
        data = lineEnd + 1;
    }
}

void PushLineReader::reset()
{
    m_line.clear();
    m_skipped = -1;
}
