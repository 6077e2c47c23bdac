// Float <-> integer sample conversions of the device families.
#include "SampleConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace platform::bass::linux_audio;

namespace {

// lsb is the size of one integer step on the float scale of -1.0 to 1.0, for example 1/32768 for
// Int16. Float32 has no such step, so its 0.0 leaves the fixed floor in the round-trip check to
// decide.
struct Format {
    SampleFormat format;
    double lsb;
    const char* name;
};
const Format kFormats[] = {{SampleFormat::Int16, 1.0 / 32768, "16"},
                           {SampleFormat::Int24, 1.0 / 8388608, "24"},
                           {SampleFormat::Int32, 1.0 / 2147483648.0, "32"},
                           {SampleFormat::Float32, 0.0, "float"}};

TEST(SampleConvertTest, RoundTrip_IsWithinHalfAnLsb) {
    std::vector<float> x;
    // The factor 0.999 keeps the largest value below positive full scale: 0.999 * 32768 is about
    // 32735, under the Int16 ceiling of 32767, so saturation does not add to the rounding error.
    for (int i = -1000; i <= 1000; ++i) x.push_back(static_cast<float>(i) / 1000.0f * 0.999f);
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        std::vector<unsigned char> raw(x.size() * sampleBytes(f.format));
        std::vector<float> back(x.size());
        fromFloat(x.data(), raw.data(), x.size(), f.format);
        toFloat(raw.data(), back.data(), x.size(), f.format);
        // Int16 may differ by 1/65536, about 1.5e-5. Half a step of Int24 is about 5.96e-8, so
        // from there on the floor of 6e-8 applies.
        for (std::size_t i = 0; i < x.size(); ++i)
            // Float32 holds 24 bits, so 32-bit integers come back within float's own step.
            EXPECT_LE(std::fabs(double(back[i]) - x[i]), std::max(f.lsb / 2, 6e-8)) << i;
    }
}

TEST(SampleConvertTest, OutOfRangeSaturates_NaNIsSilence) {
    // The order matches the columns of expect. 1.0 has to saturate as well, because +32768 does
    // not fit in 16 bits.
    const float in[] = {2.0f, -2.0f, 1.0f, -1.0f, NAN};
    struct Case {
        SampleFormat format;
        long long expect[5];
    };
    const Case cases[] = {
        {SampleFormat::Int16, {32767, -32768, 32767, -32768, 0}},
        {SampleFormat::Int24, {8388607, -8388608, 8388607, -8388608, 0}},
        {SampleFormat::Int32, {2147483647LL, -2147483648LL, 2147483647LL, -2147483648LL, 0}},
    };
    for (const Case& c : cases) {
        const std::size_t b = sampleBytes(c.format);
        std::vector<unsigned char> raw(5 * b);
        fromFloat(in, raw.data(), 5, c.format);
        for (int i = 0; i < 5; ++i) {
            long long v = 0;
            for (std::size_t k = 0; k < b; ++k) v |= static_cast<long long>(raw[i * b + k]) << (8 * k);
            // Moves the sample's sign bit to the top and back to extend it: Int24 shifts by 40,
            // turning 0x800000 into -8388608.
            const int shift = 64 - 8 * static_cast<int>(b);
            v = static_cast<long long>(static_cast<unsigned long long>(v) << shift) >> shift;
            EXPECT_EQ(v, c.expect[i]) << "format bytes " << b << " sample " << i;
        }
    }
}

TEST(SampleConvertTest, Int24_IsPackedLittleEndianInThreeBytes) {
    const float in[] = {0.5f, -0.5f};
    unsigned char raw[6];
    fromFloat(in, raw, 2, SampleFormat::Int24);
    // 0.5 * 8388608 is 0x400000 and -0.5 is 0xC00000 in 24-bit two's complement, each stored
    // lowest byte first.
    const unsigned char expect[6] = {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0};
    EXPECT_EQ(std::memcmp(raw, expect, 6), 0);
}

}  // namespace
