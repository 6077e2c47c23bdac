// The engine on ALSA test PCMs (DirectSound family): a file capture PCM into
// outputs without a device, recorded to every encoder format; master and
// slave route splits, removal, swap, monitor routes, restored and faded
// matrices. The capture PCM is unclocked; the layer paces it.
#include "AudioDevices.h"
#include "DeviceListing.h"
#include "EngineTestSupport.h"
#include "Recording.h"

#include "AsoundrcWriter.h"
#include "Signals.h"
#include "TempFolder.h"
#include "Wav.h"

#include "bass.h"
#include "bassmix.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <thread>

using namespace lanternmix;
using namespace std::chrono_literals;

namespace {

// Sends known noise through the running engine in real time and checks what the recordings, or the
// raw file behind an output PCM, contain. The environment writes the noise and the ALSA
// configuration and starts the engine once; the fixture then opens the capture device and two
// outputs without a device for each test and takes them down again. Tests add routes from the
// input to an output, wait where the level matters, record, and compare samples, levels or
// durations. Time limits leave slack on both sides, because sleeps and the clock thread depend on
// the machine's load.
constexpr int kRate = 44100;
// Owned by AlsaConfig and valid from its SetUp to its TearDown. The tests share this folder, and
// an existing take changes the name of the next one, so separate takes use separate file names.
lmx::test::TempFolder* gDir = nullptr;
// Interleaved: frame f has its left sample at 2 * f and its right one at 2 * f + 1. Searches below
// rely on this layout.
std::vector<float> gInfile;  // what lmx_in delivers, stereo

class AlsaConfig : public ::testing::Environment {
public:
    // The order matters: the raw file is written before the configuration that names it, and the
    // configuration is installed before the engine starts and looks for PCMs. After a fatal
    // failure here gtest runs no tests.
    void SetUp() override {
        gDir = new lmx::test::TempFolder("lmx-engine-alsa");
        // Noise lets a test find a take's place in the file from a few frames. A periodic signal
        // would match at many places.
        gInfile = lmx::peer::noise(2, kRate * 30, 0.5, 991);
        ASSERT_TRUE(lmx::peer::writeRawFloat(gDir->file("in.raw"), gInfile));
        lmx::peer::AsoundrcWriter rc;
        rc.addInfile("lmx_in", gDir->file("in.raw"), "Lanternmix engine file input")
            .addFile("lmx_file", gDir->file("out.raw"), "Lanternmix engine file output");
        ASSERT_TRUE(rc.install(gDir->file("asoundrc")));
        ASSERT_TRUE(InitializeAudioEngine());
    }
    void TearDown() override {
        delete gDir;
        gDir = nullptr;
    }
};
::testing::Environment* const gConfig = ::testing::AddGlobalTestEnvironment(new AlsaConfig);

class EngineAlsaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the streams are used, so that stops are counted from the start of the
        // test.
        SetMessageService(&messages);
        list.ListInputDevicesDS();
        in = list.FindInputDeviceStream("Input: DS lmx_in");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->Name, "Lanternmix engine file input");
        EXPECT_EQ(in->DeviceType, dtDS);
        // The type has to be set before Enable, which raises "Unknown output device type." on a
        // stream left at its defaults.
        for (auto* o : {&a, &b}) {
            o->DeviceType = dtNULL;
            o->SampleRate = kRate;
        }
        // The two IDs must differ: a route remembers its output by ID, and a stored record is
        // matched to its output through it.
        a.ID = "Output: NULL A";
        a.Name = "A";
        b.ID = "Output: NULL B";
        b.Name = "B";
        in->Enable();
        ASSERT_TRUE(in->GetEnabled());
        a.Enable();
        b.Enable();
        ASSERT_TRUE(a.GetEnabled() && b.GetEnabled());
    }
    // Routes are taken off while both ends still exist, then the outputs close, and the list is
    // cleared last because `in` was obtained from it. The message service is reset at the end
    // since `messages` dies with the fixture and the engine would keep a dangling pointer.
    void TearDown() override {
        in->DisableAll();
        b.DisableAllSources();
        a.DisableAllSources();
        a.Disable();
        b.Disable();
        list.Clear();
        SetMessageService(nullptr);
    }
    // Records `s` to a float WAV for `seconds` and reads it back.
    lmx::peer::Audio Record(TAudioDeviceStream& s, double seconds, const std::string& name) {
        // Set anew for each take, because StartRecording replaces the name when the file already
        // exists.
        s.DeviceRecording.FileName = gDir->file(name);
        s.DeviceRecording.EncodingPresetType = eptWAV;
        s.DeviceRecording.BitDepth = abd32bitfloat;
        s.DeviceRecording.Channels = -1;
        s.DeviceRecording.SampleRate = kRate;
        s.StartRecording();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        s.StopRecording();
        lmx::peer::Audio audio;
        std::string error;
        // Reads the name from the stream, which is the one really written. EXPECT is needed here,
        // as gtest's ASSERT macros return without a value and do not compile in a function that
        // returns one.
        EXPECT_TRUE(lmx::peer::readWav(s.DeviceRecording.FileName, audio, &error)) << error;
        return audio;
    }
    lmx::mixertest::RecordingMessages messages;
    TAudioDeviceList list;
    TInputAudioDeviceStream* in = nullptr;
    TOutputAudioDeviceStream a, b;
};

