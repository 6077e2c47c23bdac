// The engine on a JACK dummy server of its own (ASIO family): listing with
// the Device IDs, the shared device record's counts through enabling and
// releasing roots, pairs and mono channels, master and slave pair splits,
// an output pair's place in the device's output mixer, and a signal on
// input pair 1/2 routed to output pair 3/4.
#include "AudioDevices.h"
#include "DeviceListing.h"

#include "JackServerFixture.h"
#include "Process.h"
#include "TempFolder.h"
#include "Signals.h"
#include "Wait.h"
#include "Wav.h"

#include "bass.h"
#include "bassasio.h"
#include "bassmix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

using namespace lanternmix;
using namespace std::chrono_literals;

namespace {

// Runs one server with eight inputs and eight outputs for the whole process and checks the engine
// against it from both sides: through the engine's own records and through JACK's ports. The
// listing tests build lists of their own, while the fixture gives the others a fresh list and its
// single device record. Signal tests enable streams, add routes, connect jack_metro to the capture
// ports and then read levels or a recording. Tests that open the device release it down to a
// RefCount of 0, because the next test uses the same driver and server.
lmx::peer::JackServerFixture* gJack = nullptr;

// GoogleTest owns the registered environment: SetUp runs once before all tests and TearDown once
// after them. The server is made the default before the engine starts, so that device 0 is this
// server.
class JackServer : public ::testing::Environment {
public:
    void SetUp() override {
        gJack = new lmx::peer::JackServerFixture({44100, 256, 8, 8});
        ASSERT_TRUE(gJack->start()) << gJack->logPath();
        gJack->makeDefault();
        ASSERT_TRUE(InitializeAudioEngine());
    }
    void TearDown() override {
        delete gJack;
        gJack = nullptr;
    }
};
::testing::Environment* const gServer = ::testing::AddGlobalTestEnvironment(new JackServer);

// A failed assertion in SetUp keeps the test body from running, so tests may index the device
// lists without checking sizes again. The record behind `usage` belongs to `list` and goes with
// it.
class EngineJackTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.ListInputDevicesASIO();
        list.ListOutputDevicesASIO();
        ASSERT_EQ(list.ASIODevicesUsage.size(), 1u);
        usage = list.ASIODevicesUsage[0].get();
        ASSERT_EQ(usage->InputCount, 8);
        ASSERT_EQ(usage->OutputCount, 8);
        ASSERT_EQ(usage->InputDevices.size(), 12u);  // 4 pairs, 8 mono channels
        ASSERT_EQ(usage->OutputDevices.size(), 12u);
    }
    // The list holds each pair followed by its two mono channels, hence the step of three:
    // InPair(2) is entry 6, channels 5/6, with its mono channels at 7 and 8. Valid for i from 0 to
    // 3.
    TInputAudioDeviceStream& InPair(int i) { return *usage->InputDevices[static_cast<std::size_t>(3 * i)]; }
    TOutputAudioDeviceStream& OutPair(int i) { return *usage->OutputDevices[static_cast<std::size_t>(3 * i)]; }
    TAudioDeviceList list;
    TASIODeviceUsage* usage = nullptr;
};

// Clients of the server that registered, as JACK's event monitor saw them.
int Registrations(const std::string& Log, const std::string& Client) {
    // The log is read from its start at each call while the monitor goes on appending, so the
    // count is a running total and callers compare two of them. The client name matches as a
    // prefix, which takes in names with a suffix. A log that can't be opened counts as 0.
    std::ifstream In(Log);
    int N = 0;
    for (std::string Line; std::getline(In, Line);)
        N += Line.find("Client " + Client) != std::string::npos && Line.find(" registered") != std::string::npos &&
             Line.find("unregistered") == std::string::npos;
    return N;
}

