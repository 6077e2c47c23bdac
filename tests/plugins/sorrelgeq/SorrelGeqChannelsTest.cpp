// Hosts that feed fewer channels than the equalizer's eight pins: whatever
// the host connects, the channels it feeds come out processed on the
// matching outputs and every other output is silent. One row per way hosts
// wire a stereo track to an eight-channel plug-in. A routed program: each
// channel group's gains reach only the host channels routed to it.
#include "SorrelGeqFixture.h"
#include "SorrelGeqRoutedState.h"

#include "platform/vst2/host/SpeakerArrangementBuffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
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

namespace {

/// Host outputs 1 and 2, one after the other, for a unit impulse scaled by
/// left on input 1 and by right on input 2 (the other inputs silent), 64-bit,
/// from a clean start.
std::vector<double> pairResponse(platform::vst2::host::Plugin& plugin, double left, double right, int taps)
{
    plugin.suspend();
    plugin.resume();
    const int pins = plugin.numInputs();
    std::vector<std::vector<double>> in(std::size_t(pins), std::vector<double>(std::size_t(taps), 0.0));
    std::vector<std::vector<double>> out(std::size_t(plugin.numOutputs()), std::vector<double>(std::size_t(taps), 0.0));
    in[0][0] = left;
    in[1][0] = right;
    std::vector<double*> ins, outs;
    for (auto& c : in)
        ins.push_back(c.data());
    for (auto& c : out)
        outs.push_back(c.data());
    EXPECT_TRUE(plugin.processDouble(ins.data(), outs.data(), taps));
    std::vector<double> both = out[0];
    both.insert(both.end(), out[1].begin(), out[1].end());
    return both;
}

/// The pair response to a left-only impulse once the designs have settled on
/// one that differs from `before` (see settledResponse).
std::vector<double> settledPairResponse(platform::vst2::host::Plugin& plugin, const std::vector<double>& before,
                                        int taps)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<double> last = pairResponse(plugin, 1.0, 0.0, taps);
    while (std::chrono::steady_clock::now() < deadline) {
        for (int i = 0; i < 8; ++i)
            run64(plugin, noise(4096, unsigned(i)));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<double> next = pairResponse(plugin, 1.0, 0.0, taps);
        if (next == last && next != before)
            return next;
        last = std::move(next);
    }
    ADD_FAILURE() << "the filter did not settle";
    return last;
}

/// Half the sum (mid) or half the difference (side) of the two outputs of
/// a pair response.
std::vector<double> midOf(const std::vector<double>& both, double sign)
{
    const std::size_t n = both.size() / 2;
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = 0.5 * (both[i] + sign * both[n + i]);
    return out;
}

double largestDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double worst = a.size() == b.size() ? 0.0 : 1e300;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::fmax(worst, std::fabs(a[i] - b[i]));
    return worst;
}

} // namespace

