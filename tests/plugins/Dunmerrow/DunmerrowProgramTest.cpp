// Dunmerrow.so after program changes: whichever program came before, the
// values and texts the host reads, the automation it is told, the program
// chunk it saves and the sound agree with the same program selected on a
// fresh instance. Some factory presets store fewer elements of a parameter
// group than others (the EQ's high band among them); the missing ones take
// the definition's defaults and must be reported as such.
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

namespace {

constexpr int kParams = 13;
constexpr int kPrograms = 19;
constexpr int kBlock = 256;
constexpr int kFrames = 2048;

/// What the host can read of a program, and what the audio does with it.
struct Seen {
    std::vector<float> values;
    std::vector<std::string> texts;
    std::vector<std::uint8_t> chunk;
    std::vector<float> response;
};

std::unique_ptr<Plugin> loadReady(RecordingHost& host)
{
    std::string error;
    auto plugin = Plugin::load(DUNMERROW_MODULE, host, error);
    EXPECT_TRUE(plugin) << error;
    if (plugin) {
        plugin->setup(48000.0f, kBlock);
        plugin->resume(true);
    }
    return plugin;
}

std::vector<float> values(Plugin& p)
{
    std::vector<float> v;
    for (int i = 0; i < kParams; ++i)
        v.push_back(p.getParameter(i));
    return v;
}

/// An impulse from a cleared state (suspend and resume drop the tail and
/// let every smoothed value reach its target), channel 0 then channel 1.
std::vector<float> response(Plugin& p)
{
    p.suspend();
    p.resume(true);
    std::vector<float> out;
    PlanarBuffer<float> in(p.numInputs(), kBlock), o(p.numOutputs(), kBlock);
    for (int at = 0; at < kFrames; at += kBlock) {
        for (int c = 0; c < in.channels(); ++c)
            for (int i = 0; i < kBlock; ++i)
                in.channel(c)[std::size_t(i)] = at + i == 0 ? 1.0f : 0.0f;
        p.process(in.data(), o.data(), kBlock);
        for (int c = 0; c < 2; ++c)
            out.insert(out.end(), o.channel(c).begin(), o.channel(c).end());
    }
    return out;
}

Seen look(Plugin& p)
{
    Seen s;
    s.values = values(p);
    for (int i = 0; i < kParams; ++i)
        s.texts.push_back(p.parameterDisplay(i));
    s.chunk = p.getChunk(true);
    s.response = response(p);
    return s;
}

/// The last automation value the host was told for each parameter (NaN: none).
std::vector<float> lastAutomation(const RecordingHost& host)
{
    std::vector<float> last(kParams, std::nanf(""));
    for (const auto& call : host.callsOf(audioMasterAutomate))
        if (call.index >= 0 && call.index < kParams)
            last[std::size_t(call.index)] = call.opt;
    return last;
}

} // namespace

TEST(DunmerrowPrograms, EveryProgramPairAgreesWithAFreshSelection)
{
    std::vector<Seen> fresh;
    for (int b = 0; b < kPrograms; ++b) {
        RecordingHost host;
        auto p = loadReady(host);
        ASSERT_TRUE(p);
        p->setProgram(b);
        fresh.push_back(look(*p));
    }
    int failedPairs = 0;
    for (int a = 0; a < kPrograms; ++a) {
        for (int b = 0; b < kPrograms; ++b) {
            RecordingHost host;
            auto p = loadReady(host);
            ASSERT_TRUE(p);
            p->setProgram(a);
            const std::vector<float> before = values(*p);
            host.clear();
            p->setProgram(b);
            const std::vector<float> told = lastAutomation(host);
            const Seen seen = look(*p);
            const Seen& want = fresh[std::size_t(b)];
            const std::string pair = p->programNameIndexed(a) + " -> " + p->programNameIndexed(b);
            bool ok = true;
            for (int i = 0; i < kParams; ++i) {
                const std::size_t k = std::size_t(i);
                EXPECT_EQ(seen.values[k], want.values[k]) << pair << ", parameter " << i;
                EXPECT_EQ(seen.texts[k], want.texts[k]) << pair << ", parameter " << i;
                // A value that moved is told to the host, and the last word is the new value.
                if (before[k] != seen.values[k]) {
                    EXPECT_EQ(told[k], seen.values[k]) << pair << ", parameter " << i << " not told";
                }
                ok = ok && seen.values[k] == want.values[k] && seen.texts[k] == want.texts[k] &&
                     (before[k] == seen.values[k] || told[k] == seen.values[k]);
            }
            EXPECT_EQ(seen.chunk, want.chunk) << pair;
            EXPECT_EQ(seen.response, want.response) << pair << ": the audio uses other values";
            ok = ok && seen.chunk == want.chunk && seen.response == want.response;
            failedPairs += ok ? 0 : 1;
        }
    }
    EXPECT_EQ(failedPairs, 0) << "of " << kPrograms * kPrograms << " program pairs";
}
