// The rules behind the meters, the settings file, the sleep timer, the buffer
// graph, the recording panel and the plug-in editor's files, without windows.
#include "AudioDevices.h"
#include "BufferGraphModel.h"
#include "DialogLastSettings.h"
#include "IniFile.h"
#include "LevelMeterModel.h"
#include "RecordingPanelRules.h"
#include "SettingsFile.h"
#include "SleepTimerRules.h"
#include "VSTPluginPresets.h"

#include "TempFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lanternmix;

namespace {

/// An INI text as the store writes it: CR LF line ends and a blank line
/// before every section after the first.
std::string Dos(const std::string& Unix) {
    std::string Out;
    for (std::size_t i = 0; i < Unix.size(); ++i) {
        if (Unix[i] == '[' && i > 0 && Unix[i - 1] == '\n') Out += "\r\n";
        // For example "[A]\nx=1\n[B]\n" becomes "[A]\r\nx=1\r\n\r\n[B]\r\n". The blank line is
        // added before the bracket itself is copied.
        if (Unix[i] == '\n') Out += '\r';
        Out += Unix[i];
    }
    return Out;
}

TEST(LevelMeterModel, GeometryOfTheInputMeter) {
    TLevelMeterModel M;
    // Of the 288 pixels of height 284 are left for a bar, and two bars of 39 take 78 of the 82
    // pixels of width.
    M.Initialize(2, 82, 288);
    EXPECT_EQ(M.BarWidth(), 39);
    EXPECT_EQ(M.BarHeight(), 284);
    const std::vector<int> Lines = M.DivisionLines();
    // 284 / 20 = 14.2 per line: lines at 14, 28, 43 (42.6), ..., the 20th at 284,
    // then one more (298) at or past the bottom ends the scale.
    ASSERT_EQ(Lines.size(), 21u);
    EXPECT_EQ(Lines[0], 14);
    EXPECT_EQ(Lines[2], 43);
    EXPECT_EQ(Lines[19], 284);
    EXPECT_GE(Lines.back(), 288);
    EXPECT_EQ(M.BarLeft(1), 41);
    EXPECT_EQ(M.MaskBottom(0), 1 + 284 + 1);  // nothing held: the mask covers the whole bar

    M.Initialize(0, 82, 250);
    EXPECT_EQ(M.Channels(), 2);  // no channels draws two bars
}

TEST(LevelMeterModel, HoldsClampsAndDecaysPerTick) {
    TLevelMeterModel M;
    // A height of 104 gives a bar of 100 pixels, so one pixel stands for 0.01 of the level.
    M.Initialize(2, 82, 104);
    M.SetChannel(0, 0.75);
    M.SetChannel(1, 7.0);
    M.SetChannel(2, 0.5);  // beyond the channels: ignored
    M.SetChannel(-1, 0.5);
    EXPECT_DOUBLE_EQ(M.Held(0), 0.75);
    EXPECT_DOUBLE_EQ(M.Held(1), 1.0);
    // At full level nothing of the bar is covered: of the 1 + 100 + 1 that an empty channel would
    // give, only the 2 pixels of edge remain.
    EXPECT_EQ(M.MaskBottom(1), 2);
    M.SetChannel(0, 0.5);  // lower values do not pull the bar down
    EXPECT_DOUBLE_EQ(M.Held(0), 0.75);
    // One tick takes 0.018 off, so ten ticks bring 0.75 down to 0.57.
    for (int t = 0; t < 10; ++t) M.Decay();
    EXPECT_NEAR(M.Held(0), 0.75 - 10 * kMeterDecayPerTick, 1e-12);
    // A second of silence (50 ticks) takes 0.9 of the height off; levels stop at 0.
    for (int t = 0; t < 40; ++t) M.Decay();
    // Channel 0 would be at 0.75 - 0.9 = -0.15 by now and has to stop at 0, while channel 1
    // started from the clamped 1.0 and still has 0.1 left.
    EXPECT_DOUBLE_EQ(M.Held(0), 0.0);
    EXPECT_NEAR(M.Held(1), 1.0 - 50 * kMeterDecayPerTick, 1e-12);
    EXPECT_NEAR(M.Held(1), 0.1, 1e-12);
    M.SetChannel(1, -3.0);
    EXPECT_GE(M.Held(1), 0.0);
}

TEST(LevelMeterModel, ScaleAndPeakTexts) {
    struct Case {
        float Level;
        double Position;
        const char* Text;
        bool Red;
    };
    // Full scale sits at 0.75 and each dB moves the position by about 0.01, so +6.02 dB gives
    // about 0.81. Red means above full scale: 1.0 itself is not red. 0.999 is -0.009 dB and must
    // show as "0.0 dB", without a sign.
    const Case Cases[] = {
        {1.0f, 0.75, "0.0 dB", false},
        {2.0f, 0.8103, "+6.0 dB", true},
        {0.5f, 0.6897, "-6.0 dB", false},
        {0.0f, 0.0, "-inf dB", false},
        {0.999f, 0.75, "0.0 dB", false},
        {1e-6f, 0.0, "-120.0 dB", false},  // below -75 dBFS the position is negative: SetChannel clamps it
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        // The position is left out for the two lowest levels: at 0 the logarithm is not finite,
        // and 1e-6 lies at about -0.45, not at the 0.0 in the table. Their texts are still
        // checked.
        if (C.Level > 1e-5f) {
            EXPECT_NEAR(LevelToMeterPosition(C.Level), C.Position, 1e-3);
        }
        const TPeakText T = PeakReadoutText(C.Level);
        EXPECT_EQ(T.Text, C.Text);
        EXPECT_EQ(T.Red, C.Red);
    }
}

TEST(LevelMeterModel, PeakProcsRaiseToTheLargestMagnitude) {
    std::atomic<float> Peak{0.0f};
    // The largest magnitude comes from a negative sample. The NAN stands last so that it meets a
    // peak already set and must not replace it.
    const float F[] = {0.1f, -0.8f, 0.3f, NAN};
    // The length is in bytes, 16 for these four floats, and the peak to raise is handed over as
    // the user pointer. The cast only fits the callback's signature: the array is const, so the
    // callback may read it but must never write to it.
    PeakDSPProcFloat(0, 0, const_cast<float*>(F), sizeof F, &Peak);
    EXPECT_FLOAT_EQ(Peak.load(), 0.8f);
    // A quieter buffer must leave the peak of the earlier one in place.
    const float Quiet[] = {0.2f};
    PeakDSPProcFloat(0, 0, const_cast<float*>(Quiet), sizeof Quiet, &Peak);
    EXPECT_FLOAT_EQ(Peak.load(), 0.8f);
    std::atomic<float> Peak16{0.0f};
    // The magnitude of -32768 does not fit in a short, so it has to be taken in a wider type.
    // Divided by 32767 it comes out slightly above 1.
    const short S[] = {100, -32768, 5};
    PeakDSPProc16Bit(0, 0, const_cast<short*>(S), sizeof S, &Peak16);
    EXPECT_FLOAT_EQ(Peak16.load(), 32768.0f / 32767.0f);
}

TEST(SettingsFile, DefaultsKeysAndClamps) {
    struct Case {
        const char* Name;
        const char* Text;
        int Buffer;
        int RateIndex;
        bool Event;
    };
    // Numbers out of range are held to 1..5000 for the buffer, but a rate index outside the table
    // becomes -1, meaning no choice. Any non-zero Event counts as true. "1e3" and "yes" are not
    // integers and give the defaults, 250 and false.
    const Case Cases[] = {
        {"no file", "", 250, 0, false},
        {"buffer 0", "[WASAPI]\nBuffer size=0\nEvent=7\n", 1, 0, true},
        {"buffer 99999", "[WASAPI]\nBuffer size=99999\n", 5000, 0, false},
        {"rate index 9", "[Settings]\nDefault sample rate=9\n", 250, -1, false},
        {"rate index 3, junk values", "[Settings]\nDefault sample rate=3\n[WASAPI]\nBuffer size=1e3\nEvent=yes\n", 250, 3, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TIniFile Ini;
        Ini.LoadFromText(C.Text);
        TSettingsValues V;
        // None of the texts has a folder key, so the loader must leave this value as it was.
        V.VSTDSPFolder = "/opt/lanternmix/VST DSP plugins/";
        LoadSettings(Ini, V);
        EXPECT_EQ(V.WASAPIBufferSize, C.Buffer);
        EXPECT_EQ(V.DefaultSampleRateIndex, C.RateIndex);
        EXPECT_EQ(V.WASAPIEvent, C.Event);
        EXPECT_FALSE(V.ASIOMultiThreaded);
        EXPECT_EQ(V.VSTDSPFolder, "/opt/lanternmix/VST DSP plugins/");
        // The engine's settings are globals. With index -1 the rate is not touched, so without
        // this reset the check below would see the rate of an earlier case.
        DefaultSampleRate = 44100;
        ApplySettingsToEngine(V);
        EXPECT_EQ(DefaultSampleRate, C.RateIndex < 0 ? 44100 : kSettingsSampleRates[C.RateIndex]);
        EXPECT_EQ(WASAPIBufferSize, C.Buffer);
    }
    TIniFile Out;
    TSettingsValues V;
    // The folder has no trailing slash here, and the saved text shows one added.
    V.VSTDSPFolder = "/plugins";
    V.DefaultSampleRateIndex = -1;
    SaveSettings(Out, V);
    EXPECT_EQ(Out.ToText(),
              Dos("[ASIO]\nMulti-threaded ASIO mixer=0\nAutomatically expand ASIO channel pairs=0\n[Global]\n"
              "VST DSP folder 64 bit=/plugins/\n[WASAPI]\nBuffer size=250\nEvent=0\nExclusive=0\n[Settings]\n"
              "Default sample rate=-1\n"));
    // The globals outlive this test, so they are set again for whatever runs next in the same
    // process.
    DefaultSampleRate = 44100;
    WASAPIBufferSize = 250;
    WASAPIEvent = false;
}

TEST(SettingsFile, StateSettings_WriteOnlyKnownGroups) {
    TIniFile Ini;
    Ini.LoadFromText("[Global]\nHide input ASIO devices=1\nShow peak output device=0\n");
    TStateSettings S;
    LoadStateSettings(Ini, S);
    // Index 2 is the ASIO inputs; 0 and 1 are Direct Sound and WASAPI, as the saved keys below
    // show. A missing hide key means shown, and a missing peak key means on.
    EXPECT_TRUE(S.Hide[2]);
    EXPECT_FALSE(S.Hide[0]);
    EXPECT_TRUE(S.ShowPeakInputDevice);
    EXPECT_FALSE(S.ShowPeakOutputDevice);
    TIniFile Out;
    // The six flags say which groups are known. The ASIO group is not, so its hide flag is left
    // out of the file although it was loaded as set. The two peak keys are written without a flag
    // of their own.
    SaveStateSettings(Out, S, {true, true, false, false, false, false});
    EXPECT_EQ(Out.ToText(), Dos("[Global]\nHide input Direct Sound devices=0\nHide input WASAPI devices=0\n"
                                "Show peak input device=1\nShow peak output device=0\n"));
}

TEST(SleepTimerRules, WrapAndNextDay) {
    EXPECT_EQ(WrapSleepHour(-1), 23);
    EXPECT_EQ(WrapSleepHour(24), 0);
    EXPECT_EQ(WrapSleepHour(12), 12);
    EXPECT_EQ(WrapSleepMinute(-1), 59);
    EXPECT_EQ(WrapSleepMinute(60), 0);
    const TLocalTime Now{2026, 3, 14, 23, 45, 17};
    // A date-time counts days, with the time of day as the fraction, so the floor is midnight and
    // the differences below are in days.
    const TDateTime Today = std::floor(ToDateTime(Now));
    struct Case {
        int Hour, Minute;
        double Expect;  ///< date-time from the start of today
    };
    // The 17 seconds of the current time are carried into each result. Only the hour decides the
    // day: 0 is less than 23, so 00:15 is tomorrow, while 23:10 stays today although it passed 35
    // minutes ago.
    const Case Cases[] = {
        {0, 15, 1.0 + (15 * 60 + 17) / 86400.0},                   // before the current hour: tomorrow
        {23, 50, (23 * 3600 + 50 * 60 + 17) / 86400.0},            // later this hour
        {23, 10, (23 * 3600 + 10 * 60 + 17) / 86400.0},            // the current hour is always today (past)
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Hour * 100 + C.Minute);
        EXPECT_NEAR(SleepTimeFor(Now, C.Hour, C.Minute) - Today, C.Expect, 1e-9);
    }
    // 30 minutes from 23:45 is 00:15 the next day.
    int H = 0, M = 0;
    const TDateTime Proposal = SleepTimeAfter(Now, 1800);
    SplitSleepTime(Proposal, H, M);
    EXPECT_EQ(H, 0);
    EXPECT_EQ(M, 15);
    EXPECT_GT(Proposal, ToDateTime(Now));
    // Hour and minute alone lead back to the same moment because both functions keep the seconds
    // of Now: 23:45:17 plus 1800 s is 00:15:17, and 00:15 entered by hand gives 00:15:17 too.
    EXPECT_NEAR(SleepTimeFor(Now, H, M), Proposal, 1e-9);
}

TEST(BufferGraphModel, ScaleRule) {
    TBufferGraphModel G;
    G.Init(1134, 506);
    EXPECT_EQ(G.Half(), 253);
    struct Case {
        int Value;
        bool Restarted;
        int Scale;
        bool Red;
    };
    // The cases run in order on one graph, each starting from the scale the one before left. A
    // restart needs value / 253, in whole numbers, to exceed the scale, so 2277 would be the first
    // value to cause one at scale 8. The new scale is twice that quotient, 2 * 19 = 38.
    const Case Cases[] = {
        {2276, false, 8, false},  // 2276 / 253 = 8: still on scale 8
        {-100, false, 8, true},   // below the middle: red
        {0, false, 8, false},     // on the middle: yellow
        {5000, true, 38, false},  // 5000 / 253 = 19 > 8: a new picture at 38 bytes per pixel
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Value);
        const TBufferGraphModel::TStep S = G.Update(C.Value);
        EXPECT_TRUE(S.Drawn);
        EXPECT_EQ(S.Restarted, C.Restarted);
        EXPECT_EQ(G.GraphScale, C.Scale);
        EXPECT_EQ(S.Red, C.Red);
        // Whole-number division that cuts towards zero: -100 / 8 is -12, so the line ends at 265,
        // below the middle. 2276 ends at 253 - 284 = -31, above the picture, without a change of
        // scale.
        EXPECT_EQ(S.Y2, 253 - C.Value / C.Scale);
    }
    // A vertical line every 100 updates after a reset, the first at the 101st.
    G.Init(1134, 506);
    int Lines = 0, First = 0;
    // A value of 10 stays far inside the scale, so no new picture starts during the count. The
    // lines fall on updates 101, 201 and 301, which is why the loop runs to 301. The count only
    // goes up on an update with a line, and First is taken at the first of them.
    for (int i = 1; i <= 301; ++i)
        if (G.Update(10).VerticalLine && ++Lines == 1) First = i;
    EXPECT_EQ(First, 101);
    EXPECT_EQ(Lines, 3);
    // One pixel high: nothing to scale against, nothing drawn, no division by 0.
    G.Init(1134, 1);
    EXPECT_FALSE(G.Update(5000).Drawn);
    EXPECT_EQ(kBufferGraphIntervals[0].Milliseconds, 33);
    EXPECT_STREQ(kBufferGraphIntervals[4].Text, "1 minute");
}

