// The mixer's bass_vst loads sorrelgeq.so as a DSP on a channel: it
// describes itself, its parameters and programs reach the plug-in, and the
// channel's audio runs through it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BassTestSupport.h"
#include "bass_vst.h"

namespace {

constexpr const char* kModule = SORRELGEQ_MODULE;

class SorrelGeqBassVst : public ::testing::Test {
protected:
    void SetUp() override { bass_test::initNoSound(48000); }
    void TearDown() override
    {
        for (HSTREAM h : streams)
            BASS_StreamFree(h);
    }
    HSTREAM stream(DWORD chans)
    {
        const HSTREAM h = bass_test::makePush(48000, chans);
        streams.push_back(h);
        return h;
    }
    std::vector<HSTREAM> streams;
};

TEST_F(SorrelGeqBassVst, LoadsOnAChannelAndDescribesItself)
{
    const HSTREAM s = stream(2);
    const DWORD h = BASS_VST_ChannelSetDSP(s, kModule, 0, 0);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    BASS_VST_INFO info;
    ASSERT_TRUE(BASS_VST_GetInfo(h, &info));
    EXPECT_STREQ(info.effectName, "Sorrel GEQ");
    EXPECT_STREQ(info.vendorName, "Norvane");
    EXPECT_EQ(info.uniqueID, 0x31363861u);
    EXPECT_EQ(info.chansIn, 8u);
    EXPECT_EQ(info.chansOut, 8u);
    EXPECT_EQ(info.hasEditor, 0u);
    EXPECT_EQ(BASS_VST_GetParamCount(h), 35);
    BASS_VST_PARAM_INFO param;
    ASSERT_TRUE(BASS_VST_GetParamInfo(h, 17, &param));
    EXPECT_STREQ(param.name, "1OGain");
    EXPECT_STREQ(param.unit, "dB");
    EXPECT_EQ(BASS_VST_GetProgramCount(h), 7);
    ASSERT_NE(BASS_VST_GetProgramName(h, 6), nullptr);
    EXPECT_STREQ(BASS_VST_GetProgramName(h, 6), "Ultra Bass Boost");
    EXPECT_TRUE(BASS_VST_SetProgram(h, 6));
    EXPECT_EQ(BASS_VST_GetProgram(h), 6);
    EXPECT_FLOAT_EQ(BASS_VST_GetParam(h, 1), 1.0f);
    EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
}

TEST_F(SorrelGeqBassVst, TheChannelsAudioRunsThroughIt)
{
    const HSTREAM s = stream(2);
    const DWORD h = BASS_VST_ChannelSetDSP(s, kModule, 0, 0);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    // Output gain of group 1 at -6 dB: the level drops by that much.
    ASSERT_TRUE(BASS_VST_SetParam(h, 17, 0.25f));
    const uint32_t n = 48000;
    const auto in = bass_test::frames(n, 2, [](uint32_t f, uint32_t ch) {
        return float(0.5 * std::sin(0.031 * f * (ch + 1)));
    });
    bass_test::put(s, in);
    const auto out = bass_test::pull(s, n, 2);
    ASSERT_EQ(out.size(), in.size());
    double inEnergy = 0.0, outEnergy = 0.0;
    // The second half, after any latency and fade of the filter.
    for (std::size_t i = in.size() / 2; i < in.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out[i]));
        inEnergy += double(in[i]) * in[i];
        outEnergy += double(out[i]) * out[i];
    }
    EXPECT_NEAR(bass_test::db(std::sqrt(outEnergy / inEnergy)), -6.02, 0.1);
    EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
}

} // namespace