// A mid/side pair on host channels 1 and 2 (internal channels 1 and 2, the
// first in the first channel group, the second in the second): the first
// group's gains shape the mid (L + R) / 2, the second group's the side
// (L - R) / 2, and the outputs come back as left and right. A pair number
// of "---" takes the coders out of the graph: the output is bit for bit that
// of the same layout without a pair.
TEST(SorrelGeqChannels, AMidSidePairTakesTheMidAndSideGroupsGains)
{
    struct Row {
        const char* name;
        int param;
        float value;
        /// The impulse on inputs 1 and 2.
        double left, right;
        /// Which of the two outputs' mid and side the gain moves.
        bool midMoves, sideMoves;
    };
    const Row rows[] = {
        {"mono through the side group's band 8", 18 + 7, 0.8f, 1.0, 1.0, false, false},
        {"mono through the mid group's band 8", 1 + 7, 0.8f, 1.0, 1.0, true, false},
        {"left only through the side group's band 8", 18 + 7, 0.8f, 1.0, 0.0, false, true},
        {"left only through the mid group's band 3 lowered", 1 + 2, 0.2f, 1.0, 0.0, true, false},
        {"left only through the side group's output gain", 34, 0.3f, 1.0, 0.0, false, true},
    };
    const std::vector<double> routing = {1, 2, 0, 0, 0, 0, 0, 0};
    const std::vector<double> grouping = {0, 1, 1, 1, 2, 2, 3, 3};
    const std::vector<std::uint8_t> paired = routedProgramChunk(routing, grouping, {1, 1, 0, 0, 0, 0, 0, 0});
    const std::vector<std::uint8_t> unpaired = routedProgramChunk(routing, grouping, {0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_FALSE(paired.empty());
    ASSERT_FALSE(unpaired.empty());
    constexpr int kTaps = 2048;

    // The same layout without a pair, as the reference.
    std::vector<double> plainLeft, plainMono;
    {
        RecordingHost host;
        auto plugin = load(host);
        ASSERT_TRUE(plugin);
        ASSERT_TRUE(plugin->setChunk(unpaired, true));
        plugin->setup(48000.0f, 4096);
        plugin->resume();
        settledResponse(*plugin, {}, kTaps, 0);
        plainLeft = pairResponse(*plugin, 1.0, 0.0, kTaps);
        plainMono = pairResponse(*plugin, 1.0, 1.0, kTaps);
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RecordingHost host;
        auto plugin = load(host);
        ASSERT_TRUE(plugin);
        ASSERT_TRUE(plugin->setChunk(paired, true));
        plugin->setup(48000.0f, 4096);
        plugin->resume();
        settledResponse(*plugin, {}, kTaps, 0);
        const std::vector<double> beforeLeft = pairResponse(*plugin, 1.0, 0.0, kTaps);
        const std::vector<double> before = pairResponse(*plugin, r.left, r.right, kTaps);
        // At 0 dB the pair comes back as left and right.
        EXPECT_LT(largestDifference(beforeLeft, plainLeft), 1e-12);
        EXPECT_LT(largestDifference(pairResponse(*plugin, 1.0, 1.0, kTaps), plainMono), 1e-12);

        plugin->setParameter(r.param, r.value);
        settledPairResponse(*plugin, beforeLeft, kTaps);
        const std::vector<double> after = pairResponse(*plugin, r.left, r.right, kTaps);
        if (!r.midMoves && !r.sideMoves) {
            // A mono input has no side: the side group's gain leaves it bit for bit.
            EXPECT_EQ(after, before);
            continue;
        }
        for (const double sign : {1.0, -1.0}) {
            const bool moves = sign > 0 ? r.midMoves : r.sideMoves;
            SCOPED_TRACE(sign > 0 ? "mid" : "side");
            const double change = largestDifference(midOf(after, sign), midOf(before, sign));
            if (moves)
                EXPECT_GT(change, 1e-6);
            else
                EXPECT_LT(change, 1e-12);
        }
    }

    // Back to "---" in the same instance: the coders drop out and the output
    // is the unpaired layout's bit for bit.
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->setChunk(paired, true));
    plugin->setup(48000.0f, 4096);
    plugin->resume();
    settledResponse(*plugin, {}, kTaps, 0);
    ASSERT_TRUE(plugin->setChunk(unpaired, true));
    for (int i = 0; i < 8; ++i)
        run64(*plugin, noise(4096, unsigned(i)));
    EXPECT_EQ(pairResponse(*plugin, 1.0, 0.0, kTaps), plainLeft);
    // The second channel's filter carried the side before: in optimized builds
    // its rounding may differ in the last bits, never by more.
    EXPECT_LT(largestDifference(pairResponse(*plugin, 1.0, 1.0, kTaps), plainMono), 1e-12);
}

// Group solo, in the equalizer's own core: host channels 1 and 2 in the
// first channel group, 3 and 4 in the second. While a group is soloed the
// channels of the other group carry only the anti-denormal noise (at most
// 1e-11) and the soloed group's are as they were; two soloed groups both
// sound; solo off gives back the output of before, bit for bit.
TEST(SorrelGeqChannels, AGroupSoloSilencesTheOtherGroupsChannels)
{
    struct Row {
        const char* name;
        std::vector<double> solo;
        /// Host channels 1 to 4: silent while the phase holds.
        bool silent[4];
    };
    const Row rows[] = {
        {"no group soloed", {0, 0}, {false, false, false, false}},
        {"first group soloed", {1, 0}, {false, false, true, true}},
        {"second group soloed", {0, 1}, {true, true, false, false}},
        {"both groups soloed", {1, 1}, {false, false, false, false}},
        {"solo off again", {0, 0}, {false, false, false, false}},
    };
    std::vector<std::vector<double>> phases;
    for (const Row& r : rows)
        phases.push_back(r.solo);
    const auto outputs = soloedOutputs({1, 2, 3, 4, 0, 0, 0, 0}, {0, 0, 1, 1, 2, 2, 3, 3}, phases);
    ASSERT_EQ(outputs.size(), std::size(rows));
    const std::vector<std::vector<double>>& open = outputs.front();
    for (int c = 0; c < 4; ++c) {
        double loudest = 0.0;
        for (double v : open[std::size_t(c)])
            loudest = std::fmax(loudest, std::fabs(v));
        EXPECT_GT(loudest, 0.1) << "host channel " << c + 1 << " is silent without a solo";
    }
    for (std::size_t p = 0; p < std::size(rows); ++p) {
        const Row& r = rows[p];
        SCOPED_TRACE(r.name);
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE("host channel " + std::to_string(c + 1));
            const std::vector<double>& y = outputs[p][std::size_t(c)];
            if (r.silent[c]) {
                double loudest = 0.0;
                for (double v : y)
                    loudest = std::fmax(loudest, std::fabs(v));
                EXPECT_LE(loudest, 1e-11);
            } else {
                EXPECT_EQ(y, open[std::size_t(c)]);
            }
        }
    }
}
