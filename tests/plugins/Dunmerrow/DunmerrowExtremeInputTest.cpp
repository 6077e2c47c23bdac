// Dunmerrow.so in the test host fed full-scale float input: bursts of
// +-FLT_MAX (steady, alternating, random signs) under every factory preset
// and with the dry and reverb gains at their largest. Every output sample
// stays finite, during the burst and in the tail after it.
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

namespace {

enum class Burst { Steady, Alternating, RandomSigns };

/// Counts the output samples that are not finite over 20 ms of silence, 20 ms
/// of burst and 160 ms of tail, in blocks of 512; `first` gets the first one's
/// frame.
int nonFiniteOutputs(Plugin& p, int rate, Burst kind, int& first)
{
    const int block = 512, frames = rate / 5, start = rate / 50, end = 2 * rate / 50;
    std::mt19937 rng(3);
    PlanarBuffer<float> in(p.numInputs(), block), out(p.numOutputs(), block);
    int bad = 0;
    first = -1;
    for (int at = 0; at < frames; at += block) {
        for (int i = 0; i < block; ++i) {
            const int frame = at + i;
            float sign = 1.0f;
            if (kind == Burst::Alternating)
                sign = (frame & 1) ? -1.0f : 1.0f;
            if (kind == Burst::RandomSigns)
                sign = (rng() & 1) ? -1.0f : 1.0f;
            for (int c = 0; c < in.channels(); ++c)
                in.channel(c)[std::size_t(i)] = (frame >= start && frame < end) ? sign * FLT_MAX : 0.0f;
        }
        p.process(in.data(), out.data(), block);
        for (int c = 0; c < out.channels(); ++c)
            for (int i = 0; i < block; ++i)
                if (!std::isfinite(out.channel(c)[std::size_t(i)])) {
                    if (first < 0)
                        first = at + i;
                    ++bad;
                }
    }
    return bad;
}

} // namespace

TEST(DunmerrowExtremeInput, BurstsOfFloatMaxGiveFiniteOutputUnderEveryPresetAndTheLargestGains)
{
    const int rate = 48000;
    RecordingHost host;
    std::string error;
    auto plugin = Plugin::load(DUNMERROW_MODULE, host, error);
    ASSERT_TRUE(plugin) << error;
    plugin->setup(float(rate), 512);
    const int programs = plugin->numPrograms();
    ASSERT_GT(programs, 0);
    // Every preset as it is, then the last one with RevGain (10) and DryGain
    // (11) at +12 dB.
    for (int p = 0; p <= programs; ++p) {
        plugin->suspend();
        plugin->setProgram(p < programs ? p : programs - 1);
        if (p == programs) {
            plugin->setParameter(10, 1.0f);
            plugin->setParameter(11, 1.0f);
        }
        plugin->resume(true);
        for (Burst kind : {Burst::Steady, Burst::Alternating, Burst::RandomSigns}) {
            int first = -1;
            EXPECT_EQ(nonFiniteOutputs(*plugin, rate, kind, first), 0)
                << (p < programs ? plugin->programNameIndexed(p) : std::string("largest gains")) << ", burst "
                << int(kind) << ", first at " << first * 1000.0 / rate << " ms";
        }
    }
}