// A listing reads both directions of a device from one open: a second open
// right after the first one's close could fail on a busy machine and leave
// the outputs without channels.
TEST(EngineJackListing, OpensEachDeviceOnceForBothDirections) {
    lmx::test::TempFolder Tmp("evmon");
    const std::string Log = Tmp.file("evmon.log");
    lmx::peer::Process Monitor;
    // stdbuf makes the monitor write line by line; into a file its output would otherwise wait in
    // a block buffer and the polling below would see it late or not at all.
    ASSERT_TRUE(Monitor.start({"stdbuf", "-oL", "jack_evmon"},
                              {{"JACK_DEFAULT_SERVER", gJack->name()}, {"JACK_NO_START_SERVER", "1"}}, Log));
    // The monitor is listening once it reports a client of ours coming.
    ASSERT_TRUE(lmx::peer::waitUntil(
        [&] {
            // Each try opens the driver and closes it at once, since the listing below needs it
            // free. A failed open has nothing to free.
            if (BASS_ASIO_Init(0, 0)) BASS_ASIO_Free();
            return Registrations(Log, "lanternmix") > 0;
        },
        20s, 200ms));
    std::this_thread::sleep_for(500ms);  // the last probe's events arrive
    // Takes in however many probes it needed: after three the baseline is 3, and one open by the
    // listing must bring the log to 4.
    const int Before = Registrations(Log, "lanternmix");

    TAudioDeviceList List;
    List.ListInputDevicesASIO();
    List.ListOutputDevicesASIO();
    ASSERT_EQ(List.ASIODevicesUsage.size(), 1u);
    EXPECT_EQ(List.ASIODevicesUsage[0]->InputDevices.size(), 12u);
    EXPECT_EQ(List.ASIODevicesUsage[0]->OutputDevices.size(), 12u);
    ASSERT_TRUE(lmx::peer::waitUntil([&] { return Registrations(Log, "lanternmix") > Before; }, 20s, 50ms));
    std::this_thread::sleep_for(1s);  // a second open would have registered by now
    // The wait above ends at the first new registration, so only the pause after it gives a second
    // one the time to show up here.
    EXPECT_EQ(Registrations(Log, "lanternmix") - Before, 1);
}

// A configured server that does not run is listed as a device without
// channels and says why; the running one beside it keeps its channels.
TEST(EngineJackListing, AServerThatDoesNotRun_IsListedWithoutChannelsAndItsError) {
    ::setenv("LMX_JACK_SERVERS", "lmx-no-such-server", 1);
    // The variable adds a server to the default one, which stays first in the list. It is cleared
    // before the first assertion, because a failing ASSERT returns at once and would leave it set
    // for the tests that follow.
    TAudioDeviceList List;
    List.ListInputDevicesASIO();
    List.ListOutputDevicesASIO();
    ::unsetenv("LMX_JACK_SERVERS");
    ASSERT_EQ(List.ASIODevicesUsage.size(), 2u);
    const TASIODeviceUsage& Running = *List.ASIODevicesUsage[0];
    const TASIODeviceUsage& Absent = *List.ASIODevicesUsage[1];
    EXPECT_EQ(Running.ListingError, 0);
    EXPECT_EQ(Running.InputDevices.size(), 12u);
    EXPECT_EQ(Running.OutputDevices.size(), 12u);
    EXPECT_EQ(Absent.ListingError, BASS_ERROR_DRIVER);
    EXPECT_TRUE(Absent.InputDevices.empty());
    EXPECT_TRUE(Absent.OutputDevices.empty());
    // The roots exist even without channels, so the absent server can still be shown by name.
    ASSERT_NE(Absent.RootInputDevice, nullptr);
    ASSERT_NE(Absent.RootOutputDevice, nullptr);
    EXPECT_EQ(Absent.RootInputDevice->Name, "JACK (lmx-no-such-server)");
}