TEST(RecordingPanelRules, FormatLimits) {
    struct Case {
        TEncodingPresetType Type;
        int Rate;
        TAudioBitDepth Depth;
        int Channels;
        bool AsioRoot;
        const char* Message;
    };
    // Each refused row breaks a single limit, so the message does not depend on the order of the
    // checks, and an empty message means the recording may start. Negative channel values are
    // special choices, not counts: -1 passes the MP3 limit of 2, and -2 stands for the active
    // channel pairs, which need an ASIO root device.
    const Case Cases[] = {
        {eptOpusEnc, 44100, abd16bit, 2, false, "Recording to Opus format requires sample rate of 48000 Hz."},
        {eptOpusEnc, 48000, abd16bit, 2, false, ""},
        {eptFLAC, 44100, abd32bitfloat, 2, false, "Recording to FLAC format supports maximal bit depth of 24 bit."},
        {eptFLAC, 44100, abd32bit, 2, false, "Recording to FLAC format supports maximal bit depth of 24 bit."},
        {eptFLAC, 192000, abd24bit, 8, false, ""},
        {eptLAME, 88200, abd16bit, 2, false, "Recording to MP3 format supports maximal sample rate of 48000 Hz."},
        {eptLAME, 44100, abd16bit, 4, false, "Recording to MP3 format supports maximal channel count of 2."},
        {eptLAME, 44100, abd16bit, -1, false, ""},
        {eptAAC, 192000, abd16bit, 2, false, "Recording to MP4 format supports maximal sample rate of 96000 Hz."},
        {eptWAV, 384000, abd32bitfloat, -2, false, "Recording active channel pairs is only available with ASIO root devices."},
        {eptWAV, 384000, abd32bitfloat, -2, true, ""},
        {eptOGGVorbis, 44100, abd16bit, -3, false, ""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Message);
        TAudioDeviceRecording R;
        R.EncodingPresetType = C.Type;
        R.SampleRate = C.Rate;
        R.BitDepth = C.Depth;
        R.Channels = C.Channels;
        EXPECT_EQ(CheckRecordingLimits(R, C.AsioRoot), C.Message);
    }
}

