// sorrelgeq.so's editor opened and closed 1000 times in the test host under
// a private Xvfb, each round in a random host order drawn from a fixed seed:
// idle never, at 2 Hz or at 50 Hz; XTest input at random points of the
// window (moves, left and right clicks, wheel notches, short drags); chunks,
// programs and parameters set while it is open; and the round ended by
// effEditClose, by the host destroying its window first and then closing,
// or by effClose with the editor still open (the next round loads the
// module anew). Every open gives one mapped child at the reported size,
// every close leaves none, nothing crashes or hangs (each host call has a
// deadline through the test's time-out), the sanitizers see no fault or
// leak, and no "sorrelgeq-ui" thread is left after the last effClose.
#include "PrivateConfigFolder.h"
#include "XvfbFixture.h"

#include "EditorTestHost.h"
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <ProcessThreads.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using lmx::test::privateServer;

using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::HostConfig;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using platform::vst2::host::WindowGeometry;
using namespace std::chrono_literals;

// The private server's UI scale 0.95: the 640 x 378 window is 608 x 359.
constexpr int kWidth = 608, kHeight = 359;
constexpr int kRounds = 1000;

// The editor keeps its palette cache and window positions per user: in a
// folder of this program's own (before the module first computes its
// folders), never the user's.
[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("sorrelgeq-torture-config");

HostConfig quietHost()
{
    HostConfig config;
    config.recordCalls = false;
    return config;
}

enum class Ending { Close, ParentFirst, EffCloseOpen };

TEST(SorrelGeqEditorTorture, AThousandRoundsInRandomHostOrders)
{
    ASSERT_TRUE(privateServer());
    RecordingHost recorder(quietHost());
    std::string error;
    std::unique_ptr<Plugin> plugin = Plugin::load(SORRELGEQ_MODULE, recorder, error);
    ASSERT_TRUE(plugin) << error;
    std::unique_ptr<EditorHostWindow> host = EditorHostWindow::create(kWidth, kHeight, "sorrelgeq torture", error);
    ASSERT_TRUE(host) << error;
    const bool xtest = host->hasXTest();
    std::mt19937 random(20261219u);
    const auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
    const std::vector<std::uint8_t> chunk = plugin->getChunk(false);
    ASSERT_FALSE(chunk.empty());
    int endings[3] = {0, 0, 0};
    int inputs = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (!plugin) {
            plugin = Plugin::load(SORRELGEQ_MODULE, recorder, error);
            ASSERT_TRUE(plugin) << error;
        }
        if (!host) {
            host = EditorHostWindow::create(kWidth, kHeight, "sorrelgeq torture", error);
            ASSERT_TRUE(host) << error;
        }
        ASSERT_TRUE(plugin->openEditor(host->windowId()));
        const std::vector<unsigned long> children = host->children();
        ASSERT_EQ(children.size(), 1u);
        WindowGeometry g;
        ASSERT_TRUE(host->geometry(children[0], g));
        ASSERT_TRUE(g.mapped);
        ASSERT_EQ(g.width, kWidth);
        ASSERT_EQ(g.height, kHeight);
        const int idlePeriodMs = std::vector<int>{0, 500, 20}[std::size_t(pick(3))];
        const int actions = pick(5);
        for (int a = 0; a < actions; ++a) {
            switch (pick(8)) {
            case 0:
                plugin->setChunk(chunk, false);
                break;
            case 1:
                plugin->setProgram(pick(plugin->numPrograms()));
                break;
            case 2:
                plugin->setParameter(pick(plugin->numParams()), float(pick(101)) / 100.0f);
                break;
            case 3:
            case 4:
                if (xtest) {
                    host->moveTo(children[0], pick(kWidth), pick(kHeight));
                    host->click(pick(3) == 0 ? 3 : 1);
                    ++inputs;
                }
                break;
            case 5:
                if (xtest) {
                    host->moveTo(children[0], pick(kWidth), pick(kHeight));
                    host->wheel(pick(2) ? 1 : -1);
                    ++inputs;
                }
                break;
            case 6:
                if (xtest) {
                    const int x = pick(kWidth), y = pick(kHeight);
                    host->drag(children[0], x, y, x, std::min(kHeight - 1, std::max(0, y + pick(81) - 40)));
                    ++inputs;
                }
                break;
            default:
                break;
            }
            // The host's idle rate meanwhile, for a few tens of milliseconds.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(pick(40));
            do {
                host->pump();
                if (idlePeriodMs > 0) {
                    plugin->idleEditor();
                    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(idlePeriodMs, 20)));
                } else {
                    std::this_thread::sleep_for(5ms);
                }
            } while (std::chrono::steady_clock::now() < until);
        }
        // A popup a click opened holds the pointer: release every button.
        if (xtest)
            host->moveTo(host->windowId(), kWidth + 20, kHeight + 20);
        const Ending ending = Ending(pick(3));
        ++endings[int(ending)];
        switch (ending) {
        case Ending::Close:
            plugin->closeEditor();
            ASSERT_TRUE(host->children().empty());
            break;
        case Ending::ParentFirst:
            host.reset();
            plugin->closeEditor();
            break;
        case Ending::EffCloseOpen:
            plugin.reset();
            ASSERT_TRUE(host->children().empty());
            break;
        }
    }
    plugin.reset();
    host.reset();
    EXPECT_TRUE([] {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end) {
            if (lmx::test::threadsNamed("sorrelgeq-ui") == 0)
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }());
    std::printf("%d rounds: %d closed, %d after the host's window went, %d by effClose while open; %d XTest "
                "inputs\n",
                kRounds, endings[0], endings[1], endings[2], inputs);
    // Every ending came up many times.
    for (int e : endings)
        EXPECT_GT(e, kRounds / 5);
}

} // namespace