TEST_F(EngineJackTest, Listing_GivesTheTreeAndTheDeviceIds) {
    // Name and driver are read straight from the driver library, so the expected strings are built
    // without the engine's help.
    BASS_ASIO_DEVICEINFO dev{};
    ASSERT_TRUE(BASS_ASIO_GetDeviceInfo(0, &dev));
    const std::string name = dev.name, driver = dev.driver;
    EXPECT_EQ(usage->Name, "0 " + name);
    // One root, four pairs and eight mono channels. The root takes entry 0, so entries here lie
    // one higher than in usage->InputDevices.
    ASSERT_EQ(list.Inputs.size(), 13u);
    EXPECT_EQ(list.Inputs[0].Stream->ID, "Input: ASIO " + name + " " + driver);
    EXPECT_TRUE(list.Inputs[0].Stream->IsASIORoot);
    const auto& pair = static_cast<TInputAudioDeviceStreamASIO&>(*list.Inputs[1].Stream);
    EXPECT_EQ(list.Inputs[1].Level, 1);
    EXPECT_EQ(pair.Name, name + " 1/2 " + pair.ChannelName);
    EXPECT_EQ(pair.ID, "Input: ASIO " + pair.Name + " " + driver);
    // Names count channels from 1, the fields from 0: "1/2" is channels 0 and 1.
    EXPECT_EQ(pair.Channel1, 0);
    EXPECT_EQ(pair.Channel2, 1);
    // Entry 3 follows the root, pair 1/2 and mono channel 1, so it is the second mono channel,
    // number 1 counted from 0.
    const auto& mono = static_cast<TOutputAudioDeviceStreamASIOChannel&>(*list.Outputs[3].Stream);
    EXPECT_EQ(list.Outputs[3].Level, 2);
    EXPECT_EQ(mono.ChannelNumber, 1);
    EXPECT_EQ(mono.Name, name + " 2 " + mono.ChannelName);
    EXPECT_EQ(mono.ID, "Input: ASIO " + mono.Name + " " + driver);
    EXPECT_EQ(list.FindOutputDeviceStream(mono.ID), &mono);
    EXPECT_EQ(list.FindInputDeviceStream(mono.ID), nullptr);
    EXPECT_EQ(mono.LegacyID, "Output: ASIO " + mono.Name + " " + driver);
    // Both IDs lead to the same object, not to a second entry.
    EXPECT_EQ(list.FindOutputDeviceStream(mono.LegacyID), &mono);
    EXPECT_EQ(usage->RootOutputDevice, list.Outputs[0].Stream.get());
}

