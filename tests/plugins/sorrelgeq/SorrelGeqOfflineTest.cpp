// Offline renders after an edit: when the host reports offline processing
// (process level 4, seen at resume, effStartProcess, effSetProcessPrecision
// and every block), the block that takes a change already fades the new
// design in, so two renders with the change at the same sample are the same
// to the bit however fast the machine runs them. In real time the design
// still comes from the build thread, never within the block of the change.
#include "SorrelGeqFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace sorrelgeqtest;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 48;
constexpr int kChangeBlock = 16;
constexpr int kChangeAt = kChangeBlock * kBlock;

struct Change {
    const char* name;
    std::function<void(Plugin&)> apply;
};

const Change kChanges[] = {
    {"band gain", [](Plugin& p) {
         p.setParameter(1 + 8, 1.0f);   // "1EQ8" +12 dB
         p.setParameter(18 + 8, 1.0f);  // "2EQ8" +12 dB
     }},
    {"band gains in one edit", [](Plugin& p) {
         for (int b = 0; b < 16; ++b)
             p.setParameter(1 + b, float(0.5 + 0.4 * std::sin(0.7 * b)));
     }},
    {"program", [](Plugin& p) { p.setProgram(1); }},  // "Brighter and Bassy"
};

/// How the host announces its process level: at resume only, or by
/// switching to it after resume and telling the plug-in through
/// effStartProcess or effSetProcessPrecision before the first block.
enum class Announce { atResume, startProcess, processPrecision };

struct Render {
    VstInt32 level = kVstProcessLevelOffline;
    Announce announce = Announce::atResume;
    const Change* change = nullptr;
    int changeBlock = kChangeBlock;
    /// Pause after each of the 8 blocks from the change on, as a slow
    /// renderer would, giving a build thread all the time it needs.
    int pauseMs = 0;
    /// From this block on the host reports `level` (before it: real time);
    /// 0 reports it from the start.
    int levelFrom = 0;
    /// The change comes from another thread, as a host's user interface
    /// makes it (else from the processing thread, as automation does).
    bool changeOffThread = false;
};

/// Every output channel of a fresh instance over kBlocks blocks of noise,
/// one after the other.
std::vector<float> render(const Render& r)
{
    RecordingHost host;
    host.config().sampleRate = kRate;
    host.config().processLevel =
        r.announce == Announce::atResume && r.levelFrom == 0 ? r.level : kVstProcessLevelRealtime;
    auto plugin = load(host);
    if (!plugin)
        return {};
    plugin->setup(float(kRate), kBlock);
    plugin->resume(false);
    if (r.announce != Announce::atResume && r.levelFrom == 0) {
        host.config().processLevel = r.level;
        if (r.announce == Announce::startProcess)
            plugin->dispatch(effStartProcess);
        else
            plugin->setProcessPrecision(kVstProcessPrecision32);
    }
    const int pins = plugin->numInputs();
    const std::vector<double> x = noise(std::size_t(kBlocks * kBlock), 5);
    std::vector<float> out;
    PlanarBuffer<float> in(pins, kBlock), y(plugin->numOutputs(), kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (r.levelFrom > 0 && b == r.levelFrom)
            host.config().processLevel = r.level;
        if (r.change && b == r.changeBlock) {
            if (r.changeOffThread)
                std::thread([&] { r.change->apply(*plugin); }).join();
            else
                r.change->apply(*plugin);
        }
        for (int c = 0; c < pins; ++c)
            for (int i = 0; i < kBlock; ++i)
                in.channel(c)[std::size_t(i)] = float(x[std::size_t(b * kBlock + i)] * (c % 2 ? -0.7 : 1.0));
        plugin->process(in.data(), y.data(), kBlock);
        for (int c = 0; c < y.channels(); ++c)
            out.insert(out.end(), y.channel(c).begin(), y.channel(c).end());
        if (r.pauseMs > 0 && b >= r.changeBlock && b < r.changeBlock + 8)
            std::this_thread::sleep_for(std::chrono::milliseconds(r.pauseMs));
    }
    return out;
}

/// Sample n of output channel c in a render's layout (block after block).
float at(const std::vector<float>& v, int channels, int c, int n)
{
    return v[std::size_t((n / kBlock) * channels * kBlock + c * kBlock + n % kBlock)];
}

double largestDifference(const std::vector<float>& a, const std::vector<float>& b, int channels, int from, int to)
{
    double worst = 0.0;
    for (int c = 0; c < channels; ++c)
        for (int n = from; n < to; ++n)
            worst = std::fmax(worst, std::fabs(double(at(a, channels, c, n)) - double(at(b, channels, c, n))));
    return worst;
}

