// The mixer's bass_vst loads each nrv module as a DSP on a channel: it
// describes itself, its parameters and programs reach the plug-in, and the
// channel's audio runs through it (the equalizer's gain, the reverb's tail).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BassTestSupport.h"
#include "NrvModuleCases.h"
#include "bass_vst.h"

namespace {

using nrvmodules::ModuleCase;

constexpr DWORD kRate = 48000;

/// A stereo decoding push stream per test, freed afterwards.
class ChannelFixture {
protected:
    void initBass() { bass_test::initNoSound(kRate); }
    void freeStreams()
    {
        for (HSTREAM h : streams)
            BASS_StreamFree(h);
    }
    HSTREAM stream(DWORD chans)
    {
        const HSTREAM h = bass_test::makePush(kRate, chans);
        streams.push_back(h);
        return h;
    }
    std::vector<HSTREAM> streams;
};

class NrvModuleBassVst : public ::testing::TestWithParam<ModuleCase>, protected ChannelFixture {
protected:
    void SetUp() override { initBass(); }
    void TearDown() override { freeStreams(); }
};

class NrvModuleBassVstSound : public ::testing::Test, protected ChannelFixture {
protected:
    void SetUp() override { initBass(); }
    void TearDown() override { freeStreams(); }
};

double energy(const std::vector<float>& v, std::size_t from, std::size_t to)
{
    double e = 0.0;
    for (std::size_t i = from; i < to && i < v.size(); ++i)
        e += double(v[i]) * v[i];
    return e;
}

TEST_P(NrvModuleBassVst, LoadsOnAChannelAndDescribesItself)
{
    const ModuleCase& m = GetParam();
    const HSTREAM s = stream(2);
    const DWORD h = BASS_VST_ChannelSetDSP(s, m.path.c_str(), 0, 0);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    BASS_VST_INFO info;
    ASSERT_TRUE(BASS_VST_GetInfo(h, &info));
    EXPECT_STREQ(info.effectName, m.name);
    EXPECT_STREQ(info.vendorName, m.vendor);
    EXPECT_EQ(info.uniqueID, m.uniqueId);
    // The stream's stereo arrangement, asked for before the first resume,
    // narrows a module made for more channels.
    const DWORD used = DWORD(std::min(m.channels, 2));
    EXPECT_EQ(info.chansIn, used);
    EXPECT_EQ(info.chansOut, used);
    EXPECT_EQ(info.hasEditor, reportsEditor(m) ? 1u : 0u);
    EXPECT_EQ(info.isInstrument, 0u);
    EXPECT_EQ(BASS_VST_GetParamCount(h), m.params);
    BASS_VST_PARAM_INFO param;
    ASSERT_TRUE(BASS_VST_GetParamInfo(h, m.unitParam, &param));
    EXPECT_STREQ(param.name, m.unitParamName);
    EXPECT_STREQ(param.unit, m.unit);
    EXPECT_EQ(BASS_VST_GetProgramCount(h), m.programs);
    ASSERT_NE(BASS_VST_GetProgramName(h, m.program), nullptr);
    EXPECT_STREQ(BASS_VST_GetProgramName(h, m.program), m.programName);
    EXPECT_TRUE(BASS_VST_SetProgram(h, m.program));
    EXPECT_EQ(BASS_VST_GetProgram(h), m.program);
    EXPECT_NEAR(BASS_VST_GetParam(h, m.programParam), m.programParamValue, 1e-5);
    EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
}

TEST_P(NrvModuleBassVst, EveryProgramGivesFiniteOutputOnTheChannel)
{
    const ModuleCase& m = GetParam();
    const HSTREAM s = stream(2);
    const DWORD h = BASS_VST_ChannelSetDSP(s, m.path.c_str(), 0, 0);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    // A full-scale square wave, switched to each program in turn mid-stream.
    const uint32_t n = 4800;
    const auto in = bass_test::frames(n, 2, [](uint32_t f, uint32_t) { return (f / 37) % 2 ? 1.0f : -1.0f; });
    for (int p = 0; p < m.programs; ++p) {
        ASSERT_TRUE(BASS_VST_SetProgram(h, p)) << p;
        bass_test::put(s, in);
        const auto out = bass_test::pull(s, n, 2);
        ASSERT_EQ(out.size(), in.size()) << p;
        for (float v : out)
            ASSERT_TRUE(std::isfinite(v)) << "program " << p;
    }
    EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
}

TEST_F(NrvModuleBassVstSound, TheEqualizerTakesTheStreamsChannelCountUpToItsEight)
{
    const auto& cases = nrvmodules::moduleCases();
    const auto equalizer = std::find_if(cases.begin(), cases.end(),
                                        [](const ModuleCase& m) { return std::string(m.label) == "sorrelgeq"; });
    ASSERT_NE(equalizer, cases.end());
    const std::string path = equalizer->path;
    struct Case {
        DWORD streamChannels;
        DWORD pins;    ///< what the plug-in reports afterwards
        DWORD routed;  ///< pins its routing runs; the others come out silent
    };
    // Nine and more are refused: the module keeps its eight pins with the
    // routing of its definition (two), and the stream's channels above
    // eight pass unchanged.
    for (const Case c : {Case{1, 1, 1}, Case{2, 2, 2}, Case{6, 6, 6}, Case{8, 8, 8}, Case{10, 8, 2}}) {
        SCOPED_TRACE(std::to_string(c.streamChannels) + " channels");
        const HSTREAM s = stream(c.streamChannels);
        const DWORD h = BASS_VST_ChannelSetDSP(s, path.c_str(), 0, 0);
        ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
        BASS_VST_INFO info;
        ASSERT_TRUE(BASS_VST_GetInfo(h, &info));
        EXPECT_EQ(info.chansIn, c.pins);
        EXPECT_EQ(info.chansOut, c.pins);
        // A burst on every channel comes out finite and, past the latency,
        // audible on every channel but the pins the routing leaves out.
        const uint32_t n = 9600;
        const auto in = bass_test::frames(n, c.streamChannels,
                                          [](uint32_t f, uint32_t ch) { return ((f + 7 * ch) / 29) % 2 ? 0.5f : -0.5f; });
        bass_test::put(s, in);
        const auto out = bass_test::pull(s, n, c.streamChannels);
        ASSERT_EQ(out.size(), in.size());
        std::vector<double> energy(c.streamChannels, 0.0);
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out[i])) << i;
            if (i / c.streamChannels >= n / 2)
                energy[i % c.streamChannels] += double(out[i]) * out[i];
        }
        for (DWORD ch = 0; ch < c.streamChannels; ++ch) {
            if (ch >= c.routed && ch < c.pins)
                EXPECT_EQ(energy[ch], 0.0) << "channel " << ch + 1;
            else
                EXPECT_GT(energy[ch], 1.0) << "channel " << ch + 1;
        }
        EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, NrvModuleBassVst, ::testing::ValuesIn(nrvmodules::moduleCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(NrvModuleBassVstSound, TheEqualizersGainActsOnTheChannel)
{
    const HSTREAM s = stream(2);
    const DWORD h = BASS_VST_ChannelSetDSP(s, SORRELGEQ_MODULE, 0, 0);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    // Output gain of group 1 at -6 dB: the level drops by that much.
    ASSERT_TRUE(BASS_VST_SetParam(h, 17, 0.25f));
    const uint32_t n = kRate;
    const auto in = bass_test::frames(n, 2, [](uint32_t f, uint32_t ch) {
        return float(0.5 * std::sin(0.031 * f * (ch + 1)));
    });
    bass_test::put(s, in);
    const auto out = bass_test::pull(s, n, 2);
    ASSERT_EQ(out.size(), in.size());
    for (float v : out)
        ASSERT_TRUE(std::isfinite(v));
    // The second half, after any latency and fade of the filter.
    const double inEnergy = energy(in, in.size() / 2, in.size());
    const double outEnergy = energy(out, out.size() / 2, out.size());
    EXPECT_NEAR(bass_test::db(std::sqrt(outEnergy / inEnergy)), -6.02, 0.1);
    EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
}

TEST_F(NrvModuleBassVstSound, TheReverbLeavesADecayingTailOnTheChannel)
{
    const HSTREAM s = stream(2);
    const DWORD h = BASS_VST_ChannelSetDSP(s, DUNMERROW_MODULE, 0, 0);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    // Dry signal muted ("DryMute" on): what remains is the reverb alone.
    ASSERT_TRUE(BASS_VST_SetParam(h, 12, 1.0f));
    // 50 ms of noise, then 2 s of silence.
    const uint32_t burst = kRate / 20, n = burst + 2 * kRate;
    unsigned x = 12345u;
    const auto in = bass_test::frames(n, 2, [&](uint32_t f, uint32_t) {
        x = x * 1664525u + 1013904223u;
        return f < burst ? float(double(x >> 8) / double(1u << 24) - 0.5) : 0.0f;
    });
    bass_test::put(s, in);
    const auto out = bass_test::pull(s, n, 2);
    ASSERT_EQ(out.size(), in.size());
    for (float v : out)
        ASSERT_TRUE(std::isfinite(v));
    const double inEnergy = energy(in, 0, std::size_t(burst) * 2);
    // Windows of 200 ms (frames x 2 channels) after the burst has ended.
    auto window = [&](double startSeconds) {
        const std::size_t from = (std::size_t(burst) + std::size_t(startSeconds * kRate)) * 2;
        return energy(out, from, from + std::size_t(0.2 * kRate) * 2);
    };
    const double early = window(0.1), late = window(1.5);
    EXPECT_GT(early, 1e-3 * inEnergy) << "a tail is there once the input has stopped";
    EXPECT_LT(late, 0.1 * early) << "and it decays, by more than 10 dB within 1.4 s";
    EXPECT_GT(late, 0.0);
    EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
}

} // namespace