TEST_F(EngineJackTest, PairOneTwoToPairThreeFour_CarriesTheSignal_AndTheCountsFollowTheStreams) {
    TInputAudioDeviceStream& inRoot = *usage->RootInputDevice;
    TOutputAudioDeviceStream& outRoot = *usage->RootOutputDevice;
    inRoot.Enable();
    ASSERT_TRUE(inRoot.GetEnabled());
    EXPECT_EQ(usage->RefCount, 1);
    InPair(0).Enable();
    InPair(2).Enable();
    ASSERT_TRUE(InPair(0).GetEnabled() && InPair(2).GetEnabled());
    // The first pair split after the root's own six fetches; later ones read.
    EXPECT_FALSE(BASS_ChannelFlags(InPair(0).SourceChannel, 0, 0) & BASS_SPLIT_SLAVE);
    // A zero mask changes no flag and just returns the current ones. A slave split takes data only
    // from the splitter's buffer and never pulls from the source itself.
    EXPECT_TRUE(BASS_ChannelFlags(InPair(2).SourceChannel, 0, 0) & BASS_SPLIT_SLAVE);
    outRoot.Enable();
    OutPair(1).Enable();
    ASSERT_TRUE(outRoot.GetEnabled() && OutPair(1).GetEnabled());
    // Each enabled stream counts once, roots included: two roots, two input pairs and one output
    // pair.
    EXPECT_EQ(usage->RefCount, 5);
    // The input side alone: the root and its two pairs.
    EXPECT_EQ(usage->InChannelRefCount, 3);
    EXPECT_NE(usage->OutMixer, 0u);
    ASSERT_EQ(usage->OutputLevels.size(), 8u);

    float cells[16] = {};
    // One row per device output and one column per channel of the pair, stored row by row. Pair
    // 3/4 is rows 2 and 3, so only cells[4] and cells[7] are 1 and the pair reaches no other
    // output.
    ASSERT_TRUE(BASS_Mixer_ChannelGetMatrix(OutPair(1).Channel, cells));
    for (int row = 0; row < 8; ++row)
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(c));
            EXPECT_EQ(cells[row * 2 + c], (row == 2 && c == 0) || (row == 3 && c == 1) ? 1.0f : 0.0f);
        }

    OutPair(1).AddInputDeviceStream(&InPair(0));
    ASSERT_EQ(usage->InputDevicesAssigned.size(), 1u);
    // Two, not four: pair 5/6 is enabled but has no route, and only routed channels count as
    // active.
    EXPECT_EQ(usage->GetActiveInputChannelCount(), 2);
    EXPECT_EQ(usage->GetActiveOutputChannelCount(), 2);

    const std::string metroName = lmx::test::uniqueName("metro");
    lmx::peer::Process metro;
    // 300 beeps a minute come every 200 ms and last 150 ms, so the 2.5 s of polling below spans
    // about twelve.
    ASSERT_TRUE(metro.start({"jack_metro", "-n", metroName, "-b", "300", "-f", "440", "-A", "0.5", "-D", "150"}));
    std::vector<std::string> beeps;
    ASSERT_TRUE(lmx::peer::waitUntil([&] { return !(beeps = gJack->ports("^" + metroName + ":", false, true)).empty(); },
                                     5s, 50ms));
    const auto ins = gJack->ports("^lanternmix.*:capture_[12]$", true, false);
    ASSERT_EQ(ins.size(), 2u);
    for (const auto& port : ins) ASSERT_TRUE(gJack->connect(beeps[0], port));

    std::vector<float> highest(8, 0.0f);
    const auto until = std::chrono::steady_clock::now() + 2500ms;
    while (std::chrono::steady_clock::now() < until) {
        // The level drops between beeps, so only the highest value seen is kept. A period of 256
        // frames lasts 5.8 ms at 44100 Hz, and a look every 2 ms falls into each one more than
        // once.
        for (std::size_t c = 0; c < 8; ++c) highest[c] = std::max(highest[c], usage->OutputLevels[c]);
        std::this_thread::sleep_for(2ms);
    }
    metro.stop();
    EXPECT_NEAR(highest[2], 0.5f, 0.05f);
    EXPECT_NEAR(highest[3], 0.5f, 0.05f);
    // Exactly zero, not nearly: the matrix sends nothing of the pair to these channels.
    for (std::size_t c : {0u, 1u, 4u, 5u, 6u, 7u}) EXPECT_EQ(highest[c], 0.0f) << "channel " << c;

    // Releasing in order: a pair without a route, then the routed pair (its
    // root, without a route of its own, goes with it), then the outputs.
    InPair(2).Disable(nullptr, false);
    EXPECT_FALSE(InPair(2).GetEnabled());
    EXPECT_TRUE(inRoot.GetEnabled());
    // Down from 5 by the one pair; the root stays because pair 1/2 still uses it.
    EXPECT_EQ(usage->RefCount, 4);
    InPair(0).Disable(&OutPair(1), false);
    EXPECT_FALSE(InPair(0).GetEnabled());
    EXPECT_FALSE(inRoot.GetEnabled());
    // Down by two, for the routed pair and the input root that left with it. The output root and
    // its pair remain.
    EXPECT_EQ(usage->RefCount, 2);
    EXPECT_EQ(usage->InChannelRefCount, 0);
    EXPECT_TRUE(usage->InputDevicesAssigned.empty());
    // Disabling the output root takes its pair along, which brings the count from 2 to 0 in one
    // call.
    outRoot.Disable();
    EXPECT_FALSE(OutPair(1).GetEnabled());
    EXPECT_FALSE(outRoot.GetEnabled());
    EXPECT_EQ(usage->RefCount, 0);
    EXPECT_EQ(usage->OutMixer, 0u);
    EXPECT_EQ(usage->InChannel, 0u);
    EXPECT_FALSE(BASS_ASIO_SetDevice(0));  // released
}

