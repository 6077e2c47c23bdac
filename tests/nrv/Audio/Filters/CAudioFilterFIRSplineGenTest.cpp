#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Vendrel/CDSPFIREQ.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {
using nrv::CAudioFilterFIRSplineGen;
using nrv::CAudioFilterGenOutput;
using nrv::CAudioFilterGenParams;

// Named values and points as a module would hand them over.
struct Values {
    std::map<std::string, double> named = {{"length", 0.012},   {"min-phase", 0.0},   {"min-freq", 20.0},
                                           {"max-freq", 20000.0}, {"precision", 64.0}, {"element-size", 1.0},
                                           {"element-count", 16.0}, {"point-count", 16.0}};
    std::vector<double> points = std::vector<double>(16, 1.0);

    void run(CAudioFilterGenOutput& output, double sampleRate = 48000.0)
    {
        CAudioFilterGenParams::NameMap names;
        std::vector<double> values;
        for (const auto& [name, value] : named) {
            names.obtain(nrv::CTextString(name.c_str()))->value = std::int32_t(values.size());
            values.push_back(value);
        }
        CAudioFilterGenParams params;
        params.names = &names;
        params.values = values.data();
        params.valueCount = std::int32_t(values.size());
        params.points = points.data();
        params.pointValueCount = std::int32_t(points.size());
        CAudioFilterFIRSplineGen gen;
        if (predicted)
            known = gen.predict(sampleRate, params, output.latency, fir);
        else
            gen.generate(output, sampleRate, params, nullptr);
    }
    /// The next run predicts instead of designing: known and fir are its answers.
    bool predicted = false;
    bool known = false;
    bool fir = false;
};

// Zero-phase response of a symmetric filter at normalized frequency nu.
double responseDb(const nrv::CSmallArray<double, 4>& taps, double nu)
{
    const std::int32_t half = std::int32_t(taps.size() + 1) / 2;
    long double sum = taps[std::uint32_t(half - 1)];
    for (std::int32_t m = 1; m < half; ++m)
        sum += 2.0L * taps[std::uint32_t(half - 1 + m)] * std::cos((long double)M_PI * nu * m);
    return 20.0 * std::log10(std::fabs(double(sum)));
}

TEST(CAudioFilterFIRSplineGen, DefaultEqualizerHas575TapsAndTheCentreDelay)
{
    Values v;
    CAudioFilterGenOutput output;
    output.latency = 128;
    v.run(output);
    ASSERT_EQ(output.results.size(), 1u);
    const auto& taps = output.results[0]->numerator;
    EXPECT_EQ(taps.size(), 575u);
    EXPECT_EQ(output.results[0]->denominator.size(), 0u);
    EXPECT_EQ(output.results[0]->kernel, nullptr);
    EXPECT_EQ(output.latency, 128 + 287);
    // All gains 1: a flat curve and a unit impulse at the centre tap.
    for (std::uint32_t i = 0; i < taps.size(); ++i)
        ASSERT_NEAR(taps[i], i == 287 ? 1.0 : 0.0, 1e-9) << i;
}

TEST(CAudioFilterFIRSplineGen, PredictTellsTheLatencyAndTheFirThatGenerateGives)
{
    struct Case {
        const char* name;
        double rate;
        std::map<std::string, double> set;
    };
    const Case cases[] = {
        {"default 48 kHz", 48000.0, {}},
        {"44.1 kHz", 44100.0, {}},
        {"96 kHz", 96000.0, {}},
        {"minimum phase", 48000.0, {{"min-phase", 1.0}}},
        {"long, low rate", 8000.0, {{"length", 2.0}}},
        {"half too long", 48000.0, {{"length", 2.01}}},
        {"no precision", 48000.0, {{"precision", 0.0}}},
        {"pairs without their data", 48000.0, {{"element-size", 2.0}}},
        {"more points than data", 48000.0, {{"element-count", 17.0}, {"point-count", 1.0}}},
        {"no rate", 0.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Values v;
        for (const auto& [name, value] : c.set)
            v.named[name] = value;
        CAudioFilterGenOutput designed;
        designed.latency = 7;
        v.run(designed, c.rate);
        CAudioFilterGenOutput told;
        told.latency = 7;
        v.predicted = true;
        v.run(told, c.rate);
        ASSERT_TRUE(v.known);
        EXPECT_EQ(told.latency, designed.latency);
        EXPECT_EQ(v.fir, !designed.results.empty());
        EXPECT_TRUE(told.results.empty());
    }
}

TEST(CAudioFilterFIRSplineGen, MinimumPhaseFromOneHalfKeepsTheLatency)
{
    struct Case {
        double minPhase;
        std::int32_t latency;
    };
    const Case cases[] = {{0.5, 0}, {0.49, 287}, {1.0, 0}, {0.0, 287}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minPhase);
        Values v;
        v.named["min-phase"] = c.minPhase;
        v.points[3] = 2.0;
        CAudioFilterGenOutput output;
        v.run(output);
        ASSERT_EQ(output.results.size(), 1u);
        EXPECT_EQ(output.latency, c.latency);
    }
}

