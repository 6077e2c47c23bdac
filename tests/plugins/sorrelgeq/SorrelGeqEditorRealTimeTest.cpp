// sorrelgeq.so with its editor open in the test host under a private Xvfb
// while the host's audio thread processes blocks at their real pace: an
// XTest drag moves a band's knob at 40 steps a second, the editor automates
// the band through the host, and the audio thread, under the counting
// probe, makes no heap call and takes no blocking lock in any block (it
// never waits on the editor's side). The output follows the drag: a sine at
// the band's frequency comes out louder once the band is raised.
#include "PrivateConfigFolder.h"
#include "RealTimeProbe.h"
#include "XvfbFixture.h"

#include "EditorTestHost.h"
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/HostCallback.h>
#include <platform/vst2/host/Plugin.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using lmx::test::privateServer;

using lmx::test::RealTimeCounts;
using lmx::test::RealTimeProbe;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using namespace std::chrono_literals;

// The editor keeps its palette cache and window positions per user: in a
// folder of this program's own (before the module first computes its
// folders), never the user's.
[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("sorrelgeq-realtime-config");

/// A host that keeps nothing (a recording host locks and allocates on the
/// calling thread): it counts the editor's automation of one parameter.
class CountingHost : public platform::vst2::host::HostHandler {
public:
    explicit CountingHost(int watched) : mWatched(watched) {}
    VstIntPtr onHostCall(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float) override
    {
        if (opcode == audioMasterAutomate && index == mWatched)
            automates.fetch_add(1, std::memory_order_relaxed);
        else if (opcode == audioMasterBeginEdit && index == mWatched)
            begins.fetch_add(1, std::memory_order_relaxed);
        else if (opcode == audioMasterEndEdit && index == mWatched)
            ends.fetch_add(1, std::memory_order_relaxed);
        return opcode == audioMasterVersion ? 2400 : 0;
    }
    std::atomic<int> automates{0}, begins{0}, ends{0};

private:
    int mWatched;
};

// The editor at the private server's UI scale 0.95 (608 × 359 pixels).
constexpr int kWidth = 608, kHeight = 359;
constexpr int kSurfaceTop = 40, kSurfaceBottom = 350;
constexpr std::uint32_t kKnob = 0xE8A83A;
// Band 5 of sixteen (200 Hz), its knob's column.
constexpr int kBand = 5;
constexpr double kBandHz = 200.0;
constexpr int kBandX = int(45 + (506 - 45) * kBand / 15.0 + 0.5);
constexpr int kFrames = 256;
constexpr double kRate = 48000.0;

bool near(std::uint32_t pixel, std::uint32_t want, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xff) - int((want >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

/// The knob's centre row in the band's column; -1 when not drawn yet.
int knobRow(const Capture& c)
{
    if (c.width != kWidth || c.height != kHeight)
        return -1;
    long sum = 0;
    int count = 0;
    for (int y = kSurfaceTop; y < kSurfaceBottom; ++y)
        for (int x = kBandX - 3; x <= kBandX + 3; ++x)
            if (near(c.at(x, y), kKnob, 24)) {
                sum += y;
                ++count;
            }
    return count > 4 ? int(sum / count) : -1;
}

TEST(SorrelGeqEditorRealTime, ABandDraggedInTheOpenEditorNeverReachesTheAudioThreadAsAllocationOrWait)
{
    ASSERT_TRUE(privateServer());
    CountingHost counting(1 + kBand);
    std::string error;
    std::unique_ptr<Plugin> plugin = Plugin::load(SORRELGEQ_MODULE, counting, error);
    ASSERT_TRUE(plugin) << error;
    plugin->setup(float(kRate), kFrames);
    plugin->resume(true);
    auto host = EditorHostWindow::create(kWidth, kHeight, "sorrelgeq real time", error);
    ASSERT_TRUE(host) << error;
    if (!host->hasXTest())
        GTEST_SKIP() << "no XTest on the private server";
    ASSERT_TRUE(plugin->openEditor(host->windowId()));
    // The knob once the editor has its values.
    int row = -1;
    const auto painted = std::chrono::steady_clock::now() + 10s;
    while (row < 0 && std::chrono::steady_clock::now() < painted) {
        std::this_thread::sleep_for(50ms);
        const auto kids = host->children();
        Capture c;
        if (kids.size() == 1 && host->capture(kids[0], c))
            row = knobRow(c);
    }
    ASSERT_GE(row, 0) << "the band's knob was not drawn";
    const float before = plugin->getParameter(1 + kBand);

    // The audio thread: blocks at their real pace, each under the probe,
    // the first channel's level kept per block (preallocated).
    std::atomic<bool> running{true};
    RealTimeCounts blocks;
    std::vector<double> levels(20000, 0.0);
    std::atomic<int> blockCount{0};
    std::thread audio([&] {
        PlanarBuffer<float> in(plugin->numInputs(), kFrames), out(plugin->numOutputs(), kFrames);
        long phase = 0;
        const auto fill = [&] {
            for (int i = 0; i < kFrames; ++i, ++phase)
                for (int ch = 0; ch < in.channels(); ++ch)
                    in.channel(ch)[std::size_t(i)] =
                        0.25f * float(std::sin(2.0 * M_PI * kBandHz * double(phase) / kRate));
        };
        for (int b = 0; b < 8; ++b) {
            fill();
            plugin->process(in.data(), out.data(), kFrames);
        }
        RealTimeProbe probe;
        auto next = std::chrono::steady_clock::now();
        int b = 0;
        while (running.load(std::memory_order_acquire) && b < int(levels.size())) {
            fill();
            probe.start();
            plugin->process(in.data(), out.data(), kFrames);
            const RealTimeCounts c = probe.stop();
            blocks.allocations += c.allocations;
            blocks.frees += c.frees;
            blocks.locks += c.locks;
            blocks.tryLocks += c.tryLocks;
            double sum = 0.0;
            for (int i = 0; i < kFrames; ++i)
                sum += double(out.channel(0)[std::size_t(i)]) * double(out.channel(0)[std::size_t(i)]);
            levels[std::size_t(b)] = std::sqrt(sum / kFrames);
            blockCount.store(++b, std::memory_order_release);
            next += std::chrono::microseconds(int(1e6 * kFrames / kRate));
            std::this_thread::sleep_until(next);
        }
    });
    // Half a second of blocks before the drag, then the knob up by 80 rows
    // at 40 steps a second, and half a second after it.
    std::this_thread::sleep_for(500ms);
    const int beforeDrag = blockCount.load(std::memory_order_acquire);
    const unsigned long child = host->children().empty() ? 0 : host->children()[0];
    ASSERT_NE(child, 0u);
    ASSERT_TRUE(host->moveTo(child, kBandX, row));
    host->press(1);
    for (int step = 1; step <= 80; ++step) {
        std::this_thread::sleep_for(25ms);
        host->moveTo(child, kBandX, row - step);
    }
    host->release(1);
    const auto settled = std::chrono::steady_clock::now() + 5s;
    while (counting.ends.load() == 0 && std::chrono::steady_clock::now() < settled)
        std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(500ms);
    running.store(false, std::memory_order_release);
    audio.join();
    const int total = blockCount.load();
    std::printf("%d blocks with the editor open and a band dragged: %ld allocations, %ld frees, %ld locks, "
                "%ld try-locks; %d automates\n",
                total, blocks.allocations, blocks.frees, blocks.locks, blocks.tryLocks, counting.automates.load());
    EXPECT_EQ(blocks.allocations, 0);
    EXPECT_EQ(blocks.frees, 0);
    EXPECT_EQ(blocks.locks, 0);

    // The drag reached the host and the audio: one edit of the band with
    // automation inside it, the band raised, the sine louder at the end.
    EXPECT_EQ(counting.begins.load(), 1);
    EXPECT_EQ(counting.ends.load(), 1);
    EXPECT_GE(counting.automates.load(), 10);
    const float after = plugin->getParameter(1 + kBand);
    EXPECT_GT(after, before + 0.1f);
    ASSERT_GT(beforeDrag, 20);
    ASSERT_GT(total, beforeDrag + 40);
    const double levelBefore = levels[std::size_t(beforeDrag - 1)];
    const double levelAfter = levels[std::size_t(total - 1)];
    EXPECT_GT(levelBefore, 0.1);
    // Raised from 0 dB by more than a tenth of the normalised range: at
    // least 2 dB louder.
    EXPECT_GT(levelAfter, levelBefore * std::pow(10.0, 2.0 / 20.0)) << levelBefore << " -> " << levelAfter;
    plugin->closeEditor();
    plugin->suspend();
}

} // namespace