/// FNV-1a over a render's bytes, for the log of what was compared.
std::uint64_t fingerprint(const std::vector<float>& v)
{
    std::uint64_t h = 1469598103934665603ull;
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    for (std::size_t i = 0; i < v.size() * sizeof(float); ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

} // namespace

TEST(SorrelGeqOffline, RendersWithAChangeAtTheSameSampleAreBitIdentical)
{
    const Announce announces[] = {Announce::atResume, Announce::startProcess, Announce::processPrecision};
    const char* announceNames[] = {"at resume", "effStartProcess", "effSetProcessPrecision"};
    const int channels = 8;
    Render plain;
    const std::vector<float> unchanged = render(plain);
    ASSERT_EQ(unchanged.size(), std::size_t(channels * kBlocks * kBlock));
    for (const Change& change : kChanges) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(std::string(change.name) + ", offline " + announceNames[k]);
            Render fast;
            fast.announce = announces[k];
            fast.change = &change;
            Render slow = fast;
            slow.pauseMs = 25;
            const std::vector<float> a = render(fast);
            const std::vector<float> b = render(slow);
            ASSERT_EQ(a.size(), unchanged.size());
            ASSERT_EQ(b.size(), unchanged.size());
            // The same to the bit, however long each block took.
            EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0)
                << "largest difference " << largestDifference(a, b, channels, 0, kBlocks * kBlock);
            std::printf("%-24s %-24s fast %016llx  paused %016llx  largest difference %g\n", change.name,
                        announceNames[k], (unsigned long long)fingerprint(a), (unsigned long long)fingerprint(b),
                        largestDifference(a, b, channels, 0, kBlocks * kBlock));
            // Up to the change the output is that of the unchanged equalizer;
            // the block of the change already moves towards the new design.
            EXPECT_EQ(largestDifference(a, unchanged, channels, 0, kChangeAt), 0.0);
            EXPECT_GT(largestDifference(a, unchanged, channels, kChangeAt, kChangeAt + kBlock), 1e-6);

            // Once the fade (25 ms) and the new filter's span have passed,
            // the render is that of the new design from the start.
            Render early = fast;
            early.changeBlock = 0;
            const std::vector<float> settled = render(early);
            const int from = kChangeAt + 1200 + 575 + 415 + kBlock;
            EXPECT_LT(largestDifference(a, settled, channels, from, kBlocks * kBlock), 1e-6);
            EXPECT_GT(largestDifference(settled, unchanged, channels, from, kBlocks * kBlock), 1e-3);
        }
    }
}

TEST(SorrelGeqOffline, InRealTimeTheDesignComesFromTheBuildThread)
{
    const int channels = 8;
    Render plain;
    plain.level = kVstProcessLevelRealtime;
    const std::vector<float> unchanged = render(plain);
    Render edited = plain;
    edited.change = &kChanges[0];
    // Generous: the build thread needs well under a millisecond on a quiet machine.
    edited.pauseMs = 250;
    const std::vector<float> a = render(edited);
    ASSERT_EQ(a.size(), unchanged.size());
    // The block of the change posts the design and plays the old filter on;
    // the new one fades in from a later block.
    EXPECT_EQ(largestDifference(a, unchanged, channels, 0, kChangeAt + kBlock), 0.0);
    EXPECT_GT(largestDifference(a, unchanged, channels, kChangeAt + kBlock, kBlocks * kBlock), 1e-3);
}

TEST(SorrelGeqOffline, AnEditJustBeforeTheRenderIsDesignedAgainWhenItBegins)
{
    // The edit comes in real time from the host's user interface and posts
    // its design to the build thread; the render begins with the next block.
    // Whether the thread got to it by then must not matter. (Automation on
    // the processing thread in real time is handed over lock-free and may
    // reach the model a block later, so a render that begins in the very
    // next block may see it one block later too.)
    const int channels = 8;
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        Render fast;
        fast.change = &change;
        fast.changeBlock = kChangeBlock - 1;
        fast.levelFrom = kChangeBlock;
        fast.changeOffThread = true;
        Render slow = fast;
        slow.pauseMs = 25;
        const std::vector<float> a = render(fast);
        const std::vector<float> b = render(slow);
        ASSERT_EQ(a.size(), std::size_t(channels * kBlocks * kBlock));
        ASSERT_EQ(b.size(), a.size());
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0)
            << "largest difference " << largestDifference(a, b, channels, 0, kBlocks * kBlock);
        // Up to the edit the unchanged equalizer; the edit is not lost: once
        // the render's first fade is over it is the edited design's output.
        Render plain;
        plain.levelFrom = kChangeBlock;
        const std::vector<float> unchanged = render(plain);
        EXPECT_EQ(largestDifference(a, unchanged, channels, 0, (kChangeBlock - 1) * kBlock), 0.0);
        Render early;
        early.change = &change;
        early.changeBlock = 0;
        const std::vector<float> settled = render(early);
        const int from = kChangeAt + 1200 + 575 + 415 + kBlock;
        EXPECT_LT(largestDifference(a, settled, channels, from, kBlocks * kBlock), 1e-6);
    }
}
