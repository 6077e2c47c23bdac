// The linear bitmap's pixel loops: the generic form against the blend rule
// worked out in wider arithmetic, and the AVX2 form against the generic one
// bit for bit, over span lengths, byte offsets 0 … 63 and weights, with
// guard bytes on both sides checked after every call.
#include "UI/BitmapKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// As wide as two AVX2 registers of 32 bytes, so a whole vector written just past the span still
// lands in guard bytes.
constexpr std::int32_t kGuard = 64;
constexpr std::uint8_t kGuardByte = 0xa5;
// An AVX2 register holds 8 pixels of 4 bytes, so the counts lie on and around its multiples: 0 is
// the empty span, 7 never fills a register, 33 is four registers and one pixel over.
const std::int32_t kCounts[] = {0, 1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 64, 255, 256};
// 65536 stands for a factor of 1. The list has the smallest weight, both sides of the signed
// 16-bit limit at 32768, the largest partial weight 65535, and 70000 beyond full.
const std::int32_t kWeights[] = {1, 255, 256, 32767, 32768, 32769, 40000, 65535, 65536, 70000};

// Buffer with the span at byte offset `offset` after a guard, a guard after.
struct Guarded {
    std::vector<std::uint8_t> bytes;
    std::int32_t offset;
    std::int32_t count;

    // The content depends on the arguments alone, so two buffers built with the same count, offset
    // and seed are equal; the comparisons below rely on that. Count 3 at offset 5 takes 64 + 5 +
    // 12 + 64 = 145 bytes.
    Guarded(std::int32_t count_, std::int32_t offset_, std::uint32_t seed) : offset(offset_), count(count_)
    {
        bytes.assign(std::size_t(kGuard + offset + count * 4 + kGuard), kGuardByte);
        std::mt19937 random(seed);
        for (std::int32_t i = 0; i < count * 4; ++i)
            span()[i] = static_cast<std::uint8_t>(random());
    }
    // Worked out from the vector at each call, so a copied Guarded points into its own bytes and
    // not into those of the original.
    std::uint8_t* span() { return bytes.data() + kGuard + offset; }
    bool guardsIntact() const
    {
        // The offset bytes belong to the leading guard, so a write directly before the span is
        // noticed at any offset.
        for (std::int32_t i = 0; i < kGuard + offset; ++i)
            if (bytes[std::size_t(i)] != kGuardByte)
                return false;
        for (std::size_t i = std::size_t(kGuard + offset + count * 4); i < bytes.size(); ++i)
            if (bytes[i] != kGuardByte)
                return false;
        return true;
    }
};

// The rule in 64-bit reals: d + floor(w (s − d) / 65536), byte 3 kept.
std::uint8_t referenceBlend(std::uint8_t d, std::uint8_t s, std::int32_t w)
{
    // Weights above full count as full; computing with 70000 would overshoot the source.
    if (w >= nrv::kBlendFullWeight)
        return s;
    // The floor matters when the source is darker: d 200, s 100 and w 1 give -0.0015, which floors
    // to -1 and so 199, where truncation would leave 200.
    return static_cast<std::uint8_t>(d + std::floor(double(w) * (double(s) - double(d)) / 65536.0));
}

// Gives null when the processor has no AVX2. The skip itself stands in the tests, because
// GTEST_SKIP returns only from the function it is written in.
const nrv::CBitmapKernels* avx2OrSkip()
{
    return nrv::avx2BitmapKernels();
}