TEST(RecordingPanelRules, ExtensionsAndStatusTexts) {
    EXPECT_EQ(ChangeFileExtension("/music/Recording.wav", ".opus"), "/music/Recording.opus");
    // The dot belongs to a folder, so only the last part of the path may be searched for an
    // extension. As there is none, the new one is appended.
    EXPECT_EQ(ChangeFileExtension("/mu.sic/Recording", ".flac"), "/mu.sic/Recording.flac");
    EXPECT_EQ(FormatElapsedTime(3723000), "01:02:03");
    EXPECT_EQ(FormatElapsedTime(25 * 3600 * 1000LL), "01:00:00");  // hours of the day
    // Bits per millisecond equal kilobits per second: 40000 * 8 / 1000 = 320. A single byte in a
    // second is 0.008 and is cut to 0.
    EXPECT_EQ(AverageBitRateKbps(40000, 1000), 320);
    EXPECT_EQ(AverageBitRateKbps(1, 1000), 0);
    // The arguments are elapsed time, free bytes and file bytes, and the result is free * elapsed
    // / file. RecordingStatus below takes the file bytes before the free bytes, so the two are
    // easily swapped.
    EXPECT_EQ(EstimatedRemainingMs(1000, 1000000, 1000), 1000000);
    EXPECT_EQ(EstimatedRemainingMs(1000, 10, 0), 10000);  // no file yet counts as one byte
    // The product of 2^40 and nearly 2^64 is far beyond 64 bits. It must be noticed and answered
    // with -1, not wrapped to a plausible time.
    EXPECT_EQ(EstimatedRemainingMs(1LL << 40, ~0ULL, 1), -1);
}