// A mask of 0 changes nothing, so the call only returns the current flags. On a dead handle BASS
// returns -1, which has all bits set and reads as a slave split.
DWORD FlagsOf(THandle h) { return BASS_ChannelFlags(h, 0, 0); }

// The take comes from the input stream, not from `a`, so the fade-in of the route does not touch
// it. Float samples at an unchanged rate and channel count allow a comparison for equality instead
// of a tolerance.
TEST_F(EngineAlsaTest, CaptureIntoAnOutputWithoutDevice_RecordingHoldsTheInputsSamples) {
    a.AddInputDeviceStream(in);
    const lmx::peer::Audio rec = Record(*in, 1.5, "take.wav");
    ASSERT_EQ(rec.rate, kRate);
    ASSERT_EQ(rec.channels, 2);
    // At most what the wall time allows; less only by what a starved clock thread dropped.
    EXPECT_LE(rec.frames() / double(kRate), 1.8);
    EXPECT_GE(rec.frames() / double(kRate), 0.75);
    std::size_t first = 0;
    while (first < rec.samples.size() && rec.samples[first] == 0.0f) ++first;
    // Goes back to a left sample: if the first sound is at index 7, a right sample, the take is
    // compared from index 6.
    first -= first % 2;
    ASSERT_GT(rec.samples.size(), first + 2 * kRate / 2);
    // Where in the file the take starts: the first frames match exactly there.
    long at = -1;
    // Compares 32 samples, which are 16 frames, at each frame offset. The loop stops 32 frames
    // before the end, so 2 * off + k stays inside the input.
    for (std::size_t off = 0; off + 32 <= gInfile.size() / 2 && at < 0; ++off) {
        bool same = true;
        for (std::size_t k = 0; k < 32 && same; ++k) same = gInfile[2 * off + k] == rec.samples[first + k];
        if (same) at = static_cast<long>(off);
    }
    ASSERT_GE(at, 0);
    std::size_t mismatches = 0;
    // Both lengths are in samples, hence 2 * at. The shorter remainder limits the comparison.
    const std::size_t n = std::min(rec.samples.size() - first, gInfile.size() - 2 * at);
    for (std::size_t i = 0; i < n; ++i) mismatches += rec.samples[first + i] != gInfile[2 * at + i];
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(messages.stoppedRecordings, 1);
}

