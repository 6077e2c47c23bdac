// Hosts that tell the equalizer how many channels they use: an accepted
// speaker arrangement becomes the effect record's counts and the pins the
// module reports, the host then hands over only that many buffers, and every
// one of them comes back processed. Hosts that change arrangement, rate and
// block size between suspends, or narrow without suspending, get finite
// output on every channel they pass.
#include "SorrelGeqFixture.h"

#include "platform/vst2/host/SpeakerArrangementBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using platform::vst2::host::SpeakerArrangementBuffer;
using namespace sorrelgeqtest;

namespace {

constexpr int kPins = 8;

/// effSetSpeakerArrangement with `in` inputs and `out` outputs; its answer.
VstIntPtr arrange(Plugin& p, int in, int out)
{
    SpeakerArrangementBuffer a(in), b(out);
    return p.dispatch(effSetSpeakerArrangement, 0, a.asValue(), b.get());
}

bool pin(Plugin& p, bool input, int index, VstPinProperties& properties)
{
    properties = VstPinProperties{};
    return p.dispatch(input ? effGetInputProperties : effGetOutputProperties, index, 0, &properties) != 0;
}

/// Runs `blocks` blocks of distinct noise per channel through exactly the
/// channels the record announces; outputs start as NaN so that one left
/// unwritten shows. Returns false (with a test failure) on a non-finite
/// sample; `inputs`/`outputs` receive what went in and came out.
bool runAnnounced(Plugin& p, int block, int blocks, std::vector<std::vector<float>>* inputs = nullptr,
                  std::vector<std::vector<float>>* outputs = nullptr)
{
    const int ins = p.numInputs(), outs = p.numOutputs();
    const std::size_t frames = std::size_t(block) * std::size_t(blocks);
    std::vector<std::vector<float>> x(static_cast<std::size_t>(ins)), y(static_cast<std::size_t>(outs));
    for (int c = 0; c < ins; ++c) {
        const std::vector<double> n = noise(frames, unsigned(31 + c));
        x[std::size_t(c)].assign(n.begin(), n.end());
    }
    for (auto& v : y)
        v.assign(frames, std::numeric_limits<float>::quiet_NaN());
    std::vector<float*> inPtr(std::size_t(ins) + 1, nullptr), outPtr(std::size_t(outs) + 1, nullptr);
    for (int at = 0; at < int(frames); at += block) {
        for (int c = 0; c < ins; ++c)
            inPtr[std::size_t(c)] = x[std::size_t(c)].data() + at;
        for (int c = 0; c < outs; ++c)
            outPtr[std::size_t(c)] = y[std::size_t(c)].data() + at;
        p.process(inPtr.data(), outPtr.data(), block);
    }
    for (int c = 0; c < outs; ++c)
        for (std::size_t i = 0; i < frames; ++i)
            if (!std::isfinite(y[std::size_t(c)][i])) {
                ADD_FAILURE() << "output " << c + 1 << " sample " << i << " is not finite";
                return false;
            }
    if (inputs)
        *inputs = std::move(x);
    if (outputs)
        *outputs = std::move(y);
    return true;
}

} // namespace

TEST(SorrelGeqArrangement, AStereoArrangementReportsAndProcessesTwoChannels)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    ASSERT_EQ(plugin->numInputs(), kPins);
    ASSERT_EQ(arrange(*plugin, 2, 2), 1);
    EXPECT_EQ(plugin->numInputs(), 2);
    EXPECT_EQ(plugin->numOutputs(), 2);

    for (bool input : {true, false}) {
        SCOPED_TRACE(input ? "input pins" : "output pins");
        VstPinProperties p{};
        ASSERT_TRUE(pin(*plugin, input, 0, p));
        EXPECT_STREQ(p.label, "L");
        EXPECT_EQ(p.flags & (kVstPinIsActive | kVstPinIsStereo), kVstPinIsActive | kVstPinIsStereo);
        EXPECT_EQ(p.arrangementType, kSpeakerArrStereo);
        ASSERT_TRUE(pin(*plugin, input, 1, p));
        EXPECT_STREQ(p.label, "R");
        EXPECT_EQ(p.flags & (kVstPinIsActive | kVstPinIsStereo), kVstPinIsActive);
        EXPECT_FALSE(pin(*plugin, input, 2, p));
        EXPECT_FALSE(pin(*plugin, input, -1, p));
    }

    // Two buffers a side: at its defaults the equalizer passes each channel
    // unchanged but for its latency.
    plugin->setup(48000.0f, 512);
    plugin->resume();
    settledResponse(*plugin);
    plugin->suspend();
    plugin->resume();
    const int latency = plugin->effect()->initialDelay;
    ASSERT_GT(latency, 0);
    std::vector<std::vector<float>> x, y;
    ASSERT_TRUE(runAnnounced(*plugin, 512, 16, &x, &y));
    ASSERT_EQ(y.size(), 2u);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c + 1));
        double worst = 0.0, energy = 0.0;
        for (std::size_t i = std::size_t(latency); i < y[std::size_t(c)].size(); ++i) {
            const double v = y[std::size_t(c)][i];
            worst = std::fmax(worst, std::fabs(v - double(x[std::size_t(c)][i - std::size_t(latency)])));
            energy += v * v;
        }
        EXPECT_LT(worst, 1e-6);
        EXPECT_GT(energy, 1.0);
    }
}

