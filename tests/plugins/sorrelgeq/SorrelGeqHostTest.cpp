// sorrelgeq.so in the test host: what a VST2 host finds after loading it,
// its parameters, programs and state chunk, bad input and its arrangements.
// What every module owes a host (exports, load cycles, any rate and block
// size) is in tests/plugins/NrvModules/NrvModuleHostTest.cpp.
#include "SorrelGeqFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::RecordingHost;
using namespace sorrelgeqtest;

namespace {

bool allFinite(const std::vector<float>& v)
{
    for (float x : v)
        if (!std::isfinite(x))
            return false;
    return true;
}

} // namespace

TEST(SorrelGeqHost, LoadsWithItsIdentity)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->effectName(), "Sorrel GEQ");
    EXPECT_EQ(plugin->vendorString(), "Norvane");
    EXPECT_EQ(plugin->productString(), "Norvane Sorrel GEQ");
    EXPECT_EQ(plugin->vendorVersion(), 0x00010600);
    EXPECT_EQ(plugin->uniqueId(), 0x31363861);
    EXPECT_EQ(plugin->category(), kPlugCategEffect);
    EXPECT_EQ(plugin->numInputs(), 8);
    EXPECT_EQ(plugin->numOutputs(), 8);
    EXPECT_EQ(plugin->numParams(), 35);
    EXPECT_EQ(plugin->numPrograms(), 7);
    // An editor, replacing, chunks and double replacing.
    EXPECT_EQ(plugin->effect()->flags, 0x1031);
    EXPECT_EQ(plugin->effect()->initialDelay, 0);
    EXPECT_EQ(plugin->canDo("hasCockosExtensions"), VstIntPtr(0xbeef0000));
    EXPECT_EQ(plugin->canDo("receiveVstMidiEvent"), 1);
    EXPECT_EQ(plugin->canDo("receiveVstTimeInfo"), 1);
    EXPECT_EQ(plugin->canDo("receiveVstEvents"), 0);
    EXPECT_EQ(plugin->dispatch(effSetProcessPrecision, 0, 2), 0);
    EXPECT_EQ(plugin->dispatch(effSetProcessPrecision, 0, kVstProcessPrecision64), 1);
}

TEST(SorrelGeqHost, OldHostsAndTwoChannelHostsGetStereo)
{
    struct Case {
        VstInt32 version;
        const char* product;
        int channels;
    };
    const Case cases[] = {
        {2299, "Any Host", 2},         {2300, "Any Host", 8},        {2400, "sony acid pro", 2},
        {2400, "Sony ACID Pro 7", 8},  {2400, "Adobe Premiere Pro", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        RecordingHost host;
        host.config().version = c.version;
        host.config().product = c.product;
        auto plugin = load(host);
        ASSERT_TRUE(plugin);
        EXPECT_EQ(plugin->numInputs(), c.channels);
        EXPECT_EQ(plugin->numOutputs(), c.channels);
    }
    RecordingHost refusing;
    refusing.config().version = 0;
    std::string error;
    EXPECT_FALSE(platform::vst2::host::Plugin::load(kModule, refusing, error));
}

TEST(SorrelGeqHost, ParametersHaveTheirNamesTextsAndRanges)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->parameterName(0), "Bypass");
    for (int g = 0; g < 2; ++g) {
        for (int e = 0; e < 16; ++e)
            EXPECT_EQ(plugin->parameterName(1 + 17 * g + e), std::to_string(g + 1) + "EQ" + std::to_string(e));
        EXPECT_EQ(plugin->parameterName(17 + 17 * g), std::to_string(g + 1) + "OGain");
    }
    EXPECT_EQ(plugin->parameterDisplay(0), "Off");
    plugin->setParameter(0, 1.0f);
    EXPECT_EQ(plugin->parameterDisplay(0), "On");
    EXPECT_EQ(plugin->parameterLabel(1), "dB");
    EXPECT_EQ(plugin->parameterLabel(17), "dB");
    // Band gains from -12 to +12 dB: the middle is 0 dB.
    EXPECT_NEAR(plugin->getParameter(1), 0.5f, 1e-6);
    plugin->setParameter(1, 1.0f);
    EXPECT_EQ(plugin->parameterDisplay(1).substr(0, 2), "12");
    plugin->setParameter(1, 0.0f);
    EXPECT_EQ(plugin->parameterDisplay(1).substr(0, 3), "-12");
    // Out of range: nothing set, 0 read, empty texts.
    plugin->setParameter(35, 0.25f);
    plugin->setParameter(-1, 0.25f);
    EXPECT_EQ(plugin->getParameter(35), 0.0f);
    EXPECT_EQ(plugin->getParameter(-1), 0.0f);
    EXPECT_EQ(plugin->parameterName(35), "");
    EXPECT_EQ(plugin->parameterDisplay(-1), "");
    // The host hears of parameter changes made by the plug-in itself only;
    // its own setParameter is not echoed back as automation.
    EXPECT_TRUE(host.callsOf(audioMasterAutomate).empty());
}