TEST(RecordingPanelRules, StatusIsBlankUntilTheRateIsKnown) {
    // The suffix matters: 100 << 30 would overflow an int.
    constexpr std::uint64_t kFree = 100ULL << 30;  // 100 GB free
    struct Case {
        std::int64_t ElapsedMs;
        std::uint64_t FileBytes, FreeBytes;
        bool Known;
        std::int64_t RemainingMs, Kbps;
    };
    // The rate is known only once both the time and the file size are above 0. For 2000 ms and
    // 32000 bytes, 16000 free bytes last 16000 * 2000 / 32000 = 1000 ms at 32000 * 8 / 2000 = 128
    // kbps. In the last row the rate is known, yet the remaining time is still -1 because it is
    // too large.
    const Case Cases[] = {
        {0, 0, kFree, false, -1, 0},    // just started
        {400, 0, kFree, false, -1, 0},  // an encoder still holding its first frames
        {950, 0, kFree, false, -1, 0},
        {0, 4096, kFree, false, -1, 0},               // data but no time yet
        {1000, 40000, kFree, true, 2684354560, 320},  // 320 kbps: 100 GB last 745 h 39 min
        {2000, 32000, 16000, true, 1000, 128},
        {1LL << 40, 1, ~0ULL, true, -1, 0},  // beyond any time text
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.ElapsedMs << " ms, " << C.FileBytes << " bytes");
        const TRecordingStatus S = RecordingStatus(C.ElapsedMs, C.FileBytes, C.FreeBytes);
        EXPECT_EQ(S.RateKnown, C.Known);
        EXPECT_EQ(S.RemainingMs, C.RemainingMs);
        EXPECT_EQ(S.BitRateKbps, C.Kbps);
        // Bytes already written are held back as well: 4096 bytes at 0 ms are reported as 0.
        EXPECT_EQ(S.Bytes, C.Known ? std::int64_t(C.FileBytes) : 0);
    }
}

