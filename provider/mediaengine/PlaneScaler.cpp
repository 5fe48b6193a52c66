/*
 * Shrinks 8-bit planes in two separable passes. scale blends two source rows into m_blended, then
 * scaleRow blends pairs of columns, pixel by pixel or eight at a time with SSSE3. prepare builds
 * the column and row taps and the shuffle and weight tables for one size pair, and rebuilds them
 * only when the sizes change. Every weight is in 1/64 steps, and the results are rounded by adding
 * 32 before the shift by 6. halve is separate: it averages 2x2 blocks and needs no tables.
 */
#include "PlaneScaler.h"

#include <tmmintrin.h>

#include <algorithm>
#include <cmath>

namespace vnmedia {

namespace {

constexpr int kGroup = 8; // output pixels per shuffle
constexpr int kWindow = 16; // bytes one shuffle reads

bool hasSsse3()
{
    // The static local makes the CPU query run once, with thread-safe initialisation.
    static const bool present = __builtin_cpu_supports("ssse3");
    return present;
}

__attribute__((target("ssse3"))) void scaleGroups(const uint8_t* row, uint8_t* out, int groups,
    const int* starts, const uint8_t* shuffles, const int8_t* weights)
{
    const __m128i half = _mm_set1_epi16(32);
    for (int g = 0; g < groups; ++g) {
        // The 16-byte load may run past the row's last pixel; m_blended carries kWindow spare
        // bytes so the load stays inside the buffer.
        const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + starts[g]));
        const __m128i pairs
            = _mm_shuffle_epi8(window, _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffles + kWindow * g)));
        __m128i sums
            = _mm_maddubs_epi16(pairs, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + kWindow * g)));
        sums = _mm_srli_epi16(_mm_add_epi16(sums, half), 6);
        // Eight bytes are stored per group even when fewer pixels remain: with to.width 10 there
        // are 2 groups and 16 bytes are written, 6 past the row.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + kGroup * g), _mm_packus_epi16(sums, sums));
    }
}

// Eight pixels at a time: each pair in a row summed by one multiply-add with ones.
__attribute__((target("ssse3"))) int halveRow(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int width)
{
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i two = _mm_set1_epi16(2);
    int x = 0;
    for (; x + kGroup <= width; x += kGroup) {
        // Sixteen source bytes give eight outputs; a multiply-add with ones sums each horizontal
        // pair into one 16-bit lane.
        const __m128i top = _mm_maddubs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + 2 * x)), ones);
        const __m128i bottom
            = _mm_maddubs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + 2 * x)), ones);
        const __m128i mean = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(top, bottom), two), 2);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(mean, mean));
    }
    // Returns the first column not yet done, and the scalar loop finishes from there: width 13
    // returns 8, and columns 8 to 12 are scalar.
    return x;
}

} // namespace

PlaneScaler::PlaneScaler(Instructions instructions)
    : m_vectorised(instructions == Instructions::Best && hasSsse3())
{
}

bool PlaneScaler::handles(const QSize& from, const QSize& to)
{
    // The factor must lie in [1, 2): 1280 to 640 fails, because 1280 < 1280 is false, and needs
    // halve first.
    return to.width() >= 2 && to.height() >= 2 && to.width() <= from.width() && to.height() <= from.height()
        && from.width() < 2 * to.width() && from.height() < 2 * to.height();
}

PlaneScaler::Taps PlaneScaler::tapsFor(int from, int to)
{
    Taps taps;
    taps.index.resize(size_t(to));
    taps.weight.resize(size_t(to));
    const double ratio = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        // Pixel centres map onto pixel centres; the second neighbour always exists.
        const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, double(from - 1));
        // The cap keeps first+1 inside the row; a centre of from-1 gives first from-2 and weight
        // 64.
        const int first = std::min(int(centre), from - 2);
        taps.index[size_t(i)] = first;
        taps.weight[size_t(i)] = uint8_t(std::lround((centre - first) * 64.0));
    }
    return taps;
}