TEST_F(EngineAlsaTest, DisablingARecordingStream_EndsThePumpBeforeTheMixerGoes_AndTheFileIsWhole) {
    a.AddInputDeviceStream(in);
    TAudioDeviceRecording& r = in->DeviceRecording;
    r.FileName = gDir->file("cut-short.wav");
    r.EncodingPresetType = eptWAV;
    r.Channels = -1;
    in->StartRecording();
    // The pump has to be running here, or the checks after Disable would pass without a thread
    // ever having been ended.
    ASSERT_TRUE(r.ProcessingThread && r.ProcessingThread->Running());
    std::this_thread::sleep_for(600ms);
    in->Disable(&a, false);  // the last route: the device goes, and the recording with it
    EXPECT_FALSE(in->GetEnabled());
    EXPECT_FALSE(r.RecordingActive);
    EXPECT_EQ(r.ProcessingThread, nullptr);
    EXPECT_EQ(r.RecordingMixerStream, 0u);
    // Exactly one message: ending the recording through Disable reports the stop just as
    // StopRecording does, and not twice.
    EXPECT_EQ(messages.stoppedRecordings, 1);
    lmx::peer::Audio audio;
    std::string error;
    ASSERT_TRUE(lmx::peer::readWav(r.FileName, audio, &error)) << error;
    EXPECT_LE(audio.frames() / double(kRate), 0.9);
    EXPECT_GE(audio.frames() / double(kRate), 0.2);
}

TEST_F(EngineAlsaTest, ASecondTakeInTheSameSecond_GetsANameOfItsOwn) {
    a.AddInputDeviceStream(in);
    // Stops time, so that takes two and three get the same date and the third needs the counter.
    // The engine is handed a pointer to this local object, so the clock is reset before the
    // function ends.
    struct FixedClock : TRecordingClock {
        TLocalTime Now() const override { return {2022, 3, 26, 14, 5, 9}; }
    } clock;
    SetRecordingClock(&clock);
    std::vector<std::string> names;
    for (int take = 0; take < 3; ++take) {
        // Start writes the name it chose back into FileName. Without this reset the third take
        // would ask for the dated name instead of same.wav.
        in->DeviceRecording.FileName = gDir->file("same.wav");
        in->DeviceRecording.EncodingPresetType = eptWAV;
        in->StartRecording();
        names.push_back(in->DeviceRecording.FileName);
        std::this_thread::sleep_for(150ms);
        in->StopRecording();
    }
    SetRecordingClock(nullptr);
    EXPECT_EQ(names[0], gDir->file("same.wav"));
    EXPECT_EQ(names[1], gDir->file("same - 2022.03.26 - 14-05-09.wav"));
    EXPECT_EQ(names[2], gDir->file("same - 2022.03.26 - 14-05-09 (2).wav"));
    // Three readable files under three names show that no take replaced an earlier one.
    for (const auto& n : names) {
        lmx::peer::Audio audio;
        EXPECT_TRUE(lmx::peer::readWav(n, audio)) << n;
    }
}

TEST_F(EngineAlsaTest, AnEncoderThatCannotStart_IsReported_AndNoRecordingShowsAsRunning) {
    a.AddInputDeviceStream(in);
    // This format runs an external program from below the program folder, so a folder that does
    // not exist makes the start fail.
    SetProgramFolder(gDir->file("no-program-here"));
    TAudioDeviceRecording& r = in->DeviceRecording;
    r.FileName = gDir->file("t.m4a");
    r.EncodingPresetType = eptQAAC;
    try {
        in->StartRecording();
        ADD_FAILURE() << "no exception";
    } catch (const EAudioEngineError& e) {
        // rfind with position 0 tests for a prefix only; the error code that follows is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Error while starting the encoder, BASS error code: ", 0), 0u) << e.what();
    }
    // A failed start has to leave the same state as no start: no flag, no thread, no mixer handle.
    EXPECT_FALSE(r.RecordingActive);
    EXPECT_EQ(r.ProcessingThread, nullptr);
    EXPECT_EQ(r.RecordingMixerStream, 0u);
}