TEST(SorrelGeqHost, ProgramsAreTheFactoryBank)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    const char* names[] = {"Default",    "Brighter and Bassy", "Presence",        "Side Bass Removal",
                           "Mids Boost", "Lo-Fi",              "Ultra Bass Boost"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(plugin->programNameIndexed(i), names[i]);
    EXPECT_EQ(plugin->dispatch(effGetProgramNameIndexed, 9, 0, nullptr), 0) << "a null buffer is refused";
    EXPECT_EQ(plugin->programNameIndexed(9), "");
    EXPECT_EQ(plugin->program(), 0);
    EXPECT_EQ(plugin->programName(), "Default");
    // "Ultra Bass Boost": band 0 of both groups at +12 dB, half output gain.
    plugin->setProgram(6);
    EXPECT_EQ(plugin->program(), 6);
    EXPECT_EQ(plugin->programName(), "Ultra Bass Boost");
    EXPECT_NEAR(plugin->getParameter(1), 1.0f, 1e-6);
    EXPECT_NEAR(plugin->getParameter(18), 1.0f, 1e-6);
    EXPECT_NEAR(plugin->getParameter(8), 0.5f, 1e-6);
    EXPECT_EQ(plugin->parameterDisplay(17).substr(0, 4), "-6.0");
    // "Side Bass Removal" cuts the bass of group 2 only.
    plugin->setProgram(3);
    EXPECT_NEAR(plugin->getParameter(1), 0.5f, 1e-6);
    EXPECT_NEAR(plugin->getParameter(18), 0.0f, 1e-6);
    plugin->setProgramName("My Sides");
    EXPECT_EQ(plugin->programName(), "My Sides");
    EXPECT_EQ(plugin->programNameIndexed(3), "My Sides");
    EXPECT_FALSE(host.callsOf(audioMasterUpdateDisplay).empty());
}

TEST(SorrelGeqHost, ChunksRoundTripAndBadChunksChangeNothing)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    plugin->setProgram(2);
    plugin->setParameter(5, 0.8f);
    plugin->setParameter(34, 0.3f);
    const auto program = plugin->getChunk(true);
    const auto bank = plugin->getChunk(false);
    ASSERT_GT(program.size(), 28u);
    ASSERT_GT(bank.size(), 28u);
    EXPECT_EQ(std::string(program.begin() + 16, program.begin() + 20), "aprs");
    EXPECT_EQ(std::string(bank.begin() + 16, bank.begin() + 20), "abnk");
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(program[std::size_t(i)], 0) << i;

    // Another instance takes the program and gives the same bytes back.
    RecordingHost otherHost;
    auto other = load(otherHost);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->setChunk(program, true));
    EXPECT_EQ(other->getChunk(true), program);
    EXPECT_NEAR(other->getParameter(5), 0.8f, 1e-6);
    EXPECT_NEAR(other->getParameter(34), 0.3f, 1e-6);
    ASSERT_TRUE(other->setChunk(bank, false));
    EXPECT_EQ(other->getChunk(false), bank);
    EXPECT_EQ(other->programNameIndexed(2), "Presence");

    // Refused, and the state stays byte for byte: a bank offered as a
    // program, a program as a bank, a damaged size check, a cut-off body, a
    // chunk of zeros and a huge announced size.
    std::vector<std::vector<std::uint8_t>> bad;
    bad.push_back(bank);
    std::vector<std::uint8_t> damaged = program;
    damaged[24] ^= 0x5a;
    bad.push_back(damaged);
    bad.push_back(std::vector<std::uint8_t>(program.begin(), program.begin() + program.size() / 2));
    bad.push_back(std::vector<std::uint8_t>(64, 0));
    std::vector<std::uint8_t> huge = program;
    huge[20] = huge[21] = huge[22] = huge[23] = 0xff;
    bad.push_back(huge);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(plugin->setChunk(bad[i], true)) << i;
        EXPECT_EQ(plugin->getChunk(true), program) << i;
    }
    EXPECT_FALSE(plugin->setChunk(program, false));
    EXPECT_EQ(plugin->getChunk(false), bank);
    // Sixteen bytes or fewer: accepted, nothing changes.
    EXPECT_TRUE(plugin->setChunk(std::vector<std::uint8_t>(16, 0), true));
    EXPECT_EQ(plugin->getChunk(true), program);
}

