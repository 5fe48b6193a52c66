#pragma once

#include <QSize>

#include <cstdint>
#include <vector>

namespace vnmedia {

// Shrinks 8-bit picture planes: by exactly two, each pixel the mean of a 2x2
// block, and then by a factor of one to two in each direction with bilinear
// weights, which fits a frame into a cell. A shrink by less than two blends
// at most two neighbours, so the weights are exact enough in 1/64 steps, and
// eight output pixels come from one 16-byte window of their row, which SSSE3
// shuffles in one instruction.
class PlaneScaler {
public:
    enum class Instructions { Best, Portable };

    explicit PlaneScaler(Instructions instructions = Instructions::Best);

    // True when `from` can be shrunk to `to` here: no side grows or shrinks by two or more.
    static bool handles(const QSize& from, const QSize& to);

    // Halves a plane of `from` pixels (even sides) into one of half its size.
    void halve(const uint8_t* source, int sourceStride, const QSize& from, uint8_t* target, int targetStride) const;

    // Scales a plane of `from` pixels into one of `to` pixels. The target's rows
    // need 8 writable bytes past `to.width()`.
    void scale(const uint8_t* source, int sourceStride, const QSize& from, uint8_t* target, int targetStride,
        const QSize& to);

private:
    struct Taps {
        std::vector<int> index; // first source pixel
        std::vector<uint8_t> weight; // of the second one, 0..64
    };
    static Taps tapsFor(int from, int to);
    void prepare(const QSize& from, const QSize& to);
    void scaleRow(const uint8_t* row, uint8_t* out) const;

    bool m_vectorised;
    QSize m_from;
    QSize m_to;
    Taps m_columns;
    Taps m_rows;
    // Per group of eight output pixels: where its 16-byte window starts, the
    // shuffle that pairs each pixel's two neighbours and their weights.
    std::vector<int> m_groupStart;
    std::vector<uint8_t> m_shuffles;
    std::vector<int8_t> m_weights;
    std::vector<uint8_t> m_blended; // one row blended from two source rows
};

} // namespace vnmedia
