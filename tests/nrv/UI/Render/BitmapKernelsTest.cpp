// The linear bitmap's pixel loops: the generic form against the blend rule
// worked out in wider arithmetic, and the AVX2 form against the generic one
// bit for bit, over span lengths, byte offsets 0 … 63 and weights, with
// guard bytes on both sides checked after every call. The texture-layer row
// reads its page rows and colour ramp from memory that ends (or begins) at an
// inaccessible page, so a read past either end faults.
#include "UI/Render/BitmapKernels.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A stray store up to 64 bytes beyond the span still lands inside the vector, where guardsIntact
// finds it, instead of in foreign memory. That is two whole 32-byte AVX2 registers.
constexpr std::int32_t kGuard = 64;
constexpr std::uint8_t kGuardByte = 0xa5;
// A 32-byte register holds 8 pixels of 4 bytes, so the counts sit on and beside multiples of 8 to
// reach both whole registers and every kind of short tail. Count 0 must write nothing at all.
const std::int32_t kCounts[] = {0, 1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 64, 255, 256};
// 32767 and 32768 lie on either side of the signed 16-bit limit, and 65535 is the last weight that
// still mixes. By the formula 70000 would overshoot: from 0 toward 255 it gives 272, which does
// not fit a byte, so the expected result there is the plain source.
const std::int32_t kWeights[] = {1, 255, 256, 32767, 32768, 32769, 40000, 65535, 65536, 70000};

// Buffer with the span at byte offset `offset` after a guard, a guard after.
struct Guarded {
    std::vector<std::uint8_t> bytes;
    std::int32_t offset;
    std::int32_t count;