TEST(SorrelGeqArrangement, WithoutAnArrangementEveryPinIsReportedAndTheRoutedOnesActive)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    const char* labels[kPins] = {"L", "R", "IN3", "IN4", "IN5", "IN6", "IN7", "IN8"};
    // The definition's routing feeds internal channels from host channels 1
    // and 2 only; an eight-channel arrangement routes all eight.
    for (const bool arranged : {false, true}) {
        SCOPED_TRACE(arranged ? "eight arranged" : "never asked");
        if (arranged) {
            ASSERT_EQ(arrange(*plugin, kPins, kPins), 1);
        }
        for (bool input : {true, false})
            for (int i = 0; i < kPins; ++i) {
                VstPinProperties p{};
                ASSERT_TRUE(pin(*plugin, input, i, p)) << i;
                if (input) {
                    EXPECT_STREQ(p.label, labels[i]);
                }
                EXPECT_EQ((p.flags & kVstPinIsStereo) != 0, i % 2 == 0) << i;
                EXPECT_EQ((p.flags & kVstPinIsActive) != 0, arranged || i < 2) << i;
                EXPECT_EQ(p.arrangementType, kSpeakerArrUserDefined) << i;
            }
        VstPinProperties p{};
        EXPECT_FALSE(pin(*plugin, true, kPins, p));
        EXPECT_FALSE(pin(*plugin, false, kPins, p));
    }
}

TEST(SorrelGeqArrangement, ArrangementRateAndBlockChangesBetweenSuspendsKeepEveryChannelFinite)
{
    struct Step {
        int channels;  ///< asked for, in and out; 0: not asked this time
        bool accepted;
        int expected;  ///< record counts afterwards
        float rate;
        int block;
    };
    const Step steps[] = {
        {2, true, 2, 48000.0f, 512},   {8, true, 8, 44100.0f, 64},   {1, true, 1, 96000.0f, 4096},
        {9, false, 1, 22050.0f, 333},  {0, false, 1, 8000.0f, 17},   {4, true, 4, 192000.0f, 1000},
        {2, true, 2, 384000.0f, 2048}, {8, true, 8, 48000.0f, 5000}, {-1, false, 8, 44100.0f, 1},
    };
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.channels) + " channels at " + std::to_string(int(s.rate)) + " Hz, block " +
                     std::to_string(s.block));
        plugin->suspend();
        if (s.channels != 0) {
            EXPECT_EQ(arrange(*plugin, s.channels, s.channels), s.accepted ? 1 : 0);
        }
        EXPECT_EQ(plugin->numInputs(), s.expected);
        EXPECT_EQ(plugin->numOutputs(), s.expected);
        plugin->setup(s.rate, s.block);
        plugin->resume();
        ASSERT_TRUE(runAnnounced(*plugin, s.block, s.block < 64 ? 64 : 6));
    }
}

TEST(SorrelGeqArrangement, NarrowingWhileProcessingTouchesOnlyTheBuffersPassed)
{
    // A host that narrows from eight channels to two without a suspend and
    // from then on passes two buffers: the sanitizer tree catches any access
    // beyond them; every sample that comes back is finite.
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    plugin->setup(48000.0f, 256);
    plugin->resume();
    ASSERT_TRUE(runAnnounced(*plugin, 256, 4));
    ASSERT_EQ(arrange(*plugin, 2, 2), 1);
    ASSERT_EQ(plugin->numInputs(), 2);
    ASSERT_TRUE(runAnnounced(*plugin, 256, 4));
    plugin->suspend();
    plugin->resume();
    std::vector<std::vector<float>> y;
    ASSERT_TRUE(runAnnounced(*plugin, 256, 8, nullptr, &y));
    ASSERT_EQ(y.size(), 2u);
    // Past the latency both channels carry their noise.
    for (const auto& channel : y) {
        double energy = 0.0;
        for (std::size_t i = 1024; i < channel.size(); ++i)
            energy += double(channel[i]) * channel[i];
        EXPECT_GT(energy, 1.0);
    }
}

TEST(SorrelGeqArrangement, InputPinsAreNamedAfterTheFirstSevenCharactersOfTheHostsSpeakers)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    struct Case {
        const char* speaker;
        const char* label;
        const char* shortLabel;
    };
    // UTF-8 names count characters, not bytes; "?" and an empty name take
    // the default name; the short label keeps whole characters in 7 bytes.
    const Case cases[] = {
        {"Arri\xc3\xa8re gauche", "Arri\xc3\xa8re", "Arri\xc3\xa8r"},
        {"?", "R", "R"},
        {"", "IN3", "IN3"},
        {"Left surround", "Left su", "Left su"},
        {"Zentrum", "Zentrum", "Zentrum"},
    };
    const int n = int(sizeof cases / sizeof cases[0]);
    SpeakerArrangementBuffer in(n), out(n);
    for (int i = 0; i < n; ++i)
        std::strcpy(in.get()->speakers[i].name, cases[i].speaker);
    ASSERT_EQ(plugin->dispatch(effSetSpeakerArrangement, 0, in.asValue(), out.get()), 1);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].speaker);
        VstPinProperties p{};
        ASSERT_TRUE(pin(*plugin, true, i, p));
        EXPECT_STREQ(p.label, cases[i].label);
        EXPECT_STREQ(p.shortLabel, cases[i].shortLabel);
    }
}
