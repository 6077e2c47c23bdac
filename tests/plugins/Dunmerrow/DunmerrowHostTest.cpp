// Dunmerrow.so in the test host: identity, the 13 host parameters, the 19
// factory presets as programs, chunks, impulse responses of every preset
// (finite, decaying, their reverberation times against the time settings),
// any rate and block size on fresh instances and speaker arrangements (exports:
// tests/plugins/NrvModules).
#include "ReverbDecay.h"
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"
#include "platform/vst2/host/SpeakerArrangementBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

namespace {

const std::string kModule = DUNMERROW_MODULE;

std::unique_ptr<Plugin> load(RecordingHost& host)
{
    std::string error;
    auto plugin = Plugin::load(kModule, host, error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

/// Runs an impulse (or silence) through the plug-in in blocks; output channel 0 and 1.
std::vector<std::vector<float>> impulse(Plugin& p, int frames, int block, bool withImpulse = true)
{
    std::vector<std::vector<float>> out(2);
    PlanarBuffer<float> in(p.numInputs(), block), o(p.numOutputs(), block);
    for (int at = 0; at < frames; at += block) {
        for (int c = 0; c < in.channels(); ++c)
            for (int i = 0; i < block; ++i)
                in.channel(c)[std::size_t(i)] = (withImpulse && at + i == 0) ? 1.0f : 0.0f;
        p.process(in.data(), o.data(), block);
        for (int c = 0; c < 2 && c < o.channels(); ++c)
            out[std::size_t(c)].insert(out[std::size_t(c)].end(), o.channel(c).begin(), o.channel(c).end());
    }
    return out;
}

} // namespace

TEST(DunmerrowHost, LoadsWithItsIdentity)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->effectName(), "Dunmerrow");
    EXPECT_EQ(plugin->vendorString(), "Norvane");
    EXPECT_EQ(plugin->uniqueId(), 0x32357733);  // "25w3"
    EXPECT_EQ(plugin->category(), kPlugCategRoomFx);
    EXPECT_EQ(plugin->numInputs(), 2);
    EXPECT_EQ(plugin->numOutputs(), 2);
    EXPECT_EQ(plugin->numParams(), 13);
    EXPECT_EQ(plugin->numPrograms(), 19);
    EXPECT_EQ(plugin->dispatch(effGetTailSize), 441000) << "10 s at the default 44.1 kHz";
    // MIDI in for the controller table, no MIDI out, no instrument.
    EXPECT_EQ(plugin->canDo("receiveVstMidiEvent"), 1);
    EXPECT_EQ(plugin->canDo("receiveVstTimeInfo"), 1);
    EXPECT_EQ(plugin->canDo("sendVstMidiEvent"), 0);
    EXPECT_FALSE(plugin->hasFlag(effFlagsIsSynth));
}

TEST(DunmerrowHost, ParametersHaveTheirNames)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    const char* names[] = {"Bypass", "PreDly", "Space", "Time",    "Width",   "DampLo", "DampHi",
                           "EQLo",   "EQMid",  "EQHi",  "RevGain", "DryGain", "DryMute"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(plugin->parameterName(i), names[i]) << i;
    // Fresh instance: pre-delay 50 ms of 10..150 (the time converter's
    // positions are square roots), width 75 %, bypass off.
    EXPECT_NEAR(plugin->getParameter(1), std::sqrt((50.0 - 10.0) / 140.0), 1e-5);
    EXPECT_NEAR(plugin->getParameter(4), 0.75, 1e-5);
    EXPECT_EQ(plugin->getParameter(0), 0.0f);
    EXPECT_EQ(plugin->parameterLabel(4), "%");
}

TEST(DunmerrowHost, ProgramsAreTheFactoryPresets)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    const char* names[] = {"Default",        "Bright Studio",      "Warm Hall",     "In Your Face", "Plate Reverb",
                           "Grand Hall",     "Empty Stage",        "Mono Verb",     "Wide Plate",   "Smooth Reverb",
                           "Spatial Plate",  "Nice Hall",          "Drum Room",     "Master Mix Reverb",
                           "School Gym",     "Big Reflective Room", "Vintage Plate", "Deep Reverb",  "BrackwenSinger"};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(plugin->programNameIndexed(i), names[i]) << i;
    // "Grand Hall": time 6 s of 0.2..10 s.
    plugin->setProgram(5);
    EXPECT_EQ(plugin->programName(), "Grand Hall");
    EXPECT_NEAR(plugin->getParameter(3), std::sqrt((6.0 - 0.2) / 9.8), 1e-5);
}

