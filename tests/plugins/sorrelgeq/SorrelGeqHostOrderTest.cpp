// The flat equalizer under the call orders of hosts' renders: whatever order
// the set-up, resume and block-size calls come in, whatever process level
// the host reports, whatever block sizes it hands over and whether it stores
// the unchanged settings again (as a program chunk) before or during the
// render, a tone comes out as it went in, delayed by the latency the host
// read after resume. Audacity 3.2's render is one row: set-up at 44.1 kHz
// and 8192 frames, resume and start at the user process level, the stored
// settings as a program chunk and the rate and block size again while
// resumed, then blocks of 4096 frames of which the second is as long as the
// latency.
#include "SorrelGeqFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace sorrelgeqtest;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 44100.0;

enum class Order {
    /// set-up, resume, blocks
    setUpThenResume,
    /// set-up and resume at 48 kHz and 8192 frames first (an editor's), then
    /// the render's rate and block size while still resumed
    rateChangedWhileResumed,
    /// the settings stored as a program chunk, then set-up and resume
    chunkThenSetUp,
    /// Audacity 3.2's order (see the file comment)
    audacity,
};

struct Case {
    const char* name;
    Order order;
    VstInt32 level;
    int block; ///< the host's block; the last one is what remains
    /// The second block is as long as the latency, as Audacity hands it over.
    bool latencyBlockSecond = false;
    /// Before this block the host stores the unchanged settings again
    /// (-1: never), a design change in the middle of the render.
    int chunkBeforeBlock = -1;
};

void storeSettings(Plugin& plugin, const std::vector<uint8_t>& chunk)
{
    plugin.dispatch(effBeginLoadProgram);
    plugin.dispatch(effBeginSetProgram);
    plugin.setChunk(chunk, true);
    plugin.dispatch(effEndSetProgram);
}

struct Result {
    double peakError = -1.0;
    long at = -1;
    long latency = 0;
};

/// Five seconds of a 1 kHz tone at 0.5 through a fresh instance, the tail
/// flushed with silence as long as the latency; the largest difference from
/// the input delayed by that latency.
Result renderTone(const Case& c)
{
    RecordingHost host;
    host.config().processLevel = c.level;
    host.config().sampleRate = kRate;
    auto plugin = load(host);
    if (!plugin)
        return {};
    const std::vector<uint8_t> settings = plugin->getChunk(true);
    switch (c.order) {
    case Order::setUpThenResume:
        plugin->setup(float(kRate), c.block);
        plugin->resume(true);
        break;
    case Order::rateChangedWhileResumed:
        plugin->setup(48000.0f, 8192);
        plugin->resume(true);
        plugin->setup(float(kRate), c.block);
        break;
    case Order::chunkThenSetUp:
        storeSettings(*plugin, settings);
        plugin->setup(float(kRate), c.block);
        plugin->resume(true);
        break;
    case Order::audacity:
        plugin->setup(float(kRate), 8192);
        plugin->resume(true);
        storeSettings(*plugin, settings);
        plugin->setup(float(kRate), c.block);
        break;
    }
    Result r;
    r.latency = plugin->effect()->initialDelay;
    const int chans = std::max(plugin->numInputs(), plugin->numOutputs());
    const long frames = long(5.0 * kRate);
    const long total = frames + r.latency;
    std::vector<float> tone(std::size_t(total), 0.0f);
    for (long i = 0; i < frames; ++i)
        tone[std::size_t(i)] = float(0.5 * std::sin(2.0 * kPi * 1000.0 * double(i) / kRate));
    const auto width = static_cast<std::size_t>(c.block);
    std::vector<std::vector<float>> in(static_cast<std::size_t>(chans), std::vector<float>(width));
    std::vector<std::vector<float>> out(static_cast<std::size_t>(chans), std::vector<float>(width));
    std::vector<float*> inPtr, outPtr;
    for (int ch = 0; ch < chans; ++ch) {
        inPtr.push_back(in[std::size_t(ch)].data());
        outPtr.push_back(out[std::size_t(ch)].data());
    }
    std::vector<float> got;
    got.reserve(std::size_t(total));
    for (long at = 0, index = 0; at < total; ++index) {
        if (index == c.chunkBeforeBlock)
            storeSettings(*plugin, settings);
        const long want = c.latencyBlockSecond && index == 1 && r.latency > 0 ? r.latency : c.block;
        const int n = int(std::min<long>(want, total - at));
        for (int ch = 0; ch < chans; ++ch)
            std::copy_n(tone.begin() + at, n, in[std::size_t(ch)].begin());
        plugin->process(inPtr.data(), outPtr.data(), n);
        got.insert(got.end(), out[0].begin(), out[0].begin() + n);
        at += n;
    }
    r.peakError = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double e = std::fabs(double(got[std::size_t(i + r.latency)]) - double(tone[std::size_t(i)]));
        if (e > r.peakError) {
            r.peakError = e;
            r.at = i;
        }
    }
    return r;
}

TEST(SorrelGeqHostOrder, AFlatRenderGivesTheToneBackUnderEveryHostOrder)
{
    const Case cases[] = {
        {"set-up, resume, real time, 512", Order::setUpThenResume, kVstProcessLevelRealtime, 512},
        {"set-up, resume, offline, 8192", Order::setUpThenResume, kVstProcessLevelOffline, 8192},
        {"set-up, resume, user level, 4096, latency block", Order::setUpThenResume, kVstProcessLevelUser, 4096, true},
        {"rate and block size while resumed, user level", Order::rateChangedWhileResumed, kVstProcessLevelUser, 4096},
        {"settings, set-up, resume, user level", Order::chunkThenSetUp, kVstProcessLevelUser, 4096},
        {"Audacity 3.2", Order::audacity, kVstProcessLevelUser, 4096, true},
        {"Audacity 3.2, offline", Order::audacity, kVstProcessLevelOffline, 4096, true},
        {"settings stored again after 1 s, real time", Order::setUpThenResume, kVstProcessLevelRealtime, 441, false,
         100},
        {"settings stored again after 1 s, user level", Order::setUpThenResume, kVstProcessLevelUser, 4096, false, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = renderTone(c);
        std::printf("[ %s ] latency %ld, peak error %.3g at %.1f ms\n", c.name, r.latency, r.peakError,
                    1000.0 * double(r.at) / kRate);
        ASSERT_GE(r.peakError, 0.0) << "the module did not load";
        EXPECT_LT(r.peakError, 1e-6) << "at frame " << r.at;
    }
}

} // namespace