TEST(VSTPluginPresets, PresetAndWindowFiles) {
    lmx::test::TempFolder Dir;
    // The slash has to be part of the path, since the preset folder's name is appended to it
    // directly.
    const std::string AppData = Dir.path() + "/";
    const std::string Folder = VSTPresetFolder(AppData, "LSP Equalizer x8 Stereo");
    EXPECT_EQ(Folder, AppData + "VST DSP presets/LSP Equalizer x8 Stereo/");
    // A plug-in's name becomes a single folder name. ".." would lead out of the presets folder and
    // a slash would open a second level, so the one gets an underscore in front and the other has
    // its slash replaced.
    EXPECT_EQ(VSTPresetFolder(AppData, ".."), AppData + "VST DSP presets/_../");
    EXPECT_EQ(VSTPresetFolder(AppData, "a/b"), AppData + "VST DSP presets/a_b/");
    // "Default" is listed before any preset has been saved.
    EXPECT_EQ(ListVSTPresets(Folder), std::vector<std::string>{"Default"});

    // A later save with fewer parameters keeps the keys of higher indices.
    ASSERT_TRUE(SaveVSTPreset(Folder + "Warm.ini", "Eq", {0.1f, 0.2f, 0.3f}));
    ASSERT_TRUE(SaveVSTPreset(Folder + "Warm.ini", "Eq", {0.5f}));
    EXPECT_EQ(lmx::test::readFile(Folder + "Warm.ini"),
              Dos("[Eq]\nParameter 0=0.5\nParameter 1=0.200000002980232\nParameter 2=0.300000011920929\n"));
    ASSERT_TRUE(lmx::test::writeFile(Folder + "Odd.ini", "[Eq]\nParameter 0=0,25\nParameter 1=x\nParameter 2=7\n"));
    // Three with only two files saved: Warm, Odd and the built-in Default, which is why loading
    // Default.ini fails below.
    EXPECT_EQ(ListVSTPresets(Folder).size(), 3u);
    std::vector<float> P;
    ASSERT_TRUE(LoadVSTPreset(Folder + "Odd.ini", "Eq", 4, P));
    // The result has the four values asked for, whatever the file holds: the comma is read as a
    // decimal point, "x" gives 0, 7 is held to 1 and the missing fourth is 0.
    EXPECT_EQ(P, (std::vector<float>{0.25f, 0.0f, 1.0f, 0.0f}));
    EXPECT_FALSE(LoadVSTPreset(Folder + "Default.ini", "Eq", 4, P));
    // A failed load clears the list, so the values of the preset loaded before cannot be taken for
    // the new one's.
    EXPECT_TRUE(P.empty());

    TVSTWindowSettings W{10, 20, 0};
    LoadVSTWindowSettings(AppData + "VST DSP settings.ini", "Eq", W);
    EXPECT_EQ(W.Top, 10);  // no section: the defaults
    // The order is top, left, preset index, as the saved text confirms.
    W = {33, 44, 2};
    ASSERT_TRUE(SaveVSTWindowSettings(AppData + "VST DSP settings.ini", "Eq", W));
    EXPECT_EQ(lmx::test::readFile(AppData + "VST DSP settings.ini"), Dos("[Eq]\nTop=33\nLeft=44\nPreset Index=2\n"));
}