TEST(DunmerrowHost, ChunksRoundTripAndBadChunksChangeNothing)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    plugin->setProgram(2);
    plugin->setParameter(1, 0.8f);
    plugin->setParameter(10, 0.3f);
    const auto program = plugin->getChunk(true);
    const auto bank = plugin->getChunk(false);
    ASSERT_GT(program.size(), 28u);
    RecordingHost otherHost;
    auto other = load(otherHost);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->setChunk(program, true));
    EXPECT_EQ(other->getChunk(true), program);
    EXPECT_NEAR(other->getParameter(1), 0.8f, 1e-6);
    EXPECT_NEAR(other->getParameter(10), 0.3f, 1e-6);
    ASSERT_TRUE(other->setChunk(bank, false));
    EXPECT_EQ(other->getChunk(false), bank);
    std::vector<std::vector<std::uint8_t>> bad;
    std::vector<std::uint8_t> damaged = program;
    damaged[24] ^= 0x5a;
    bad.push_back(damaged);
    bad.push_back(std::vector<std::uint8_t>(program.begin(), program.begin() + std::ptrdiff_t(program.size() / 2)));
    bad.push_back(std::vector<std::uint8_t>(64, 0));
    bad.push_back(bank);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(plugin->setChunk(bad[i], true)) << i;
        EXPECT_EQ(plugin->getChunk(true), program) << i;
    }
}

// A host that set a parameter before loading a chunk reads back what the
// chunk holds, for every parameter, whether the chunk changes the value or
// holds the one the host set in another form (a switch the host set to 0.7
// holds On, and the chunk's On reads 1), for program and bank chunks.
TEST(DunmerrowHost, EveryParameterReadsBackWhatTheChunkHolds)
{
    struct Case {
        int index;
        float saved; ///< what the saving instance was set to
        float host;  ///< what the loading instance was set to before the load
    };
    const Case cases[] = {
        {0, 1.0f, 0.7f},  {0, 0.0f, 0.3f},  {0, 1.0f, 0.0f},  {1, 0.8f, 0.2f},  {2, 0.1f, 0.9f},  {3, 0.6f, 0.3f},
        {4, 0.25f, 1.0f}, {5, 0.9f, 0.1f},  {6, 0.3f, 0.6f},  {7, 0.2f, 0.8f},  {8, 0.75f, 0.5f}, {9, 0.1f, 0.4f},
        {10, 0.3f, 0.9f}, {11, 0.7f, 0.1f}, {12, 1.0f, 0.5f}, {12, 1.0f, 0.7f}, {12, 0.0f, 0.3f}, {12, 1.0f, 0.0f},
    };
    for (const bool preset : {true, false}) {
        // One pair of instances for all cases: each case starts from what the
        // last one left.
        RecordingHost savingHost, loadingHost;
        auto saving = load(savingHost);
        auto loading = load(loadingHost);
        ASSERT_TRUE(saving && loading);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(preset ? "program" : "bank") + " chunk, parameter " + std::to_string(c.index) +
                         " saved " + std::to_string(c.saved) + ", host " + std::to_string(c.host));
            saving->setParameter(c.index, c.saved);
            std::vector<float> held;
            for (int i = 0; i < 13; ++i)
                held.push_back(saving->getParameter(i));
            const auto chunk = saving->getChunk(preset);
            loading->setParameter(c.index, c.host);
            ASSERT_TRUE(loading->setChunk(chunk, preset));
            for (int i = 0; i < 13; ++i)
                EXPECT_NEAR(loading->getParameter(i), held[std::size_t(i)], 1e-6) << "parameter " << i;
        }
    }
}

