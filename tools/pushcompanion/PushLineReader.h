#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>

// Splits the push stream into lines in bounded memory: a line up to the limit
// is handed on whole, a longer one is skipped to its end and only its size is
// told, and the lines after it are handed on as usual.
class PushLineReader {
public:
    using LineHandler = std::function<void(const QByteArray& line)>;
    using SkipHandler = std::function<void(qint64 bytes)>;

    PushLineReader(int maxLineBytes, LineHandler onLine, SkipHandler onSkipped);

    void feed(const char* data, qint64 size);
    // Forgets the unfinished line: the next stream starts a line of its own.
    void reset();

private:
    const int m_maxLineBytes;
    LineHandler m_onLine;
    SkipHandler m_onSkipped;
    QByteArray m_line;
    // The bytes of the line being skipped so far, or -1 while none is.
    qint64 m_skipped = -1;
};
