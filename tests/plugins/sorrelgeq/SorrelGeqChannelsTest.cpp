// Hosts that feed fewer channels than the equalizer's eight pins: whatever
// the host connects, the channels it feeds come out processed on the
// matching outputs and every other output is silent. One row per way hosts
// wire a stereo track to an eight-channel plug-in. A routed program: each
// channel group's gains reach only the host channels routed to it.
#include "SorrelGeqFixture.h"
#include "SorrelGeqRoutedState.h"

#include "platform/vst2/host/SpeakerArrangementBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using platform::vst2::host::RecordingHost;
using platform::vst2::host::SpeakerArrangementBuffer;
using namespace sorrelgeqtest;

namespace {

constexpr int kPins = 8;
constexpr int kFed = 2;

struct Wiring {
    const char* name;
    /// effSetSpeakerArrangement with kFed inputs and kPins outputs first.
    bool announces;
    /// Pins above kFed: one shared silent buffer, or null pointers.
    bool nullInputs;
    /// The fed channels are processed in place (output pointer = input pointer).
    bool inPlace;
    /// Only kFed buffers behind all pins: pin i uses buffer min(i, kFed - 1).
    bool clamped;
    /// Unfed output pins share one scratch buffer (1), or share the one
    /// silent buffer of the unfed inputs (2); 0: a buffer of their own.
    int sharedOutputs = 0;
};

const Wiring kWirings[] = {
    // Ardour with strict I/O off: silence behind the unfed inputs, a buffer
    // of its own behind every output, the fed ones in place.
    {"shared silence, in place", false, false, true, false},
    {"shared silence, separate outputs", false, false, false, false},
    {"null unfed inputs", false, true, false, false},
    {"announced 2 in 8 out", true, false, true, false},
    {"announced 2 in 8 out, null unfed inputs", true, true, false, false},
    // An older host: two buffers for all pins, in place.
    {"two buffers behind eight pins", false, false, true, true},
    // A track that keeps two outputs: one scratch buffer behind the six
    // unfed output pins, or the silent input buffer itself.
    {"shared silence, one scratch output", false, false, true, false, 1},
    {"one buffer behind every unfed pin", false, false, true, false, 2},
};

/// Loads a fresh instance, wires it as w says at the given process level,
/// runs 16 blocks and checks what came out on every pin.
void runWiring(const Wiring& w, VstInt32 level)
{
    const double rate = 48000.0;
    const int block = 512;
    const int frames = 16 * block;
    RecordingHost host;
    host.config().sampleRate = rate;
    host.config().processLevel = level;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    ASSERT_EQ(plugin->numInputs(), kPins);
    ASSERT_EQ(plugin->numOutputs(), kPins);
    if (w.announces) {
        SpeakerArrangementBuffer in(kFed), out(kPins);
        plugin->dispatch(effSetSpeakerArrangement, 0, in.asValue(), out.get());
    }
    plugin->setup(float(rate), block);
    plugin->resume();
    settledResponse(*plugin);
    plugin->suspend();
    plugin->resume();
    const int latency = plugin->effect()->initialDelay;
    ASSERT_GT(latency, 0);

    // Distinct signals on the fed channels; every other buffer starts as
    // garbage so that an output left unwritten shows.
    std::vector<std::vector<float>> source(kFed);
    for (int c = 0; c < kFed; ++c) {
        const std::vector<double> n = noise(std::size_t(frames), unsigned(11 + c));
        source[std::size_t(c)].assign(n.begin(), n.end());
    }
    std::vector<std::vector<float>> buffers(kPins, std::vector<float>(std::size_t(frames), 0.75f));
    std::vector<float> silence(std::size_t(frames), 0.0f);
    for (int c = 0; c < kFed; ++c)
        buffers[std::size_t(c)] = source[std::size_t(c)];
    std::vector<std::vector<float>> outputs(kPins, std::vector<float>(std::size_t(frames), 0.75f));
    std::vector<float> scratch(std::size_t(frames), 0.75f);

    for (int at = 0; at < frames; at += block) {
        float* ins[kPins];
        float* outs[kPins];
        for (int c = 0; c < kPins; ++c) {
            const int b = w.clamped ? (c < kFed ? c : kFed - 1) : c;
            float* fed = buffers[std::size_t(b)].data() + at;
            if (c < kFed || w.clamped)
                ins[c] = fed;
            else
                ins[c] = w.nullInputs ? nullptr : silence.data() + at;
            outs[c] = w.inPlace && (c < kFed || w.clamped) ? fed : outputs[std::size_t(c)].data() + at;
            if (c >= kFed && w.sharedOutputs != 0)
                outs[c] = (w.sharedOutputs == 1 ? scratch.data() : silence.data()) + at;
        }
        plugin->process(ins, outs, block);
    }

    // What came out where: in-place pins read back their buffers.
    auto result = [&](int c) -> const std::vector<float>& {
        const int b = w.clamped ? (c < kFed ? c : kFed - 1) : c;
        if (c >= kFed && w.sharedOutputs != 0)
            return w.sharedOutputs == 1 ? scratch : silence;
        return w.inPlace && (c < kFed || w.clamped) ? buffers[std::size_t(b)] : outputs[std::size_t(c)];
    };
    for (int c = 0; c < kFed; ++c) {
        SCOPED_TRACE("fed output " + std::to_string(c + 1));
        const std::vector<float>& y = result(c);
        double worst = 0.0;
        for (int i = latency; i < frames; ++i)
            worst = std::fmax(worst, std::fabs(double(y[std::size_t(i)]) -
                                               double(source[std::size_t(c)][std::size_t(i - latency)])));
        EXPECT_LT(worst, 1e-6);
    }
    if (w.clamped)
        return;  // the other pins share the fed buffers
    for (int c = kFed; c < kPins; ++c) {
        SCOPED_TRACE("unfed output " + std::to_string(c + 1));
        const std::vector<float>& y = result(c);
        double loudest = 0.0;
        for (float v : y)
            loudest = std::fmax(loudest, std::fabs(double(v)));
        EXPECT_EQ(loudest, 0.0);
    }
}

} // namespace