TEST(DunmerrowHost, EveryPresetsImpulseResponseIsFiniteAndDecays)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    plugin->setup(48000.0f, 1024);
    plugin->resume(true);
    for (int p = 0; p < 19; ++p) {
        plugin->setProgram(p);
        // A fresh start per preset: no tail of the previous one.
        plugin->suspend();
        plugin->resume(true);
        const auto out = impulse(*plugin, 48000 * 2, 1024);
        // Energy of the first half second (after the dry sample) against the last half second.
        double early = 0, late = 0;
        for (std::size_t i = 0; i < out[0].size(); ++i) {
            ASSERT_TRUE(std::isfinite(out[0][i]) && std::isfinite(out[1][i])) << p << " at " << i;
            const double e = double(out[0][i]) * out[0][i] + double(out[1][i]) * out[1][i];
            if (i > 0 && i < 48000 / 2)
                early += e;
            else if (i >= 48000 * 3 / 2)
                late += e;
        }
        EXPECT_GT(early, 0.0) << plugin->programNameIndexed(p);
        EXPECT_LT(late, early) << plugin->programNameIndexed(p);
    }
}

TEST(DunmerrowHost, AnyRateAndBlockSizeGivesFiniteOutput)
{
    for (float rate : {8000.0f, 44100.0f, 384000.0f}) {
        for (int block : {1, 8192}) {
            RecordingHost host;
            auto plugin = load(host);
            ASSERT_TRUE(plugin);
            plugin->setup(rate, block);
            plugin->resume(true);
            const auto out = impulse(*plugin, std::max(block * 2, 2048), block);
            for (float x : out[0])
                ASSERT_TRUE(std::isfinite(x)) << rate << " " << block;
        }
    }
}

TEST(DunmerrowHost, ArrangementsSettleTheChannelsItsInputsAndOutputsAllow)
{
    // Two channels at most; inputs and outputs may differ (mono into the
    // stereo reverb). A refused arrangement keeps the last counts.
    struct Case {
        int in, out;
        bool accepted;
        int ins, outs;  ///< record counts afterwards
    };
    const Case cases[] = {
        {2, 2, true, 2, 2}, {1, 2, true, 1, 2}, {3, 3, false, 1, 2}, {1, 1, true, 1, 1},
        {2, 1, true, 2, 1}, {0, 2, false, 2, 1}, {2, 2, true, 2, 2},
    };
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in) + " in, " + std::to_string(c.out) + " out");
        plugin->suspend();
        platform::vst2::host::SpeakerArrangementBuffer in(c.in), out(c.out);
        EXPECT_EQ(plugin->dispatch(effSetSpeakerArrangement, 0, in.asValue(), out.get()), c.accepted ? 1 : 0);
        ASSERT_EQ(plugin->numInputs(), c.ins);
        ASSERT_EQ(plugin->numOutputs(), c.outs);
        for (bool input : {true, false}) {
            const int count = input ? c.ins : c.outs;
            const VstInt32 opcode = input ? effGetInputProperties : effGetOutputProperties;
            for (int i = 0; i <= count; ++i) {
                VstPinProperties pin{};
                EXPECT_EQ(plugin->dispatch(opcode, i, 0, &pin) != 0, i < count) << (input ? "input " : "output ") << i;
                if (i < count) {
                    EXPECT_NE(pin.flags & kVstPinIsActive, 0) << i;
                }
            }
        }
        plugin->setup(48000.0f, 256);
        plugin->resume();
        // Every output the record announces carries the tail of the impulse.
        const auto y = impulse(*plugin, 48000 / 2, 256);
        for (int o = 0; o < c.outs; ++o) {
            double energy = 0.0;
            for (float v : y[std::size_t(o)]) {
                ASSERT_TRUE(std::isfinite(v)) << "output " << o;
                energy += double(v) * v;
            }
            EXPECT_GT(energy, 1e-6) << "output " << o;
        }
    }
}