TEST_F(EngineAlsaTest, EveryEncoderFormat_DecodesWithTheRightRateChannelsAndDuration) {
    a.AddInputDeviceStream(in);
    struct Case {
        TEncodingPresetType type;
        TAudioBitDepth depth;
        const char* file;
        const char* encoding;  // soxi's word for the samples, empty: not checked
    };
    const Case cases[] = {
        {eptWAV, abd32bitfloat, "f.wav", "Floating Point PCM"},
        {eptWAV, abd16bit, "s16.wav", "Signed Integer PCM"},
        {eptWAV, abd24bit, "s24.wav", "Signed Integer PCM"},
        {eptFLAC, abd16bit, "t.flac", "FLAC"},
        {eptLAME, abd32bitfloat, "t.mp3", "MPEG audio (layer I, II or III)"},
        {eptOGGVorbis, abd32bitfloat, "t.ogg", "Vorbis"},
        {eptOpusEnc, abd32bitfloat, "t.opus", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TAudioDeviceRecording& r = in->DeviceRecording;
        r.FileName = gDir->file(c.file);
        r.EncodingPresetType = c.type;
        r.BitDepth = c.depth;
        r.Channels = -1;
        r.SampleRate = kRate;
        r.BitRate = 128;
        // The output without a device is paced by a clock thread; on a starved
        // machine it drops periods it is late for (as a device would), and the
        // take is shorter than the wall time. Such a take is made again, twice
        // at most; the last one's file stays for the checks below.
        lmx::mixertest::FileInfo info;
        double took = 0.0;
        constexpr int kAttempts = 3;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const auto t0 = std::chrono::steady_clock::now();
            in->StartRecording();
            EXPECT_TRUE(r.RecordingActive);
            std::this_thread::sleep_for(1200ms);
            // The recorded time: from the start request to the stop request
            // (what the stop spends finishing the file adds no audio).
            took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            in->StopRecording();
            EXPECT_FALSE(r.RecordingActive);
            // Cleared for each attempt, so that values of the rejected take cannot reach the
            // checks after the loop.
            info = {};
            if (c.type == eptOpusEnc) {
                ASSERT_TRUE(lmx::mixertest::opusInfo(r.FileName, info));
            } else {
                ASSERT_TRUE(lmx::mixertest::soxInfo(r.FileName, info));
                EXPECT_EQ(info.encoding, c.encoding);
            }
            // With took = 1.21 and a file of 0.80 s the gap is 0.41, and the take is repeated. The
            // last attempt leaves the loop before the removal, so there is still a file to check.
            if (std::fabs(info.seconds - took) <= 0.3 || attempt + 1 == kAttempts) break;
            std::error_code ec;
            // The rejected file has to go and the name has to be set again, or the next start
            // would find it and choose a dated name.
            std::filesystem::remove(r.FileName, ec);
            r.FileName = gDir->file(c.file);
        }
        if (c.type == eptFLAC) {
            // flac -t decodes the whole file and checks it against its stored checksum, which the
            // header data read above does not cover.
            EXPECT_EQ(lmx::peer::Process::run({"flac", "-t", "-s", r.FileName}, {}, nullptr, 20000), 0);
        }
        EXPECT_EQ(info.rate, kRate);
        EXPECT_EQ(info.channels, 2);
        EXPECT_NEAR(info.seconds, took, 0.3);
    }
}

// A slave split reads only what is already in the splitter's buffer and does not pull from the
// source. If the remaining route kept that flag after the master left, nothing would fill the
// buffer and `b` would go silent.
TEST_F(EngineAlsaTest, RemovingTheMasterRoute_PromotesTheNextAndItsOutputKeepsSounding) {
    a.AddInputDeviceStream(in);
    b.AddInputDeviceStream(in);
    ASSERT_EQ(in->OutputChannels.size(), 2u);
    EXPECT_FALSE(FlagsOf(in->OutputChannels[0].SpliterChannel) & BASS_SPLIT_SLAVE);
    EXPECT_TRUE(FlagsOf(in->OutputChannels[1].SpliterChannel) & BASS_SPLIT_SLAVE);
    EXPECT_EQ(a.InputDevicesAssigned.size(), 1u);
    in->Disable(&a, false);
    ASSERT_EQ(in->OutputChannels.size(), 1u);
    EXPECT_TRUE(in->GetEnabled());
    EXPECT_TRUE(a.InputDevicesAssigned.empty());
    EXPECT_FALSE(FlagsOf(in->OutputChannels[0].SpliterChannel) & BASS_SPLIT_SLAVE);
    std::this_thread::sleep_for(1100ms);  // past the fade-in
    const lmx::peer::Audio rec = Record(b, 1.0, "b.wav");
    ASSERT_GT(rec.frames(), std::size_t(kRate / 2));
    // The flags alone do not prove that data flows, so the level on `b` is measured as well.
    EXPECT_GT(lmx::peer::rms(rec.samples.data(), rec.frames(), 2, 0), 0.2);
    // The last route going releases the device.
    in->Disable(&b, false);
    EXPECT_FALSE(in->GetEnabled());
    EXPECT_EQ(in->SourceChannel, 0u);
}

