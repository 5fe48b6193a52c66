/*
 * Tests vnmedia::PlaneScaler, which halves or shrinks one 8-bit plane between buffers with their
 * own strides. Plane is a zero-filled buffer with padding past each row, and the helpers fill it
 * with random bytes or smooth waves and scale it into a target padded by 8, so source and target
 * strides differ. The tests check that the default scaler and the Portable instruction path give
 * identical bytes for halves and for every size pair in kShrinks, that halving rounds the mean of
 * each 2x2 block, that shrinks stay close to libswscale's bilinear output, and which size pairs
 * handles accepts.
 */
#include "provider/mediaengine/PlaneScaler.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using vnmedia::PlaneScaler;

namespace {

struct Plane {
    QSize size;
    int stride = 0;
    std::vector<uint8_t> bytes;

    // Stride is width plus padding and every byte starts at 0: 37x23 with padding 3 gives stride
    // 40 and 920 bytes.
    Plane(const QSize& s, int padding)
        : size(s)
        , stride(s.width() + padding)
        , bytes(size_t(stride) * size_t(s.height()), 0)
    {
    }
    uint8_t* row(int y) { return bytes.data() + size_t(y) * size_t(stride); }
};

// Gentle gradients and waves: content a bilinear shrink should follow closely.
Plane smoothPlane(const QSize& size)
{
    Plane plane(size, 0);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Stays near 128 ± 60 plus a slope of 0.1 per pixel; the clamp only bites on large
            // sizes.
            const double value = 128 + 60 * std::sin(x / 9.0) * std::cos(y / 7.0) + 0.1 * (x - y);
            plane.row(y)[x] = uint8_t(std::lround(std::clamp(value, 0.0, 255.0)));
        }
    }
    return plane;
}

Plane scaled(PlaneScaler& scaler, Plane& source, const QSize& to)
{
    Plane target(to, 8);
    scaler.scale(source.bytes.data(), source.stride, source.size, target.bytes.data(), target.stride, to);
    return target;
}

std::string describe(const QSize& from, const QSize& to)
{
    return std::to_string(from.width()) + "x" + std::to_string(from.height()) + " to " + std::to_string(to.width())
        + "x" + std::to_string(to.height());
}

// Each pair must pass handles; every pair shrinks by less than two in each dimension, and 100x60
// keeps its size.
const std::pair<QSize, QSize> kShrinks[] = {
    { { 320, 180 }, { 218, 122 } }, // a 16-cell grid after halving
    { { 640, 360 }, { 470, 264 } },
    { { 160, 90 }, { 81, 46 } }, // almost half
    { { 100, 60 }, { 100, 60 } }, // the same size
    { { 37, 23 }, { 29, 17 } }, // odd sizes, a last group of five
    { { 9, 5 }, { 5, 3 } },
};

TEST(PlaneScalerTest, VectorAndPortableInstructionsGiveTheSamePixels)
{
    PlaneScaler best;
    PlaneScaler portable(PlaneScaler::Instructions::Portable);
    // Fixed seeds make the random planes the same on every run.
    std::srand(3);
    // Halving 2x2 gives 1x1 and 38x22 gives 19x11.
    for (const QSize from : { QSize(640, 360), QSize(38, 22), QSize(2, 2) }) {
        SCOPED_TRACE(describe(from, from / 2));
        Plane source(from, 5);
        for (uint8_t& byte : source.bytes)
            byte = uint8_t(std::rand());
        Plane fast(from / 2, 8);
        Plane plain(from / 2, 8);
        best.halve(source.bytes.data(), source.stride, from, fast.bytes.data(), fast.stride);
        portable.halve(source.bytes.data(), source.stride, from, plain.bytes.data(), plain.stride);
        // Compares whole buffers, padding included; both start zeroed, so equality also means both
        // treat the padding bytes the same way.
        EXPECT_EQ(fast.bytes, plain.bytes);
        // The mean of the first block, rounded.
        const int sum = source.row(0)[0] + source.row(0)[1] + source.row(1)[0] + source.row(1)[1];
        // Adding 2 before dividing rounds halves up: a sum of 6 gives 2.
        EXPECT_EQ(fast.row(0)[0], (sum + 2) / 4);
    }

    std::srand(7);
    for (const auto& [from, to] : kShrinks) {
        SCOPED_TRACE(describe(from, to));
        ASSERT_TRUE(PlaneScaler::handles(from, to));
        Plane source(from, 3);
        for (uint8_t& byte : source.bytes)
            byte = uint8_t(std::rand());
        Plane fast = scaled(best, source, to);
        Plane plain = scaled(portable, source, to);
        // Only visible pixels are compared; padding is skipped.
        for (int y = 0; y < to.height(); ++y) {
            for (int x = 0; x < to.width(); ++x)
                ASSERT_EQ(fast.row(y)[x], plain.row(y)[x]) << x << "," << y;
        }
    }
}

// Against libswscale's bilinear filter on smooth content: a shifted or
// mis-weighted tap shows as a difference of many levels.
TEST(PlaneScalerTest, FollowsTheLibraryBilinearFilterOnSmoothContent)
{
    for (const auto& [from, to] : kShrinks) {
        // Of the listed pairs only 9x5 to 5x3 is skipped.
        if (to.width() < 16)
            continue; // too small for the library's edge handling to agree
        SCOPED_TRACE(describe(from, to));
        Plane source = smoothPlane(from);
        PlaneScaler scaler;
        Plane ours = scaled(scaler, source, to);
        Plane reference(to, 0);
        // SWS_ACCURATE_RND keeps the reference's own rounding from adding to the measured
        // difference.
        SwsContext* sws = sws_getContext(from.width(), from.height(), AV_PIX_FMT_GRAY8, to.width(), to.height(),
            AV_PIX_FMT_GRAY8, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        ASSERT_NE(sws, nullptr);
        const uint8_t* in[4] = { source.bytes.data(), nullptr, nullptr, nullptr };
        const int inStrides[4] = { source.stride, 0, 0, 0 };
        uint8_t* out[4] = { reference.bytes.data(), nullptr, nullptr, nullptr };
        const int outStrides[4] = { reference.stride, 0, 0, 0 };
        sws_scale(sws, in, inStrides, 0, from.height(), out, outStrides);
        sws_freeContext(sws);
        double total = 0;
        int worst = 0;
        for (int y = 0; y < to.height(); ++y) {
            for (int x = 0; x < to.width(); ++x) {
                const int difference = std::abs(int(ours.row(y)[x]) - int(reference.row(y)[x]));
                total += difference;
                worst = std::max(worst, difference);
            }
        }
        // On smooth content the mean difference must stay under 1.5 levels and no pixel may be
        // more than 12 off.
        EXPECT_LT(total / (to.width() * to.height()), 1.5);
        EXPECT_LE(worst, 12);
    }
}

TEST(PlaneScalerTest, HandlesOnlyShrinksByLessThanTwo)
{
    // 161x91 is more than half of 320x180 in both dimensions, so it is accepted.
    EXPECT_TRUE(PlaneScaler::handles({ 320, 180 }, { 161, 91 }));
    EXPECT_FALSE(PlaneScaler::handles({ 320, 180 }, { 160, 90 })); // halving is exact elsewhere
    EXPECT_FALSE(PlaneScaler::handles({ 320, 180 }, { 330, 170 })); // grows
    // Width 1 is at most half of 3, so that dimension shrinks by two or more and the pair is
    // refused even though height 2 does not.
    EXPECT_FALSE(PlaneScaler::handles({ 3, 3 }, { 1, 2 }));
}

} // namespace