// The meters read a stream's visualisation split: the device input, a pair
// and a mono channel each show the level that plays (the beeps at 0.5, the
// peak read-out's -6.0 dB), not a dark bar.
TEST_F(EngineJackTest, EachInputStreamsMeterShowsTheLevelOfItsSignal) {
    TInputAudioDeviceStream& inRoot = *usage->RootInputDevice;
    TOutputAudioDeviceStream& outRoot = *usage->RootOutputDevice;
    inRoot.Enable();
    InPair(0).Enable();
    // Entry 1 is the first mono channel after pair 1/2, so it hears the same port as the pair's
    // left side.
    TInputAudioDeviceStream& mono = *usage->InputDevices[1];  // capture_1 on its own
    ASSERT_EQ(mono.Shape(), TStreamShape::Mono);
    mono.Enable();
    outRoot.Enable();
    OutPair(1).Enable();
    OutPair(1).AddInputDeviceStream(&InPair(0));
    OutPair(1).AddInputDeviceStream(&mono);

    const std::string metroName = lmx::test::uniqueName("metro");
    lmx::peer::Process metro;
    ASSERT_TRUE(metro.start({"jack_metro", "-n", metroName, "-b", "300", "-f", "440", "-A", "0.5", "-D", "150"}));
    std::vector<std::string> beeps;
    ASSERT_TRUE(
        lmx::peer::waitUntil([&] { return !(beeps = gJack->ports("^" + metroName + ":", false, true)).empty(); }, 5s, 50ms));
    for (const auto& port : gJack->ports("^lanternmix.*:capture_[12]$", true, false)) ASSERT_TRUE(gJack->connect(beeps[0], port));

    // `channels` is how many channels of a stream are checked, not how many it has: the device has
    // eight, and only the first two are fed.
    struct Meter {
        const char* name;
        TInputAudioDeviceStream* stream;
        int channels;
        float highest[2];
    } meters[] = {{"device", &inRoot, 2, {}}, {"pair 1/2", &InPair(0), 2, {}}, {"mono 1", &mono, 1, {}}};
    const auto until = std::chrono::steady_clock::now() + 2500ms;
    while (std::chrono::steady_clock::now() < until) {
        for (Meter& m : meters) {
            // Eight floats because the call writes one level per channel and the device stream has
            // eight; the pair and the mono channel fill only the first ones.
            float levels[8] = {};
            // Each read covers 50 ms and, without flags, returns peaks. Reads come every 20 ms and
            // the beeps pause for 50 ms, so the maximum over the whole loop is what counts.
            ASSERT_TRUE(BASS_ChannelGetLevelEx(m.stream->VisualisationChannel, levels, 0.05f, 0)) << m.name;
            for (int c = 0; c < m.channels; ++c) m.highest[c] = std::max(m.highest[c], levels[c]);
        }
        std::this_thread::sleep_for(20ms);
    }
    metro.stop();
    for (const Meter& m : meters)
        for (int c = 0; c < m.channels; ++c) EXPECT_NEAR(m.highest[c], 0.5f, 0.05f) << m.name << ", channel " << c;

    mono.Disable(&OutPair(1), false);
    InPair(0).Disable(&OutPair(1), false);
    // The root was never disabled by name; it goes when its last routed stream does.
    EXPECT_FALSE(inRoot.GetEnabled());
    outRoot.Disable();
    EXPECT_EQ(usage->RefCount, 0);
}