TEST(DialogLastSettings, RemembersAnExistingFolderPerDialog) {
    lmx::test::TempFolder Dir;
    const std::string File = Dir.file("cfg/App settings.ini");
    const std::string Guid = "{6F6663C9-73E0-42B0-B0FC-B63CF16A9911}";
    TDialogLastSettings S = LoadDialogLastSettings(File, Guid);
    EXPECT_EQ(S.Folder, "");
    EXPECT_EQ(S.FilterIndex, 0);
    ASSERT_TRUE(SaveDialogLastSettings(File, Guid, {Dir.path() + "/", -1}));
    // A second dialog in the same file must leave the first one's entry alone, which the reload
    // under the first key checks.
    ASSERT_TRUE(SaveDialogLastSettings(File, "{other}", {Dir.file("gone"), 2}));
    S = LoadDialogLastSettings(File, Guid);
    EXPECT_EQ(S.Folder, Dir.path() + "/");
    // A negative index is kept as it was saved, not raised to 0.
    EXPECT_EQ(S.FilterIndex, -1);
    S = LoadDialogLastSettings(File, "{other}");
    EXPECT_EQ(S.Folder, "");  // a folder that does not exist is not remembered
    // The filter is remembered apart from the folder, so it survives when the folder is dropped.
    EXPECT_EQ(S.FilterIndex, 2);
}

}  // namespace