void PlaneScaler::prepare(const QSize& from, const QSize& to)
{
    // A default QSize is invalid, so the first call always builds the tables.
    if (from == m_from && to == m_to)
        return;
    m_from = from;
    m_to = to;
    m_columns = tapsFor(from.width(), to.width());
    m_rows = tapsFor(from.height(), to.height());
    m_blended.assign(size_t(from.width() + kWindow), 0);

    // Rounds up: a width of 10 gives 2 groups.
    const int groups = (to.width() + kGroup - 1) / kGroup;
    m_groupStart.assign(size_t(groups), 0);
    m_shuffles.assign(size_t(groups * kWindow), 0x80); // 0x80 zeroes a byte
    m_weights.assign(size_t(groups * kWindow), 0);
    for (int g = 0; g < groups; ++g) {
        // Taps grow with the centres, so every pixel of the group reads at or after the group's
        // first tap.
        const int start = m_columns.index[size_t(g * kGroup)];
        m_groupStart[size_t(g)] = start;
        // The lanes after the last pixel keep the 0x80 shuffle and zero weight.
        for (int j = 0; j < kGroup && g * kGroup + j < to.width(); ++j) {
            const size_t x = size_t(g * kGroup + j);
            // Eight centres less than two pixels apart span at most 14 pixels: the pair fits the window.
            const int offset = m_columns.index[x] - start;
            m_shuffles[size_t(g * kWindow + 2 * j)] = uint8_t(offset);
            m_shuffles[size_t(g * kWindow + 2 * j + 1)] = uint8_t(offset + 1);
            // The two weights sum to 64, which fits int8_t.
            m_weights[size_t(g * kWindow + 2 * j)] = int8_t(64 - m_columns.weight[x]);
            m_weights[size_t(g * kWindow + 2 * j + 1)] = int8_t(m_columns.weight[x]);
        }
    }
}

void PlaneScaler::scaleRow(const uint8_t* row, uint8_t* out) const
{
    if (m_vectorised) {
        scaleGroups(row, out, int(m_groupStart.size()), m_groupStart.data(), m_shuffles.data(), m_weights.data());
        return;
    }
    for (int x = 0; x < m_to.width(); ++x) {
        const uint8_t* pair = row + m_columns.index[size_t(x)];
        const int weight = m_columns.weight[size_t(x)];
        // The same arithmetic as the vector path, so both give the same pixels.
        out[x] = uint8_t((pair[0] * (64 - weight) + pair[1] * weight + 32) >> 6);
    }
}

void PlaneScaler::halve(
    const uint8_t* source, int sourceStride, const QSize& from, uint8_t* target, int targetStride) const
{
    // An odd last column or row is dropped.
    const int width = from.width() / 2;
    for (int y = 0; y < from.height() / 2; ++y) {
        const uint8_t* upper = source + ptrdiff_t(2 * y) * sourceStride;
        const uint8_t* lower = upper + sourceStride;
        uint8_t* out = target + ptrdiff_t(y) * targetStride;
        int x = m_vectorised ? halveRow(upper, lower, out, width) : 0;
        for (; x < width; ++x)
            out[x] = uint8_t((upper[2 * x] + upper[2 * x + 1] + lower[2 * x] + lower[2 * x + 1] + 2) >> 2);
    }
}

void PlaneScaler::scale(const uint8_t* source, int sourceStride, const QSize& from, uint8_t* target,
    int targetStride, const QSize& to)
{
    // The cached tables are why scale is not const.
    prepare(from, to);
    uint8_t* blended = m_blended.data();
    const int width = from.width();
    for (int y = 0; y < to.height(); ++y) {
        // A row tap is at most from.height-2, so the lower row exists.
        const uint8_t* upper = source + ptrdiff_t(m_rows.index[size_t(y)]) * sourceStride;
        const uint8_t* lower = upper + sourceStride;
        // 16-bit sums (at most 255 * 64 + 32) let the compiler blend eight or sixteen pixels at once.
        const auto second = uint16_t(m_rows.weight[size_t(y)]);
        const auto first = uint16_t(64 - second);
        // Blended into a row of its own, which also gives the shuffles room to read past the end.
        for (int x = 0; x < width; ++x)
            blended[x] = uint8_t(uint16_t(upper[x] * first + lower[x] * second + 32) >> 6);
        scaleRow(blended, target + ptrdiff_t(y) * targetStride);
    }
}

} // namespace vnmedia