TEST_F(EngineAlsaTest, Swap_MovesTheRouteToTheNewOutput) {
    a.AddInputDeviceStream(in);
    in->SwapOutputDeviceStream(&a, &b);
    ASSERT_EQ(in->OutputChannels.size(), 1u);
    EXPECT_EQ(in->OutputChannels[0].OutputAudioDeviceStream, &b);
    EXPECT_EQ(in->OutputChannels[0].OutputDeviceID, b.ID);
    EXPECT_TRUE(a.InputDevicesAssigned.empty());
    ASSERT_EQ(b.InputDevicesAssigned.size(), 1u);
    // The moved route has the straight matrix, left to left and right to right.
    EXPECT_EQ(in->OutputChannels[0].MixingMatrix, (TBASSMixingMatrix{{1, 0}, {0, 1}}));
    std::this_thread::sleep_for(1100ms);
    const lmx::peer::Audio rec = Record(b, 0.8, "swap.wav");
    EXPECT_GT(lmx::peer::rms(rec.samples.data(), rec.frames(), 2, 1), 0.2);
    // The same call again: the route has already moved, so there is none to `a`, and the one to
    // `b` must stay as it is.
    in->SwapOutputDeviceStream(&a, &b);  // no route to a: nothing happens
    EXPECT_EQ(in->OutputChannels[0].OutputAudioDeviceStream, &b);
}

TEST_F(EngineAlsaTest, MonitorRoute_PlaysOnTheMonitorOutput) {
    a.AddInputDeviceStream(in);
    // The monitor route is kept apart from ordinary ones: the input holds one monitor output with
    // its ID, and the output lists the input in InputMonitorDevicesAssigned. Removal has to clear
    // both sides.
    b.AddInputMonitorDeviceStream(in);
    EXPECT_EQ(in->OutputMonitorDeviceID, b.ID);
    EXPECT_EQ(in->OutputMonitorAudioDeviceStream, &b);
    std::this_thread::sleep_for(1100ms);
    const lmx::peer::Audio rec = Record(b, 0.8, "monitor.wav");
    EXPECT_GT(lmx::peer::rms(rec.samples.data(), rec.frames(), 2, 0), 0.2);
    b.RemoveInputMonitorDeviceStream(in);
    EXPECT_TRUE(in->OutputMonitorDeviceID.empty());
    EXPECT_TRUE(b.InputMonitorDevicesAssigned.empty());
}

TEST_F(EngineAlsaTest, RoutesTakeOverTheirStoredRecord_KeepingItsMatrix) {
    // Has only an ID and settings, no stream and no split. Its matrix and both flags differ from
    // what a new route gets, so a record that was replaced instead of taken over would show.
    TOutputChannel stored;
    stored.OutputDeviceID = a.ID;
    stored.MixingMatrix = {{0, 1}, {1, 0}};
    stored.MixingMatrixEnabled = true;
    stored.MixingMatrixFaded = false;
    in->OutputChannels.push_back(stored);
    a.AddInputDeviceStream(in);
    b.AddInputDeviceStream(in);
    // One stored record and two added routes make two entries, not three: `a` fills the record
    // with its ID and `b`, which has none, is appended.
    ASSERT_EQ(in->OutputChannels.size(), 2u);
    // Bound after both routes are in, as adding an entry may move the others in memory.
    const TOutputChannel& r = in->OutputChannels[0];
    EXPECT_EQ(r.OutputAudioDeviceStream, &a);
    EXPECT_TRUE(r.MixingMatrixEnabled);
    EXPECT_FALSE(r.MixingMatrixFaded);
    EXPECT_EQ(r.MixingMatrix, (TBASSMixingMatrix{{0, 1}, {1, 0}}));
    EXPECT_EQ(r.DefaultMixingMatrix, (TBASSMixingMatrix{{1, 0}, {0, 1}}));
    // BASSmix stores one row per output channel with one column per input channel. The first two
    // cells are therefore the left output's gains, 0 from the left input and 1 from the right.
    float cells[4] = {};
    ASSERT_TRUE(BASS_Mixer_ChannelGetMatrix(r.SpliterChannel, cells));
    EXPECT_EQ(cells[0], 0.0f);
    EXPECT_EQ(cells[1], 1.0f);
    // The first record to get a split is the master.
    EXPECT_FALSE(FlagsOf(r.SpliterChannel) & BASS_SPLIT_SLAVE);
    const TOutputChannel& fresh = in->OutputChannels[1];
    EXPECT_FALSE(fresh.MixingMatrixEnabled);
    EXPECT_TRUE(fresh.MixingMatrixFaded);
    EXPECT_EQ(fresh.MixingMatrix, fresh.DefaultMixingMatrix);
}