TEST(CAudioFilterFIRSplineGen, BandsBeyondTheElementCountAreFlat)
{
    // 16 bands, 10 of them given (+6 dB), bands 10..15 at 0 dB.
    Values v;
    v.named["element-count"] = 10;
    v.named["length"] = 0.1;
    v.points.assign(10, std::pow(10.0, 6.0 / 20.0));
    CAudioFilterGenOutput output;
    v.run(output);
    ASSERT_EQ(output.results.size(), 1u);
    const auto& taps = output.results[0]->numerator;
    // Band i sits at 20 * 1000^(i/15) Hz.
    const double band3 = 20.0 * std::pow(1000.0, 3.0 / 15.0), band14 = 20.0 * std::pow(1000.0, 14.0 / 15.0);
    EXPECT_NEAR(responseDb(taps, 2 * band3 / 48000.0), 6.0, 0.3);
    EXPECT_NEAR(responseDb(taps, 2 * band14 / 48000.0), 0.0, 0.3);
}

TEST(CAudioFilterFIRSplineGen, OnePointGivesAFlatCurveAtItsGain)
{
    Values v;
    v.named["element-count"] = 1;
    v.named["point-count"] = 1;
    v.points = {0.5};
    CAudioFilterGenOutput output;
    v.run(output);
    ASSERT_EQ(output.results.size(), 1u);
    const auto& taps = output.results[0]->numerator;
    for (std::uint32_t i = 0; i < taps.size(); ++i)
        ASSERT_NEAR(taps[i], i == 287 ? 0.5 : 0.0, 1e-9) << i;
}

TEST(CAudioFilterFIRSplineGen, TwoPairGroupsAddTheirDecibels)
{
    Values v;
    v.named["element-size"] = 2;
    v.named["element-count"] = 2;
    v.named["element-count2"] = 2;
    v.named.erase("point-count");
    v.named["length"] = 0.1;
    const double g3 = std::pow(10.0, 3.0 / 20.0), g2 = std::pow(10.0, 2.0 / 20.0);
    // Both groups span the whole axis flat: 3 dB + 2 dB.
    v.points = {20.0, g3, 20000.0, g3, 20.0, g2, 20000.0, g2};
    CAudioFilterGenOutput output;
    v.run(output);
    ASSERT_EQ(output.results.size(), 1u);
    EXPECT_NEAR(responseDb(output.results[0]->numerator, 2 * 1000.0 / 48000.0), 5.0, 0.01);
}

TEST(CAudioFilterFIRSplineGen, IncompleteOrInvalidValuesGiveNoFilter)
{
    struct Case {
        const char* name;
        double value;  ///< NAN: the value is left out
    };
    const Case cases[] = {{"length", NAN},      {"min-phase", NAN},   {"min-freq", NAN},  {"max-freq", NAN},
                          {"precision", NAN},   {"element-size", NAN}, {"element-count", NAN},
                          {"element-size", 3},  {"element-size", 0},  {"precision", 0},   {"precision", -5},
                          {"length", 0},        {"length", -1},       {"element-count", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        Values v;
        v.named["point-count"] = 20;
        if (std::isnan(c.value))
            v.named.erase(c.name);
        else
            v.named[c.name] = c.value;
        // element-count 20 of 20 bands with 16 points in the data: more than there is to read.
        CAudioFilterGenOutput output;
        output.latency = 7;
        v.run(output);
        EXPECT_EQ(output.results.size(), 0u);
        EXPECT_EQ(output.latency, 7);
    }
}

TEST(CAudioFilterFIRSplineGen, ZeroAndNegativeGainsStayFinite)
{
    Values v;
    v.points[2] = 0.0;
    v.points[5] = -1.0;
    CAudioFilterGenOutput output;
    v.run(output);
    ASSERT_EQ(output.results.size(), 1u);
    for (double t : output.results[0]->numerator)
        ASSERT_TRUE(std::isfinite(t));
}
} // namespace