TEST(SorrelGeqHost, NanInfAndDenormalInputNeverReachTheOutput)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    plugin->setup(48000.0f, 512);
    plugin->resume();
    std::vector<double> input = noise(2048, 9);
    input[10] = std::numeric_limits<double>::quiet_NaN();
    input[300] = std::numeric_limits<double>::infinity();
    input[301] = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 1000; i < 2048; ++i)
        input[i] = 1e-310;
    EXPECT_TRUE(allFinite(run32(*plugin, input)));
    const auto out64 = run64(*plugin, input);
    for (double x : out64)
        ASSERT_TRUE(std::isfinite(x));
    // The signal after the bad samples is still processed.
    const auto after = run32(*plugin, noise(512, 4));
    double energy = 0.0;
    for (float x : after)
        energy += double(x) * double(x);
    EXPECT_GT(energy, 1.0);
}

TEST(SorrelGeqHost, SpeakerArrangementsFollowTheSymmetricLayout)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    auto arrangement = [](int channels) {
        VstSpeakerArrangement a{};
        a.numChannels = channels;
        return a;
    };
    struct Case {
        int in, out;
        VstIntPtr expected;
    };
    const Case cases[] = {{2, 1, 0}, {2, 2, 1}, {0, 0, 0}, {9, 9, 0}, {8, 8, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        VstSpeakerArrangement in = arrangement(c.in), out = arrangement(c.out);
        EXPECT_EQ(plugin->dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), c.expected)
            << c.in << "/" << c.out;
    }
    // The last accepted (1 in, 1 out) holds: one channel is processed.
    plugin->setup(44100.0f, 256);
    plugin->resume();
    EXPECT_TRUE(allFinite(run32(*plugin, noise(256, 1))));
}

TEST(SorrelGeqHost, TheRoutingParametersFollowTheArrangementUnlessTheHostOptsOut)
{
    // The arrangement's names reach the stored routing parameters, so they
    // change the program chunk; hosts whose arrangement names are no channel
    // names keep the definition's layout and the same chunk.
    auto chunkAfter = [](const char* vendor, const char* left, const char* right) {
        platform::vst2::host::HostConfig config;
        config.vendor = vendor;
        RecordingHost host(config);
        auto plugin = load(host);
        EXPECT_TRUE(plugin);
        if (!plugin)
            return std::vector<std::uint8_t>();
        VstSpeakerArrangement in{}, out{};
        in.numChannels = out.numChannels = 2;
        std::strcpy(in.speakers[0].name, left);
        std::strcpy(in.speakers[1].name, right);
        EXPECT_EQ(plugin->dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
        return plugin->getChunk(true);
    };
    struct Case {
        const char* vendor;
        bool follows;
    };
    for (const Case c : {Case{"Lanternmix", true}, Case{"Cakewalk", false}}) {
        SCOPED_TRACE(c.vendor);
        // Speaker names "?" take the default names "L" and "R", as stored.
        const auto plain = chunkAfter(c.vendor, "?", "?");
        const auto named = chunkAfter(c.vendor, "Qzleft", "Qzright");
        ASSERT_FALSE(plain.empty());
        EXPECT_EQ(named != plain, c.follows);
        EXPECT_EQ(chunkAfter(c.vendor, "Qzleft", "Qzright"), named);
    }
}

TEST(SorrelGeqHost, AChunkTakenAsksTheHostOnceToRefreshItsDisplay)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    const auto program = plugin->getChunk(true);
    const auto bank = plugin->getChunk(false);
    // The registry's notice of the new state is the one refresh; a refused
    // chunk and a header-only chunk change nothing and ask for none.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> chunk;
        bool isPreset;
        std::size_t refreshes;
    };
    const Case cases[] = {{"program", program, true, 1},
                          {"bank", bank, false, 1},
                          {"bank as program", bank, true, 0},
                          {"header only", std::vector<std::uint8_t>(16, 0), true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = host.callsOf(audioMasterUpdateDisplay).size();
        plugin->setChunk(c.chunk, c.isPreset);
        EXPECT_EQ(host.callsOf(audioMasterUpdateDisplay).size() - before, c.refreshes);
    }
}

TEST(SorrelGeqHost, ProgramNamesAreCutToTheHostsFieldOnACharacterBoundary)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    // A name the host writes in UTF-8 comes back as written, in 23 bytes
    // and the zero; a character of several bytes that would not fit whole
    // is left out, so the host never reads half of one.
    struct Case {
        const char* given;
        const char* shown;
    };
    const Case cases[] = {
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvw"},
        {"abcdefghijklmnopqrstu\xc3\xa4", "abcdefghijklmnopqrstu\xc3\xa4"},
        {"abcdefghijklmnopqrstuv\xc3\xa4", "abcdefghijklmnopqrstuv"},
        {"abcdefghijklmnopqrstu\xe2\x82\xac", "abcdefghijklmnopqrstu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        plugin->setProgramName(c.given);
        EXPECT_EQ(plugin->programName(), c.shown);
        EXPECT_EQ(plugin->programNameIndexed(plugin->program()), c.shown);
    }
}