    // Equal count, offset and seed give equal bytes, which is how the tests start two kernels from
    // the same state. Offsets 0 to 63 run through every position within a 32-byte register
    // wherever the vector's own memory happens to start.
    Guarded(std::int32_t count_, std::int32_t offset_, std::uint32_t seed) : offset(offset_), count(count_)
    {
        // The size is worked out in the body because `bytes` is declared first and so is
        // constructed before `offset` and `count` hold their values.
        bytes.assign(std::size_t(kGuard + offset + count * 4 + kGuard), kGuardByte);
        std::mt19937 random(seed);
        for (std::int32_t i = 0; i < count * 4; ++i)
            span()[i] = static_cast<std::uint8_t>(random());
    }
    std::uint8_t* span() { return bytes.data() + kGuard + offset; }
    // The `offset` bytes before the span count as guard too, so a store rounded down to an aligned
    // address is noticed even when it begins just before the first pixel.
    bool guardsIntact() const
    {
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
    // At full weight and above the source is taken as it is, since the formula below would leave
    // the byte range for weights over 65536.
    if (w >= nrv::kBlendFullWeight)
        return s;
    // The floor acts on the signed difference, so the rule is not symmetric. With weight 1, going
    // from 255 toward 0 gives −0.0039, floored to −1, hence 254, while going from 0 toward 255
    // gives 0.0039, floored to 0. The products are small enough for a double to hold exactly.
    return static_cast<std::uint8_t>(d + std::floor(double(w) * (double(s) - double(d)) / 65536.0));
}

// Returns null where the AVX2 form can't be used. The skip itself stays in each test because
// GTEST_SKIP returns from the function it is written in, and here that would only leave the
// helper.
const nrv::CBitmapKernels* avx2OrSkip()
{
    return nrv::avx2BitmapKernels();
}

// The weight is the factor times 65536: 0.000007 gives 0.459 and rounds to 0, and the exact halves
// go to 1 and −1, where rounding to even would give 0 for both. Too large a factor saturates and
// NaN becomes 0, so no undefined float-to-integer conversion may be reached.
TEST(BitmapKernels, WeightRoundsHalfAwayFromZero)
{
    struct Case {
        double factor;
        std::int32_t weight;
    };
    const Case cases[] = {{0.0, 0},     {0.000007, 0}, {0.5 / 65536.0, 1}, {-0.5 / 65536.0, -1},
                          {1.0, 65536}, {0.25, 16384}, {1e30, INT32_MAX},  {std::nan(""), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(nrv::blendWeight(c.factor), c.weight) << c.factor;
}

TEST(BitmapKernels, GenericFillFollowsTheBlendRuleAndKeepsByteThree)
{
    const nrv::CBitmapKernels& k = nrv::genericBitmapKernels();
    // Byte 0 is 0x7e, byte 1 is 0x1f and byte 2 is 0xc0. Three different values show up a swapped
    // channel.
    const std::uint32_t bgr = 0x00c01f7e;
    for (std::int32_t w : kWeights) {
        Guarded buffer(37, 5, 1u + std::uint32_t(w));
        // The fill works in place, so the old pixels have to be copied first. They feed the
        // reference and supply the expected byte 3.
        const std::vector<std::uint8_t> before(buffer.span(), buffer.span() + 37 * 4);
        k.fillSpan(buffer.span(), 37, bgr, w);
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
        // blendSpan is exercised only below full weight in these tests. Full weight is covered
        // through fillSpan.
        if (w >= nrv::kBlendFullWeight)
            continue;
        Guarded dst(29, 3, 7u * std::uint32_t(w)), src(29, 0, 11u + std::uint32_t(w));
        const std::vector<std::uint8_t> before(dst.span(), dst.span() + 29 * 4);
        k.blendSpan(dst.span(), src.span(), 29, w);
        for (std::int32_t i = 0; i < 29 * 4; ++i) {
            // Byte 3 of the source is random as well, so copying or blending it into the
            // destination would be seen.
            const std::uint8_t want =
                i % 4 == 3 ? before[std::size_t(i)] : referenceBlend(before[std::size_t(i)], src.span()[i], w);
            ASSERT_EQ(dst.span()[i], want) << "weight " << w << " byte " << i;
        }
        EXPECT_TRUE(dst.guardsIntact());
    }
}

// 65535 × 255 / 65536 is 254.996, and the floor makes it 254. A kernel that rounds to nearest
// would give 255 here.
TEST(BitmapKernels, BlendingZeroTowardFullWithTheLargestWeightGives254)
{
    std::uint8_t pixel[4] = {0, 0, 0, 9};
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
                // Whole buffers are compared, so byte 3 and both guards must match along with the
                // colours.
                ASSERT_EQ(a.bytes, b.bytes) << "count " << count << " offset " << offset << " weight " << w;
                // Equality alone would miss both forms writing the same bytes outside the span. As
                // the buffers are equal at this point, checking one covers the other.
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
                // The offsets of source and destination differ by 63 − 2 × offset, which is odd,
                // so the two spans never share an alignment. A kernel that aligns one pointer
                // can't assume the other is aligned with it.
                Guarded a(count, offset, seed), b(count, offset, seed), src(count, 63 - offset, seed ^ 0x5555u);
                generic.blendSpan(a.span(), src.span(), count, w);
                avx2->blendSpan(b.span(), src.span(), count, w);
                ASSERT_EQ(a.bytes, b.bytes) << "count " << count << " offset " << offset << " weight " << w;
                ASSERT_TRUE(b.guardsIntact());
                ASSERT_TRUE(src.guardsIntact());
            }
}

// There is no skip here: without AVX2 the generic form must still restore its input.
TEST(BitmapKernels, Avx2XorEqualsGenericAndTwiceRestores)
{
    const nrv::CBitmapKernels* avx2 = avx2OrSkip();
    const nrv::CBitmapKernels& generic = nrv::genericBitmapKernels();
    // The mask has bits in byte 3 too, so the two forms must also agree on the byte that the
    // blends leave alone.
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
            generic.xorSpan(a.span(), count, mask);
            ASSERT_EQ(a.bytes, original);
        }
}

// Bytes placed flush against an inaccessible page: after them (atEnd) or
// before them, so that a read one byte outside faults.
class Fenced {
public:
    // The tests must check data() for null before use, since a failed mapping leaves the object
    // empty.
    Fenced(const std::vector<std::uint8_t>& bytes, bool atEnd)
    {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        // The bytes are rounded up to whole pages and one page is added, which serves as the front
        // fence or as slack. With 4096-byte pages and 768 bytes, body is 8192 and the mapping
        // 12288. At the end the data starts at 7424 and stops at the fence at 8192; otherwise it
        // starts at 4096, right behind the fence.
        const std::size_t body = (bytes.size() + page - 1) / page * page + page;
        mSize = body + page;
        mBase = static_cast<std::uint8_t*>(
            mmap(nullptr, mSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        // mmap reports failure with MAP_FAILED, not null. Storing null keeps the destructor from
        // unmapping an address that was never mapped.
        if (mBase == MAP_FAILED) {
            mBase = nullptr;
            return;
        }
        // The first page is the fence for atEnd false, the last for atEnd true.
        mprotect(atEnd ? mBase + body : mBase, page, PROT_NONE);
        mData = atEnd ? mBase + body - bytes.size() : mBase + page;
        std::memcpy(mData, bytes.data(), bytes.size());
    }
    ~Fenced()
    {
        if (mBase)
            munmap(mBase, mSize);
    }
    // A copy would hold the same mapping and unmap it a second time.
    Fenced(const Fenced&) = delete;
    Fenced& operator=(const Fenced&) = delete;
    const std::uint8_t* data() const { return mData; }

private:
    std::uint8_t* mBase = nullptr;
    std::uint8_t* mData = nullptr;
    std::size_t mSize = 0;
};

// The column table the layer draw builds: columns start + j × step of a page
// `width` texels wide, neighbours clamped to its last texel, opacity weight o.
struct Columns {
    // `left` and `right` are byte offsets into a page row, already multiplied by the texel size.
    // Each colour pair adds up to 256 and each coverage pair to 514 × o.
    std::vector<std::int32_t> left, right, colorLeft, colorRight, coverLeft, coverRight;
    std::int32_t rowBytes;

    Columns(std::int32_t count, double start, double step, std::int32_t width, std::int32_t n, std::int32_t o)
        : rowBytes(width * n)
    {
        for (std::int32_t j = 0; j < count; ++j) {
            const double column = start + j * step;
            const double p = std::floor(column), phi = column - p;
            // Clamping happens before the conversion to an integer, and it makes the right
            // neighbour of the last texel that texel itself, so no offset points beyond the row.
            const auto clamp = [width](double i) { return std::int32_t(i < 0 ? 0 : i > width - 1 ? width - 1 : i); };
            left.push_back(clamp(p) * n);
            right.push_back(clamp(p + 1) * n);
            // Only the right weight is truncated; the left one is what remains, which keeps the
            // sums exact. For column 3.25 with 4-byte texels and o = 64 the offsets are 12 and 16,
            // the colour weights 192 and 64, and the coverage weights 24704 and 8192.
            colorRight.push_back(std::int32_t(256.0 * phi));
            colorLeft.push_back(256 - colorRight.back());
            coverRight.push_back(o * std::int32_t(514.0 * phi));
            coverLeft.push_back(514 * o - coverRight.back());
        }
    }
    // The table points into the vectors, so it is valid only while this object lives and its
    // vectors don't grow.
    nrv::CLayerColumns table() const
    {
        return {left.data(),      right.data(),      colorLeft.data(), colorRight.data(),
                coverLeft.data(), coverRight.data(), rowBytes};
    }
};

TEST(BitmapKernels, Avx2LayerRowEqualsGenericInEveryFormatWithinItsRows)
{
    const nrv::CBitmapKernels* avx2 = avx2OrSkip();
    if (!avx2)
        GTEST_SKIP() << "no AVX2 on this processor";
    const nrv::CBitmapKernels& generic = nrv::genericBitmapKernels();
    struct Case {
        double start, step;
        std::int32_t opacity;
    };
    // From the row's first texel, up to its last (each page ends with the last
    // column's neighbour, so the lanes there must not read past it; the
    // narrowest rows have fewer than four bytes), at stored size, enlarged
    // and reduced, faint and opaque.
    const Case cases[] = {{0.0, 1.0, 64}, {0.0, 0.37, 64}, {0.5, 2.9, 33}, {3.25, 1.0, 1},
                          {7.6, 0.5, 64}, {1.0, 1.5, 17},  {0.0, 3.0, 64}, {2.125, 0.8125, 48}};
    const std::int32_t formats[] = {1, 2, 4};
    const std::int32_t psis[] = {0, 1, 128, 255};
    const std::int32_t counts[] = {1, 7, 8, 9, 16, 17, 33, 64};
    std::mt19937 random(2718);
    std::vector<std::uint8_t> rampBytes(768);
    for (std::uint8_t& b : rampBytes)
        b = static_cast<std::uint8_t>(random());
    int compared = 0;
    for (const bool atEnd : {true, false}) {
        const Fenced ramp(rampBytes, atEnd);
        ASSERT_NE(ramp.data(), nullptr);
        for (const std::int32_t n : formats)
            for (const Case& c : cases)
                for (const std::int32_t count : counts) {
                    // The page ends with the last column's right neighbour.
                    const std::int32_t width = std::int32_t(std::floor(c.start + (count - 1) * c.step)) + 2;
                    // For start 7.6, step 0.5 and count 7 the last column is 10.6, which reads
                    // texels 10 and 11, so the row has 12 texels. The smallest row, one column of
                    // format 1, is just 2 bytes long.
                    std::vector<std::uint8_t> rowBytes(std::size_t(width * n));
                    for (std::uint8_t& b : rowBytes)
                        b = static_cast<std::uint8_t>(random());
                    // The two rows hold different texels, so a kernel that swaps them or reads one
                    // twice gives another result.
                    std::vector<std::uint8_t> otherBytes(rowBytes.size());
                    for (std::uint8_t& b : otherBytes)
                        b = static_cast<std::uint8_t>(random());
                    const Fenced upper(rowBytes, atEnd), lower(otherBytes, atEnd);
                    ASSERT_NE(upper.data(), nullptr);
                    ASSERT_NE(lower.data(), nullptr);
                    const Columns columns(count, c.start, c.step, width, n, c.opacity);
                    for (const std::int32_t psi : psis)
                        for (std::int32_t offset = 0; offset < 64; offset += 5) {
                            SCOPED_TRACE(testing::Message() << "format " << n << " start " << c.start << " step "
                                                            << c.step << " count " << count << " psi " << psi
                                                            << " offset " << offset << (atEnd ? " fenced after" : ""));
                            const std::uint32_t seed = std::uint32_t(count * 977 + offset * 31 + psi + n);
                            Guarded a(count, offset, seed), b(count, offset, seed);
                            generic.layerRow(a.span(), upper.data(), lower.data(), columns.table(), count, psi, n,
                                             ramp.data());
                            avx2->layerRow(b.span(), upper.data(), lower.data(), columns.table(), count, psi, n,
                                           ramp.data());
                            ASSERT_TRUE(b.guardsIntact());
                            // Comparing byte by byte makes the failure name the first wrong byte,
                            // which points at the lane at fault.
                            for (std::int32_t i = 0; i < count * 4; ++i)
                                ASSERT_EQ(a.span()[i], b.span()[i]) << "first difference at byte " << i;
                            ++compared;
                        }
                }
    }
    // Two fence sides, 3 formats, 8 cases, 8 counts, 4 psis and 13 offsets (0, 5 … 60) make 19968
    // comparisons. The sum fails if a changed loop quietly skips some of them.
    EXPECT_EQ(compared, 2 * 3 * 8 * 8 * 4 * 13);
}

TEST(BitmapKernels, GenericPaletteRowTakesItsColourFromTheRampAndLeavesUncoveredPixels)
{
    // One texel per column at stored size: colour ramp[index] (format 1: the
    // last entry), moved by floor(C (c − d) / 2^23) with C = coverage × 514 × 64.
    std::vector<std::uint8_t> ramp(768);
    // The ramp is three planes of 256 bytes in the order red, green, blue, while a pixel stores
    // blue first. Index 200 therefore reads red 200, green 55 and blue 100.
    for (std::int32_t i = 0; i < 256; ++i) {
        ramp[std::size_t(i)] = std::uint8_t(i);
        ramp[std::size_t(256 + i)] = std::uint8_t(255 - i);
        ramp[std::size_t(512 + i)] = std::uint8_t(i / 2);
    }
    struct Case {
        std::int32_t n;
        // In format 2 these are the ramp index and the coverage. In format 1 the first byte is the
        // coverage and the second is not part of the texel.
        std::uint8_t texel[2];
        std::uint8_t want[4];
    };
    // Destination pixel {b 100, g 100, r 100, 7}.
    const Case cases[] = {
        {2, {200, 0}, {100, 100, 100, 7}},  // no coverage: untouched
        {2, {200, 255}, {100, 55, 199, 7}}, // blue 100, green 55, red 200, one short of full
        {2, {10, 128}, {52, 172, 54, 7}},   // about half way toward blue 5, green 245, red 10
        {1, {255, 0}, {126, 0, 254, 7}},    // format 1: the ramp's last entry (127, 0, 255)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.n << " texel " << int(c.texel[0]) << "," << int(c.texel[1]));
        // With a page one texel wide both neighbours clamp to texel 0, and the same row is passed
        // as upper and lower, so interpolation can't alter the texel. For texel {200, 255} C is
        // 8388480, just under 2^23: red moves by floor(99.998) = 99 to 199, and green by
        // floor(−44.999) = −45 to 55.
        const Columns columns(1, 0.0, 1.0, 1, c.n, 64);
        std::uint8_t pixel[4] = {100, 100, 100, 7};
        nrv::genericBitmapKernels().layerRow(pixel, c.texel, c.texel, columns.table(), 1, 0, c.n, ramp.data());
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(pixel[b], c.want[b]) << "byte " << b;
    }
}

} // namespace