TEST(SorrelGeqChannels, FedChannelsComeOutOnTheirOutputsAndTheOthersAreSilent)
{
    for (const Wiring& w : kWirings) {
        for (VstInt32 level : {kVstProcessLevelRealtime, kVstProcessLevelOffline}) {
            SCOPED_TRACE(std::string(w.name) + (level == kVstProcessLevelOffline ? ", offline" : ", real time"));
            runWiring(w, level);
        }
    }
}

// A stored program, written by the equalizer's own core, that routes host
// channels 1 and 2 through the first channel group and 3 and 4 through the
// second (the other host channels carry none): a gain of one group changes
// the impulse response of that group's channels and leaves the other
// group's bit for bit as it was. Before the process graph stacked the
// equalizer per group, every channel took the first group's gains.
TEST(SorrelGeqChannels, AGroupsGainsMoveOnlyTheChannelsRoutedToIt)
{
    struct Row {
        const char* name;
        /// Host parameter 1 + 17 g + band for a band of group g, 17 + 17 g
        /// its output gain.
        int param;
        float value;
        /// The host channels of the group edited (the other two keep theirs).
        int moved[2];
        int kept[2];
    };
    const Row rows[] = {
        {"first group's band 8", 1 + 7, 0.8f, {0, 1}, {2, 3}},
        {"second group's band 8", 18 + 7, 0.8f, {2, 3}, {0, 1}},
        {"first group's band 3 lowered", 1 + 2, 0.2f, {0, 1}, {2, 3}},
        {"first group's output gain", 17, 0.3f, {0, 1}, {2, 3}},
        {"second group's output gain", 34, 0.3f, {2, 3}, {0, 1}},
    };
    const std::vector<std::uint8_t> routed = routedProgramChunk({1, 2, 3, 4, 0, 0, 0, 0}, {0, 0, 1, 1, 2, 2, 3, 3});
    ASSERT_FALSE(routed.empty());
    constexpr int kTaps = 2048;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RecordingHost host;
        auto plugin = load(host);
        ASSERT_TRUE(plugin);
        ASSERT_TRUE(plugin->setChunk(routed, true));
        plugin->setup(48000.0f, 4096);
        plugin->resume();
        std::vector<std::vector<double>> before(4);
        for (int ch = 0; ch < 4; ++ch)
            before[std::size_t(ch)] = settledResponse(*plugin, {}, kTaps, ch);
        // At 0 dB both groups process their channels alike.
        EXPECT_EQ(before[2], before[0]);
        plugin->setParameter(r.param, r.value);
        // The first moved channel settles on the new response (a response
        // equal to the one before does not count); then every channel is
        // measured from a clean start.
        settledResponse(*plugin, before[std::size_t(r.moved[0])], kTaps, r.moved[0]);
        for (int ch : r.moved) {
            SCOPED_TRACE("moved host channel " + std::to_string(ch + 1));
            EXPECT_NE(impulseResponse(*plugin, kTaps, ch), before[std::size_t(ch)]);
        }
        for (int ch : r.kept) {
            SCOPED_TRACE("kept host channel " + std::to_string(ch + 1));
            EXPECT_EQ(impulseResponse(*plugin, kTaps, ch), before[std::size_t(ch)]);
        }
        // Both channels of the edited group take the same response.
        EXPECT_EQ(impulseResponse(*plugin, kTaps, r.moved[1]), impulseResponse(*plugin, kTaps, r.moved[0]));
    }
}