TEST(BitmapKernels, WeightRoundsHalfAwayFromZero)
{
    struct Case {
        double factor;
        std::int32_t weight;
    };
    // 0.000007 times 65536 is about 0.46 and rounds to 0, while exactly one half goes to 1 and
    // minus one half to -1. A factor too large for the integer is held at its maximum, and NaN
    // gives 0.
    const Case cases[] = {{0.0, 0},     {0.000007, 0}, {0.5 / 65536.0, 1}, {-0.5 / 65536.0, -1},
                          {1.0, 65536}, {0.25, 16384}, {1e30, INT32_MAX},  {std::nan(""), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(nrv::blendWeight(c.factor), c.weight) << c.factor;
}

TEST(BitmapKernels, GenericFillFollowsTheBlendRuleAndKeepsByteThree)
{
    const nrv::CBitmapKernels& k = nrv::genericBitmapKernels();
    const std::uint32_t bgr = 0x00c01f7e;
    for (std::int32_t w : kWeights) {
        Guarded buffer(37, 5, 1u + std::uint32_t(w));
        // The fill works in place, so the old bytes are copied first for the reference.
        const std::vector<std::uint8_t> before(buffer.span(), buffer.span() + 37 * 4);
        k.fillSpan(buffer.span(), 37, bgr, w);
        // The colour is taken from its low byte up: byte 0 of each pixel blends toward 0x7e, byte
        // 1 toward 0x1f and byte 2 toward 0xc0.
        for (std::int32_t i = 0; i < 37 * 4; ++i) {
            const std::int32_t b = i % 4;
            const std::uint8_t want = b == 3 ? before[std::size_t(i)]
                                             : referenceBlend(before[std::size_t(i)], std::uint8_t(bgr >> (8 * b)), w);
            ASSERT_EQ(buffer.span()[i], want) << "weight " << w << " byte " << i;
        }
        EXPECT_TRUE(buffer.guardsIntact());
    }
}

TEST(BitmapKernels, GenericBlendFollowsTheRule)
{
    const nrv::CBitmapKernels& k = nrv::genericBitmapKernels();
    for (std::int32_t w : kWeights) {
        // blendSpan is called with partial weights only, here and in the AVX2 comparison.
        if (w >= nrv::kBlendFullWeight)
            continue;
        Guarded dst(29, 3, 7u * std::uint32_t(w)), src(29, 0, 11u + std::uint32_t(w));
        const std::vector<std::uint8_t> before(dst.span(), dst.span() + 29 * 4);
        k.blendSpan(dst.span(), src.span(), 29, w);
        for (std::int32_t i = 0; i < 29 * 4; ++i) {
            const std::uint8_t want =
                i % 4 == 3 ? before[std::size_t(i)] : referenceBlend(before[std::size_t(i)], src.span()[i], w);
            ASSERT_EQ(dst.span()[i], want) << "weight " << w << " byte " << i;
        }
        EXPECT_TRUE(dst.guardsIntact());
    }
}

TEST(BitmapKernels, BlendingZeroTowardFullWithTheLargestWeightGives254)
{
    std::uint8_t pixel[4] = {0, 0, 0, 9};
    // 65535 * 255 / 65536 is about 254.996, and the floor makes it 254: only the full weight
    // reaches 255.
    nrv::genericBitmapKernels().fillSpan(pixel, 1, 0x00ffffff, 65535);
    EXPECT_EQ(pixel[0], 254);
    EXPECT_EQ(pixel[1], 254);
    EXPECT_EQ(pixel[2], 254);
    EXPECT_EQ(pixel[3], 9);
}

TEST(BitmapKernels, Avx2FillEqualsGenericOverCountsOffsetsAndWeights)
{
    const nrv::CBitmapKernels* avx2 = avx2OrSkip();
    if (!avx2)
        GTEST_SKIP() << "no AVX2 on this processor";
    const nrv::CBitmapKernels& generic = nrv::genericBitmapKernels();
    for (std::int32_t count : kCounts)
        for (std::int32_t offset = 0; offset < 64; ++offset)
            for (std::int32_t w : kWeights) {
                const std::uint32_t seed = std::uint32_t(count * 131 + offset * 7 + w);
                Guarded a(count, offset, seed), b(count, offset, seed);
                generic.fillSpan(a.span(), count, 0x0080ff01u, w);
                avx2->fillSpan(b.span(), count, 0x0080ff01u, w);
                // Whole buffers are compared, guards included, so the guard check on b that
                // follows holds for a as well.
                ASSERT_EQ(a.bytes, b.bytes) << "count " << count << " offset " << offset << " weight " << w;
                ASSERT_TRUE(b.guardsIntact());
            }
}

TEST(BitmapKernels, Avx2BlendEqualsGenericOverCountsOffsetsAndWeights)
{
    const nrv::CBitmapKernels* avx2 = avx2OrSkip();
    if (!avx2)
        GTEST_SKIP() << "no AVX2 on this processor";
    const nrv::CBitmapKernels& generic = nrv::genericBitmapKernels();
    for (std::int32_t count : kCounts)
        for (std::int32_t offset = 0; offset < 64; ++offset)
            for (std::int32_t w : kWeights) {
                if (w >= nrv::kBlendFullWeight)
                    continue;
                const std::uint32_t seed = std::uint32_t(count * 17 + offset * 3 + w);
                // The source sits at 63 minus the offset, which never equals the offset, so source
                // and destination always start at different byte offsets. The changed seed gives
                // it other content.
                Guarded a(count, offset, seed), b(count, offset, seed), src(count, 63 - offset, seed ^ 0x5555u);
                generic.blendSpan(a.span(), src.span(), count, w);
                avx2->blendSpan(b.span(), src.span(), count, w);
                ASSERT_EQ(a.bytes, b.bytes) << "count " << count << " offset " << offset << " weight " << w;
                ASSERT_TRUE(b.guardsIntact());
                ASSERT_TRUE(src.guardsIntact());
            }
}

TEST(BitmapKernels, Avx2XorEqualsGenericAndTwiceRestores)
{
    // There is no skip here: without AVX2 the generic form is still tested for restoring its
    // input.
    const nrv::CBitmapKernels* avx2 = avx2OrSkip();
    const nrv::CBitmapKernels& generic = nrv::genericBitmapKernels();
    const std::uint32_t mask = 0xff40ffffu;
    for (std::int32_t count : kCounts)
        for (std::int32_t offset = 0; offset < 64; ++offset) {
            Guarded a(count, offset, std::uint32_t(count + offset)), b = a;
            const std::vector<std::uint8_t> original = a.bytes;
            generic.xorSpan(a.span(), count, mask);
            if (avx2) {
                avx2->xorSpan(b.span(), count, mask);
                ASSERT_EQ(a.bytes, b.bytes) << "count " << count << " offset " << offset;
            }
            // A second XOR with the same mask cancels the first: 0x12 becomes 0x52 with 0x40, and
            // then 0x12 again.
            generic.xorSpan(a.span(), count, mask);
            ASSERT_EQ(a.bytes, original);
        }
}

} // namespace