// Level of channel 0 in windows of 20 ms.
std::vector<double> Envelope(const lmx::peer::Audio& a) {
    std::vector<double> out;
    // 44100 / 50 = 882 frames. `at` counts frames, so the sample offset is twice that, and a
    // remainder shorter than a window is dropped.
    const std::size_t w = kRate / 50;
    for (std::size_t at = 0; at + w <= a.frames(); at += w) out.push_back(lmx::peer::rms(a.samples.data() + at * 2, w, 2, 0));
    return out;
}

// Seconds from the first window below 90 % of the level before the change
// (windows 5 to 14, inside the first 400 ms) to the first below 10 %.
double FallTime(const std::vector<double>& env) {
    double plateau = 0.0;
    // Averages windows 5 to 14, which are 0.1 to 0.3 s. The tests change the matrix about 0.4 s
    // into the take, near window 20, so this part is still at full level.
    for (std::size_t i = 5; i < 15 && i < env.size(); ++i) plateau += env[i] / 10.0;
    int hi = -1, lo = -1;
    for (std::size_t i = 15; i < env.size(); ++i) {
        if (hi < 0 && env[i] < 0.9 * plateau) hi = static_cast<int>(i);
        if (lo < 0 && env[i] < 0.1 * plateau) lo = static_cast<int>(i);
    }
    // For example, a linear one-second fade from window 20 crosses 90 % near window 25 and 10 %
    // near window 65: 40 * 0.02 = 0.8 s. A silent take or one that does not fall gives -1, which
    // is below the lower limit of both cases.
    return plateau < 0.1 || hi < 0 || lo < 0 ? -1.0 : (lo - hi) * 0.02;
}

TEST_F(EngineAlsaTest, MatrixChange_FadesOverOneSecondWhenAsked_AtOnceOtherwise) {
    a.AddInputDeviceStream(in);
    std::this_thread::sleep_for(1100ms);
    EXPECT_FALSE(in->ApplyChannelMatrix(&b, {{0, 0}, {0, 0}}, true));  // not routed there
    // An empty matrix is refused even for an output that has a route.
    EXPECT_FALSE(in->ApplyChannelMatrix(&a, {}, true));
    struct Case {
        bool faded;
        double low, high;
    };
    for (const Case c : {Case{true, 0.6, 1.0}, Case{false, 0.0, 0.1}}) {
        SCOPED_TRACE(c.faded);
        // The first case ends muted, so the second needs full level again, set without a fade to
        // be there at once.
        ASSERT_TRUE(in->ApplyChannelMatrix(&a, {{1, 0}, {0, 1}}, false));
        std::this_thread::sleep_for(200ms);
        // Recorded at the output, because the matrix acts on the way from the input into the
        // output's mixer and would not show in a take of the input.
        TAudioDeviceRecording& r = a.DeviceRecording;
        r.FileName = gDir->file(c.faded ? "fade.wav" : "cut.wav");
        r.EncodingPresetType = eptWAV;
        r.Channels = -1;
        r.SampleRate = kRate;
        a.StartRecording();
        std::this_thread::sleep_for(400ms);
        ASSERT_TRUE(in->ApplyChannelMatrix(&a, {{0, 0}, {0, 0}}, c.faded));
        EXPECT_FALSE(in->OutputChannels[0].MixingMatrixEnabled);  // the caller's flag
        // Longer than the one-second fade, so that the fall below 10 % is inside the take.
        std::this_thread::sleep_for(1500ms);
        a.StopRecording();
        lmx::peer::Audio rec;
        ASSERT_TRUE(lmx::peer::readWav(r.FileName, rec));
        const std::vector<double> env = Envelope(rec);
        const double fall = FallTime(env);
        EXPECT_GE(fall, c.low);
        EXPECT_LE(fall, c.high);
    }
}

