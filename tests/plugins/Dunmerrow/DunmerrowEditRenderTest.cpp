// Dunmerrow.so rendering after an edit of a host parameter: noise, the
// edit, two more seconds give the same samples bit for bit on two
// fresh instances, each made after another instance played something else
// and went (the memory they get holds that sound), whichever parameter moved.
#include "platform/vst2/host/HostCallback.h"
#include "platform/vst2/host/Plugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;

namespace {

constexpr int kBlock = 512;
constexpr int kBlocks = 188; ///< about two seconds at 48 kHz

class QuietHost : public platform::vst2::host::HostHandler {
public:
    VstIntPtr onHostCall(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) override
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }
};

struct Edit {
    const char* name;
    int param;
    float value;
    int block; ///< the edit comes before this block
};

/// Fills blocks of noise at amplitude a into in, from x on.
void noise(PlanarBuffer<float>& in, unsigned& x, float a)
{
    for (int i = 0; i < kBlock; ++i) {
        x = x * 1664525u + 1013904223u;
        for (int c = 0; c < in.channels(); ++c)
            in.channel(c)[std::size_t(i)] = a * (float(x >> 8) / float(1u << 24) - 0.5f);
    }
}

std::unique_ptr<Plugin> loadResumed(QuietHost& host)
{
    std::string error;
    std::unique_ptr<Plugin> plugin = Plugin::load(DUNMERROW_MODULE, host, error);
    if (!plugin) {
        ADD_FAILURE() << error;
        return plugin;
    }
    plugin->setup(48000.0f, kBlock);
    plugin->resume(true);
    return plugin;
}

/// An instance that plays two seconds of loud noise at other delays (space
/// and pre-delay at their value) and goes: the memory it leaves holds its sound.
void playAndClose(float value)
{
    QuietHost host;
    std::unique_ptr<Plugin> plugin = loadResumed(host);
    if (!plugin)
        return;
    plugin->setParameter(1, value);
    plugin->setParameter(2, value);
    PlanarBuffer<float> in(plugin->numInputs(), kBlock), out(plugin->numOutputs(), kBlock);
    unsigned x = 999u;
    for (int b = 0; b < kBlocks; ++b) {
        noise(in, x, 1.0f);
        plugin->process(in.data(), out.data(), kBlock);
    }
    plugin->suspend();
}

/// Both channels of every block after the edit, one after the other, on a
/// fresh instance.
std::vector<float> renderAround(const Edit& edit)
{
    std::vector<float> rendered;
    QuietHost host;
    std::unique_ptr<Plugin> plugin = loadResumed(host);
    if (!plugin)
        return rendered;
    PlanarBuffer<float> in(plugin->numInputs(), kBlock), out(plugin->numOutputs(), kBlock);
    unsigned x = 777u;
    for (int b = 0; b < edit.block + kBlocks; ++b) {
        if (b == edit.block)
            plugin->setParameter(edit.param, edit.value);
        noise(in, x, 0.25f);
        plugin->process(in.data(), out.data(), kBlock);
        if (b >= edit.block)
            for (int c = 0; c < out.channels(); ++c)
                rendered.insert(rendered.end(), out.channel(c).begin(), out.channel(c).end());
    }
    plugin->suspend();
    return rendered;
}

} // namespace

TEST(DunmerrowEditRender, TwoRendersAfterTheSameEditAreBitIdentical)
{
    // Space and pre-delay shorten and lengthen the delay lines (their rings
    // sized for the longest), time and width move the loops' gains and taps.
    // Early edits land while the rings are in their first round, later ones
    // after every ring block was written.
    const Edit edits[] = {{"Space down first", 2, 0.05f, 0},
                          {"Space up first", 2, 0.9f, 0},
                          {"Space down early", 2, 0.05f, 3},
                          {"Space up early", 2, 0.9f, 3},
                          {"PreDly up early", 1, 0.95f, 3},
                          {"PreDly down early", 1, 0.0f, 3},
                          {"Space down late", 2, 0.05f, 94},
                          {"PreDly up late", 1, 0.95f, 94},
                          {"Time", 3, 0.8f, 3},
                          {"Width", 4, 1.0f, 3},
                          {"DampHi", 6, 0.2f, 3}};
    for (const Edit& edit : edits) {
        playAndClose(0.7f);
        const std::vector<float> first = renderAround(edit);
        playAndClose(0.3f);
        const std::vector<float> second = renderAround(edit);
        ASSERT_FALSE(first.empty()) << edit.name;
        std::size_t differing = 0, firstAt = first.size();
        for (std::size_t i = 0; i < first.size() && i < second.size(); ++i)
            if (first[i] != second[i]) {
                ++differing;
                firstAt = firstAt < i ? firstAt : i;
            }
        EXPECT_EQ(first.size(), second.size()) << edit.name;
        EXPECT_EQ(differing, 0u) << edit.name << ": first difference at sample " << firstAt;
    }
}