namespace {

/// One factory preset's measured reverberation time against its time
/// setting: the ratio RT60 / time lies in [low, high].
struct DecayCase {
    const char* preset;
    double low, high;
    const char* why;
};

// The loop gains make a sound circulating in any loop fall by 60 dB in 1.5 x
// the time setting; the damping band-pass takes a fixed share on every
// pass, so the broadband decay comes out near the setting wherever the
// loops are long against that share. Two kinds of preset leave +-10 %: a
// short time against the bank's spread of pre-delays (the sound keeps
// arriving while it decays) and a short space or a high low-cut against a
// long time (the damping's share outweighs the loop gain).
const DecayCase kDecayCases[] = {
    {"Default", 1.0, 1.2, "loops long against the damping: towards 1.5 x"},
    {"Bright Studio", 0.9, 1.1, ""},
    {"Warm Hall", 1.0, 1.2, "loops long against the damping: towards 1.5 x"},
    {"In Your Face", 1.5, 2.5, "0.35 s against 120..360 ms of pre-delays"},
    {"Plate Reverb", 0.9, 1.1, ""},
    {"Grand Hall", 0.9, 1.1, ""},
    {"Empty Stage", 1.5, 2.5, "0.2 s against 70..210 ms of pre-delays"},
    {"Mono Verb", 0.9, 1.1, ""},
    {"Wide Plate", 0.9, 1.1, ""},
    {"Smooth Reverb", 0.9, 1.1, ""},
    {"Spatial Plate", 0.9, 1.1, ""},
    {"Nice Hall", 0.9, 1.1, ""},
    {"Drum Room", 0.9, 1.1, ""},
    {"Master Mix Reverb", 0.9, 1.1, ""},
    {"School Gym", 0.3, 0.55, "a 524 Hz low cut on every pass of 50 ms loops"},
    {"Big Reflective Room", 0.15, 0.35, "10 ms loops: the damping outweighs a 10 s loop gain"},
    {"Vintage Plate", 0.9, 1.1, ""},
    {"Deep Reverb", 0.9, 1.1, ""},
    {"BrackwenSinger", 0.08, 0.2, "11 ms loops and a 307 Hz low cut against 10 s"},
};

} // namespace

TEST(DunmerrowHost, EveryPresetsReverberationTimeAgainstItsTimeSetting)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    const double rate = 48000;
    const int block = 1024;
    plugin->setup(float(rate), block);
    plugin->resume(true);
    ASSERT_EQ(plugin->numPrograms(), int(std::size(kDecayCases)));
    for (int p = 0; p < plugin->numPrograms(); ++p) {
        const DecayCase& c = kDecayCases[p];
        ASSERT_EQ(plugin->programNameIndexed(p), c.preset);
        plugin->setProgram(p);
        plugin->setParameter(12, 1.0f);  // the wet response alone
        plugin->suspend();
        plugin->resume(true);
        // The time setting as the host sees it (ms).
        const double time = std::strtod(plugin->parameterDisplay(3).c_str(), nullptr) / 1000.0;
        ASSERT_GT(time, 0.1) << c.preset;
        // Until the response has sunk 50 dB below its loudest block (far
        // below the fitted range), at least a second after that block and
        // half the time setting, at most 1.2 x time + 0.6 s.
        const int frames = int((1.2 * time + 0.6) * rate);
        PlanarBuffer<double> in(2, block), out(2, block);
        std::vector<double> response[2];
        double loudest = 0;
        int loudestAt = 0;
        for (int at = 0; at < frames; at += block) {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    in.channel(ch)[std::size_t(i)] = at + i == 0 ? 1.0 : 0.0;
            ASSERT_TRUE(plugin->processDouble(in.data(), out.data(), block));
            double energy = 0;
            for (int ch = 0; ch < 2; ++ch) {
                for (double x : out.channel(ch))
                    energy += x * x;
                response[ch].insert(response[ch].end(), out.channel(ch).begin(), out.channel(ch).end());
            }
            if (energy > loudest) {
                loudest = energy;
                loudestAt = at;
            }
            const bool longEnough = at > loudestAt + int(rate) && at > int(0.5 * time * rate);
            if (longEnough && energy < 1e-5 * loudest)
                break;
        }
        for (int ch = 0; ch < 2; ++ch) {
            const double rt = dunmerrowtest::rt60(response[ch], rate);
            std::printf("%-20s channel %d  time %6.3f s  RT60 %6.3f s  ratio %5.2f\n", c.preset, ch, time, rt, rt / time);
            EXPECT_GE(rt / time, c.low) << c.preset << " channel " << ch << " " << c.why;
            EXPECT_LE(rt / time, c.high) << c.preset << " channel " << ch << " " << c.why;
        }
    }
}