TEST_F(EngineAlsaTest, DirectSoundOutput_PlaysTheRouteIntoTheFilePcm) {
    list.ListOutputDevicesDS();
    TOutputAudioDeviceStream* ds = list.FindOutputDeviceStream("Output: DS lmx_file");
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->Name, "Lanternmix engine file output");
    // The same rate as the input file; a resampled signal would not hold the input's exact
    // samples.
    ds->SampleRate = kRate;
    ds->Enable();
    ASSERT_TRUE(ds->GetEnabled());
    ds->AddInputDeviceStream(in);
    std::this_thread::sleep_for(3000ms);
    // The route and the device are closed before the file is read, so nothing is still writing to
    // it.
    in->Disable(ds, false);
    ds->Disable();
    EXPECT_FALSE(ds->GetEnabled());
    const std::vector<float> got = lmx::peer::readRawFloat(gDir->file("out.raw"));
    std::size_t first = 0;
    while (first < got.size() && got[first] == 0.0f) ++first;
    first -= first % 2;
    // After the one-second fade the file holds runs of the input's samples,
    // exactly. A block the device played as silence while the graph was busy
    // (a loaded machine) breaks a run, so runs are looked up one by one.
    const std::size_t from = first + 2 * kRate * 11 / 10;
    ASSERT_GT(got.size(), from + 2 * kRate / 2) << "too little reached the file: " << got.size() << " from " << first;
    std::unordered_map<std::uint64_t, std::size_t> frameAt;  // first frame's bits -> frame in the input
    // Packs the bit patterns of both channels into 64 bits, left in the upper half, so the lookup
    // needs equal bits and no float comparison.
    auto key = [](const float* f) {
        std::uint32_t l, r;
        std::memcpy(&l, f, 4);
        std::memcpy(&r, f + 1, 4);
        return (std::uint64_t(l) << 32) | r;
    };
    // emplace keeps the first frame when two have the same key.
    for (std::size_t f = 0; f < gInfile.size() / 2; ++f) frameAt.emplace(key(&gInfile[2 * f]), f);
    constexpr std::size_t kRun = 256;
    std::size_t runs = 0, exact = 0;
    // Half a second is 44100 samples, and 44100 / 512 gives 86 whole runs.
    for (std::size_t at = from; at + 2 * kRun <= std::min(got.size(), from + std::size_t(2 * kRate / 2)); at += 2 * kRun) {
        ++runs;
        const auto it = frameAt.find(key(&got[at]));
        // A run whose first frame is unknown, or whose match would reach past the input's end,
        // counts in `runs` but not as exact.
        if (it == frameAt.end() || 2 * (it->second + kRun) > gInfile.size()) continue;
        exact += std::equal(got.begin() + at, got.begin() + at + 2 * kRun, gInfile.begin() + 2 * it->second);
    }
    ASSERT_GT(runs, 50u);
    // Of 86 runs, 86 * 8 / 10 = 68 have to match.
    EXPECT_GE(exact, runs * 8 / 10) << exact << " of " << runs << " runs exact";
    // The fade: the first sounding tenth of a second is far below full level.
    EXPECT_LT(lmx::peer::rms(got.data() + first, kRate / 10, 2, 0), 0.1 * 0.29);
}

// Both streams keep their default type, which Enable does not accept. The calls are wrapped in
// functions so that one loop checks both messages.
TEST_F(EngineAlsaTest, UnknownTypes_RaiseTheirMessages) {
    TInputAudioDeviceStream unknownIn;
    TOutputAudioDeviceStream unknownOut;
    struct Case {
        std::function<void()> enable;
        const char* message;
    };
    for (const Case& c : {Case{[&] { unknownIn.Enable(); }, "Unknown input device type."},
                          Case{[&] { unknownOut.Enable(); }, "Unknown output device type."}}) {
        try {
            c.enable();
            ADD_FAILURE() << "no exception";
        } catch (const EAudioEngineError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