TEST_F(EngineJackTest, AllPairsRecordingOfTheInputRoot_PlacesEachRoutedPairOnItsOwnChannels) {
    lmx::test::TempFolder dir;
    TInputAudioDeviceStream& inRoot = *usage->RootInputDevice;
    TOutputAudioDeviceStream& outRoot = *usage->RootOutputDevice;
    inRoot.Enable();
    InPair(0).Enable();
    InPair(2).Enable();
    outRoot.Enable();
    OutPair(1).Enable();
    TAudioDeviceRecording& r = inRoot.DeviceRecording;
    r.FileName = dir.file("pairs.wav");
    r.EncodingPresetType = eptWAV;
    // The negative count asks for all routed pairs side by side instead of a fixed stereo file:
    // two routed pairs give the four channels checked below.
    r.Channels = -2;
    r.SampleRate = 44100;
    try {
        // Both pairs are enabled at this point, yet the start must fail, because a pair counts as
        // active only with a route.
        inRoot.StartRecording();
        ADD_FAILURE() << "no exception";
    } catch (const EAudioEngineError& e) {
        EXPECT_EQ(std::string(e.what()), "There are no active channel pairs for the device " + inRoot.Name + ".");
    }
    // The routes are all that changes; the second start uses the same recording settings.
    OutPair(1).AddInputDeviceStream(&InPair(0));
    OutPair(1).AddInputDeviceStream(&InPair(2));

    const std::string metroName = lmx::test::uniqueName("metro");
    lmx::peer::Process metro;
    ASSERT_TRUE(metro.start({"jack_metro", "-n", metroName, "-b", "300", "-f", "440", "-A", "0.5", "-D", "150"}));
    std::vector<std::string> beeps;
    ASSERT_TRUE(lmx::peer::waitUntil([&] { return !(beeps = gJack->ports("^" + metroName + ":", false, true)).empty(); },
                                     5s, 50ms));
    // The first channel of pair 1/2 and the second of pair 5/6 carry the beeps.
    for (const char* port : {"capture_1", "capture_6"}) {
        const auto ins = gJack->ports(std::string("^lanternmix.*:") + port + "$", true, false);
        ASSERT_EQ(ins.size(), 1u);
        ASSERT_TRUE(gJack->connect(beeps[0], ins[0]));
    }
    std::this_thread::sleep_for(300ms);
    // 1.5 s hold about seven beeps, enough for the peak of each channel to reach the full 0.5.
    inRoot.StartRecording();
    std::this_thread::sleep_for(1500ms);
    inRoot.StopRecording();
    metro.stop();
    lmx::peer::Audio audio;
    std::string error;
    ASSERT_TRUE(lmx::peer::readWav(r.FileName, audio, &error)) << error;
    ASSERT_EQ(audio.channels, 4);
    ASSERT_GT(audio.frames(), 44100u / 2);
    // The file packs the routed pairs without a gap for pair 3/4: capture_1 lands on channel 0 and
    // capture_6, the second of pair 5/6, on channel 3. Feeding one side of each pair makes a swap
    // of sides or pairs visible.
    const double expected[4] = {0.5, 0.0, 0.0, 0.5};
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(lmx::peer::peak(audio.samples.data(), audio.frames(), 4, c), expected[c], 0.05) << "channel " << c;
    InPair(2).Disable(&OutPair(1), false);
    InPair(0).Disable(&OutPair(1), false);
    EXPECT_FALSE(inRoot.GetEnabled());
    outRoot.Disable();
    EXPECT_EQ(usage->RefCount, 0);
}

TEST_F(EngineJackTest, ADriverThatCannotOpen_RaisesWithTheAsioCode_AndCountsNothing) {
    // A record of the test's own, apart from the listed device, so its count starts at 0 and shows
    // only what the failed enables do. Declared outside the loop, it outlives the streams that
    // point to it.
    TASIODeviceUsage record;
    struct Case {
        bool input;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.input);
        std::unique_ptr<TAudioDeviceStream> s;
        if (c.input)
            s = std::make_unique<TInputAudioDeviceStream>();
        else
            s = std::make_unique<TOutputAudioDeviceStream>();
        s->DeviceType = dtASIO;
        s->DeviceNumber = 9;  // no such driver
        s->ASIODeviceUsage = &record;
        s->IsASIORoot = true;
        try {
            // Each branch casts back to the type created above, so that the input's or the
            // output's own Enable runs.
            if (c.input)
                static_cast<TInputAudioDeviceStream&>(*s).Enable();
            else
                static_cast<TOutputAudioDeviceStream&>(*s).Enable();
            ADD_FAILURE() << "no exception";
        } catch (const EAudioEngineError& e) {
            // 23 is the library's code for an illegal device number, carried into the text
            // unchanged.
            EXPECT_STREQ(e.what(), "Error: can't initialize selected ASIO device, BASS ASIO error code: 23");
        }
        EXPECT_FALSE(s->GetEnabled());
        EXPECT_EQ(record.RefCount, 0);
    }
}

TEST_F(EngineJackTest, LockAndUnLock_CountTheDeviceLock) {
    TOutputAudioDeviceStream& outRoot = *usage->RootOutputDevice;
    // The root alone is enough here; the lock belongs to the shared device record, not to a pair.
    outRoot.Enable();
    ASSERT_TRUE(outRoot.GetEnabled());
    outRoot.Lock();
    EXPECT_EQ(usage->LockCount, 1);
    outRoot.UnLock();
    EXPECT_EQ(usage->LockCount, 0);
    outRoot.UnLock();  // nothing recorded: nothing released
    // The count stops at 0: at -1 the next Lock would only bring it back to 0 and the device would
    // count as unlocked.
    EXPECT_EQ(usage->LockCount, 0);
    outRoot.Disable();
    EXPECT_EQ(usage->RefCount, 0);
}

}  // namespace
