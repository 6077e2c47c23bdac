// A steady route between two PulseAudio devices under load: a tone plays
// into one null sink, the engine routes that sink's monitor to a second one,
// and beside it two plain clients (parec | pacat) copy the same monitor to a
// third. Both copies are recorded while every core is kept busy (stress-ng);
// the route may insert no more silences than the plain clients do. The run
// length comes from LMX_ROUTE_SECONDS (the normal suite runs a short form,
// the slow label the long one).
#include "AudioDevices.h"
#include "DeviceListing.h"
#include "EngineTestSupport.h"

#include "Process.h"
#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "Wait.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace lanternmix;
using namespace std::chrono_literals;

namespace {

using lmx::mixertest::sizeOf;

constexpr int kRate = 48000;
lmx::peer::PulseNullSinkFixture* gPulse = nullptr;

::testing::Environment* const gServer = ::testing::AddGlobalTestEnvironment(
    new lmx::mixertest::PulseServer(gPulse, {{"lm_src", kRate, 2}, {"lm_out", kRate, 2}, {"lm_ref", kRate, 2}}));

struct Gaps {
    int count = 0;
    double longestMs = 0;
    double seconds = 0;  ///< of steady tone looked at
    std::string where;   ///< "at s: ms" of the first ten
};

/// Silences inside the steady part of a recorded tone: runs of at least
/// 0.5 ms in which both channels stay below 1e-3 (the tone, 0.5 at 440 Hz,
/// passes that band within one frame at each zero crossing). The steady part
/// begins 3 s after the first sound (past the route's fade-in and the plain
/// clients' start-up) and ends 0.2 s before the recording does.
Gaps CountGaps(const std::vector<float>& got) {
    Gaps g;
    const std::size_t frames = got.size() / 2;
    std::size_t start = 0;
    while (start < frames && std::fabs(got[2 * start]) < 0.01f) ++start;
    start += kRate * 3;
    const std::size_t end = frames > std::size_t(kRate) / 5 ? frames - kRate / 5 : 0;
    if (start >= end) return g;
    g.seconds = double(end - start) / kRate;
    const std::size_t minRun = kRate / 2000;
    std::size_t run = 0;
    for (std::size_t f = start; f < end; ++f) {
        if (std::fabs(got[2 * f]) < 1e-3f && std::fabs(got[2 * f + 1]) < 1e-3f) {
            ++run;
            continue;
        }
        if (run >= minRun) {
            ++g.count;
            const double ms = 1000.0 * double(run) / kRate;
            g.longestMs = std::max(g.longestMs, ms);
            if (g.count <= 10) {
                char text[48];
                std::snprintf(text, sizeof text, " %.2f s: %.1f ms;", double(f - run - start) / kRate, ms);
                g.where += text;
            }
        }
        run = 0;
    }
    return g;
}

std::string Format(const char* name, const Gaps& g) {
    char longest[32];
    std::snprintf(longest, sizeof longest, "%.1f", g.longestMs);
    return std::string(name) + ": " + std::to_string(g.count) + " gaps in " + std::to_string(int(g.seconds)) +
           " s, longest " + longest + " ms" + (g.where.empty() ? "" : " (" + g.where + ")");
}

struct Case {
    const char* name;
    bool event;  ///< the engine's WASAPI event mode
};

class EnginePulseRouteGapsTest : public ::testing::TestWithParam<Case> {};

/// One run: the tone routed by the engine and copied by the plain clients,
/// side by side under load for the given seconds; their gaps.
void MeasureOnce(const Case& c, int seconds, Gaps& o, Gaps& p) {
    lmx::test::TempFolder dir;
    const std::string tone = dir.file("tone.raw");
    ASSERT_TRUE(lmx::peer::writeRawFloat(tone, lmx::peer::sine(kRate, 2, std::size_t(kRate) * (seconds + 12), 440.0, 0.5)));
    const std::string ours = dir.file("ours.raw"), plain = dir.file("plain.raw");

    lmx::peer::Process player, oursRec, plainRec, copy, load;
    ASSERT_TRUE(gPulse->record(oursRec, "lm_out.monitor", ours, kRate, 2));
    ASSERT_TRUE(gPulse->record(plainRec, "lm_ref.monitor", plain, kRate, 2));
    ASSERT_TRUE(lmx::peer::waitUntil([&] { return sizeOf(ours) > 9600 && sizeOf(plain) > 9600; }, 10s));
    // The tone's own player keeps a deep buffer: a source that starves under the
    // load would put its silences into both copies alike.
    ASSERT_TRUE(player.start({"pacat", "--playback", "-d", "lm_src", "--raw", "--format=float32le",
                              "--rate=" + std::to_string(kRate), "--channels=2", "--latency-msec=1000", tone},
                             gPulse->clientEnv()));
    // The reference: the same monitor copied by two plain clients through a pipe.
    const std::string fmt = " --raw --format=float32le --rate=" + std::to_string(kRate) + " --channels=2";
    ASSERT_TRUE(copy.start({"sh", "-c", "exec parec -d lm_src.monitor" + fmt + " | exec pacat --playback -d lm_ref" + fmt},
                           gPulse->clientEnv()));
    // Every core busy for the whole run (and a little beyond, in case the test stalls).
    ASSERT_TRUE(load.start({"stress-ng", "--cpu", "0", "--timeout", std::to_string(seconds + 30) + "s", "--quiet"}))
        << "stress-ng is needed (scripts/packages/peers.txt)";
    std::this_thread::sleep_for(1500ms);

    WASAPIEvent = c.event;
    TAudioDeviceList list;
    list.ListInputDevicesWASAPI();
    list.ListOutputDevicesWASAPI();
    TInputAudioDeviceStream* in = list.FindInputDeviceStream("Input: WASAPI lm_src.monitor");
    TOutputAudioDeviceStream* out = list.FindOutputDeviceStream("Output: WASAPI lm_out");
    ASSERT_TRUE(in && out);
    in->Enable();
    out->Enable();
    ASSERT_TRUE(in->GetEnabled() && out->GetEnabled());
    out->AddInputDeviceStream(in);
    ASSERT_EQ(in->OutputChannels.size(), 1u);

    std::this_thread::sleep_for(std::chrono::seconds(seconds + 3));
    // The recorders stop first: both recordings end while the tone still flows.
    oursRec.requestStop();
    plainRec.requestStop();
    oursRec.stop();
    plainRec.stop();
    in->Disable(out, false);
    out->Disable();
    WASAPIEvent = false;
    load.stop();
    copy.stop();
    player.stop();

    o = CountGaps(lmx::peer::readRawFloat(ours));
    p = CountGaps(lmx::peer::readRawFloat(plain));
}

TEST_P(EnginePulseRouteGapsTest, SteadyRouteUnderLoad_NoMoreSilencesThanPlainClients) {
    const Case& c = GetParam();
    const int seconds = lmx::mixertest::runSeconds("LMX_ROUTE_SECONDS", 15);
    Gaps o, p;
    // The route and the plain clients share one loaded machine, whose
    // scheduler can stall either of them once in a run; a second run from
    // nothing tells such a stall from a route that loses blocks, which
    // loses them again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(MeasureOnce(c, seconds, o, p));
        std::printf("[ %s, run %d ] %s; %s\n", c.name, attempt, Format("route", o).c_str(), Format("parec | pacat", p).c_str());
        // Both recordings hold the steady tone for most of the run.
        ASSERT_GT(o.seconds, seconds * 0.6) << "the route's output was not recorded";
        ASSERT_GT(p.seconds, seconds * 0.6) << "the plain clients' copy was not recorded";
        if (o.count <= p.count) break;
    }
    EXPECT_LE(o.count, p.count) << Format("route", o) << "; " << Format("parec | pacat", p);
}

INSTANTIATE_TEST_SUITE_P(Modes, EnginePulseRouteGapsTest,
                         // The engine's default, polled mode, and the event mode.
                         ::testing::Values(Case{"timer", false}, Case{"event", true}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
