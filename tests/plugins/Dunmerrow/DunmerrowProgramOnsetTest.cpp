// Dunmerrow.so given a program before its first block, as a host does on
// session restore and on export: a fresh instance, resumed, the program
// selected, then four seconds of a sine with noise at 48 kHz. Every
// program's render stays finite and bounded by what a reverb of a 0.25 input
// can give. The instances run one after another in this process, so the
// later ones get memory the earlier ones left behind.
#include "platform/vst2/host/HostCallback.h"
#include "platform/vst2/host/Plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;

namespace {

constexpr float kRate = 48000.0f;
constexpr int kBlock = 512;
constexpr int kSeconds = 4;
constexpr int kRounds = 3;
/// Well above any program's loudest wet sum of a 0.25 input (the loudest
/// program's peak is printed), far below a blast.
constexpr float kBound = 2.0f;

/// A host that answers without keeping anything.
class QuietHost : public platform::vst2::host::HostHandler {
public:
    VstIntPtr onHostCall(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) override
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }
};

struct Render {
    float peak = 0.0f;
    long above = 0; ///< samples above the bound
    bool finite = true;
    bool loaded = false;
};

/// One fresh instance given program p before its first block.
Render renderAfterProgram(int p, unsigned seed)
{
    Render r;
    QuietHost host;
    std::string error;
    std::unique_ptr<Plugin> plugin = Plugin::load(DUNMERROW_MODULE, host, error);
    if (!plugin) {
        ADD_FAILURE() << error;
        return r;
    }
    r.loaded = true;
    plugin->setup(kRate, kBlock);
    plugin->resume(true);
    plugin->setProgram(p);
    PlanarBuffer<float> in(plugin->numInputs(), kBlock), out(plugin->numOutputs(), kBlock);
    unsigned x = seed;
    for (long at = 0; at < long(kRate) * kSeconds; at += kBlock) {
        for (int i = 0; i < kBlock; ++i) {
            x = x * 1664525u + 1013904223u;
            const float noise = float(x >> 8) / float(1u << 24) - 0.5f;
            const float sine = std::sin(2.0f * float(M_PI) * 440.0f * float(at + i) / kRate);
            for (int c = 0; c < in.channels(); ++c)
                in.channel(c)[std::size_t(i)] = 0.125f * sine + 0.25f * noise;
        }
        plugin->process(in.data(), out.data(), kBlock);
        for (int c = 0; c < out.channels(); ++c)
            for (float v : out.channel(c)) {
                if (!std::isfinite(v)) {
                    r.finite = false;
                    continue;
                }
                r.peak = std::fmax(r.peak, std::fabs(v));
                r.above += std::fabs(v) > kBound ? 1 : 0;
            }
    }
    plugin->suspend();
    return r;
}

} // namespace

TEST(DunmerrowProgramOnset, EveryProgramChosenBeforeTheFirstBlockRendersBounded)
{
    int programs = 0;
    {
        QuietHost host;
        std::string error;
        std::unique_ptr<Plugin> plugin = Plugin::load(DUNMERROW_MODULE, host, error);
        ASSERT_TRUE(plugin) << error;
        programs = plugin->numPrograms();
    }
    ASSERT_GT(programs, 1);
    float loudest = 0.0f;
    int renders = 0;
    std::string peaks;
    for (int round = 0; round < kRounds; ++round) {
        for (int p = 0; p < programs; ++p) {
            const Render r = renderAfterProgram(p, 12345u + unsigned(round));
            ASSERT_TRUE(r.loaded);
            ++renders;
            loudest = std::fmax(loudest, r.peak);
            char text[32];
            std::snprintf(text, sizeof text, " %d:%.3f", p, double(r.peak));
            peaks += text;
            EXPECT_TRUE(r.finite) << "program " << p << ", round " << round;
            EXPECT_EQ(r.above, 0) << "program " << p << ", round " << round << ": peak " << r.peak;
        }
    }
    std::printf("%d renders, loudest peak %.4f; program:peak in render order:%s\n", renders, double(loudest),
                peaks.c_str());
}
