// What a recording is started with, without sound: the take's file name by
// an injected clock, and per format the encoder, its options or command line
// and its flags.
#include "Recording.h"

#include <gtest/gtest.h>

#include <set>

using namespace lanternmix;

namespace {

// Calls the planning functions with a fixed local time, a lambda in place of the disk and invented
// folders, so the expected paths, command lines and flag words are plain literals. File naming and
// encoder planning are tested apart from each other. The last test works on a stream object
// instead and needs only the exception that StartRecording raises before a recording is active.
const TLocalTime kAt{2022, 3, 26, 14, 5, 9};

// The set plays the disk: each insert takes the name just returned, so the next call has to go one
// step further, from plain to dated to counted. The counter starts at 2.
TEST(RecordingNameTest, AnExistingFileGetsTheDateBeforeItsExtension_ThenACounter) {
    std::set<std::string> files;
    auto exists = [&](const std::string& f) { return files.count(f) > 0; };
    EXPECT_EQ(MakeRecordingFileName("/m/take.wav", kAt, exists), "/m/take.wav");
    files.insert("/m/take.wav");
    EXPECT_EQ(MakeRecordingFileName("/m/take.wav", kAt, exists), "/m/take - 2022.03.26 - 14-05-09.wav");
    files.insert("/m/take - 2022.03.26 - 14-05-09.wav");
    EXPECT_EQ(MakeRecordingFileName("/m/take.wav", kAt, exists), "/m/take - 2022.03.26 - 14-05-09 (2).wav");
    // The only dot is in the folder name and starts no extension, so the date goes to the very
    // end. Single digits are padded: 3, 4, 5 gives 03-04-05.
    files.insert("/m.d/take");
    EXPECT_EQ(MakeRecordingFileName("/m.d/take", TLocalTime{2023, 11, 2, 3, 4, 5}, exists),
              "/m.d/take - 2023.11.02 - 03-04-05");
}

// Whole days count from 30 December 1899 and the time of day is the fraction: 1 January 1900 is
// day 2, and noon adds 0.5.
TEST(RecordingNameTest, DateTimeNumbers) {
    EXPECT_EQ(ToDateTime(TLocalTime{1899, 12, 30, 0, 0, 0}), 0.0);
    EXPECT_EQ(ToDateTime(TLocalTime{1900, 1, 1, 12, 0, 0}), 2.5);
}

struct PlanCase {
    const char* name;
    TEncodingPresetType type;
    TAudioBitDepth depth;
    int bitRate;
    // -1 takes the mixer's count: the "faac" row has -1 with 2 mixer channels and expects "-C 2".
    int channels;
    int mixerChannels;
    TEncoderStart::TKind kind;
    const char* options;
    std::uint32_t flags;
};

TEST(RecordingPlanTest, EncoderOptionsCommandLinesAndFlagsPerFormat) {
    // A rate of 448 is cut to 320 for MP3. Ogg scales the rate with the channels: 320 * 6 / 2 =
    // 960, while 192 with two channels stays 192.
    const PlanCase cases[] = {
        {"wav float", eptWAV, abd32bitfloat, 320, 2, 2, TEncoderStart::Wav, "/r/t a.wav", 0x800404C0u},
        {"wav 16", eptWAV, abd16bit, 320, 2, 2, TEncoderStart::Wav, "/r/t a.wav", 0x800404C4u},
        {"wav 24", eptWAV, abd24bit, 320, 2, 2, TEncoderStart::Wav, "/r/t a.wav", 0x800404C6u},
        {"wav 32", eptWAV, abd32bit, 320, 2, 2, TEncoderStart::Wav, "/r/t a.wav", 0x800404C8u},
        {"mp3 448", eptLAME, abd16bit, 448, 2, 2, TEncoderStart::MP3, "-b 320", 0x80040000u},
        {"mp3 128", eptLAME, abd32bitfloat, 128, 2, 2, TEncoderStart::MP3, "-b 128", 0x80040000u},
        {"flac", eptFLAC, abd24bit, 320, 2, 2, TEncoderStart::FLAC, "--best", 0x80040486u},
        {"ogg 6ch", eptOGGVorbis, abd32bitfloat, 320, 6, 6, TEncoderStart::OGG, "--bitrate=960", 0x80040000u},
        {"ogg 2ch", eptOGGVorbis, abd32bitfloat, 192, 2, 2, TEncoderStart::OGG, "--bitrate=192", 0x80040000u},
        {"opus lib", eptOpusEnc, abd32bitfloat, 96, 2, 2, TEncoderStart::Opus, "--bitrate 96 --date 2022.03.26",
         0x80040000u},
        {"faac", eptAAC, abd16bit, 128, -1, 2, TEncoderStart::CommandLine,
         "/p/Encoders/faac -b 128 --mpeg-vers 2 -P -X -B 16 -C 2 -R 44100 - -o \"/r/t a.wav\"", 0x80040405u},
        {"faac float", eptAAC, abd32bitfloat, 256, 2, 2, TEncoderStart::CommandLine,
         "/p/Encoders/faac -b 256 --mpeg-vers 2 -P -X -B 32 -C 2 -R 44100 - -o \"/r/t a.wav\"", 0x80040401u},
        {"opusenc", eptOpus, abd32bitfloat, 96, 2, 2, TEncoderStart::CommandLine,
         "/p/Encoders/opusenc  --ignorelength - \"/r/t a.wav\"", 0x80040480u},
        {"qaac", eptQAAC, abd24bit, 96, 2, 2, TEncoderStart::CommandLine, "/p/Encoders/qaac  - -o \"/r/t a.wav\"",
         0x80040486u},
        {"monkey", eptMonkeysAudio, abd16bit, 96, 2, 2, TEncoderStart::None, "", 0x80040004u},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAudioDeviceRecording r;
        r.EncodingPresetType = c.type;
        r.BitDepth = c.depth;
        r.BitRate = c.bitRate;
        r.Channels = c.channels;
        r.SampleRate = 44100;
        const TEncoderStart s = PlanRecordingEncoder(r, c.mixerChannels, "/r/t a.wav", kAt, "/p/");
        EXPECT_EQ(s.Kind, c.kind);
        EXPECT_EQ(s.Options, c.options);
        EXPECT_EQ(s.Flags, c.flags) << std::hex << s.Flags;
    }
}

TEST(RecordingPlanTest, FileNamesOnCommandLinesAreQuotedArguments) {
    TAudioDeviceRecording r;
    r.EncodingPresetType = eptQAAC;
    // The space in the folder gets the program path quoted too, unlike /p/Encoders/qaac above, and
    // a quote inside the file name is escaped with a backslash.
    const TEncoderStart s = PlanRecordingEncoder(r, 2, "/r/$(rm -rf x) \"q\".m4a", kAt, "/my progs/");
    EXPECT_EQ(s.Options, "\"/my progs/Encoders/qaac\"  - -o \"/r/$(rm -rf x) \\\"q\\\".m4a\"");
}

TEST(RecordingPlanTest, StartWithoutAFormat_Raises) {
    TOutputAudioDeviceStream out;
    try {
        out.StartRecording();
        FAIL() << "no exception";
    } catch (const EAudioEngineError& e) {
        EXPECT_STREQ(e.what(), "Error: encoding format not set.");
    }
    EXPECT_FALSE(out.DeviceRecording.RecordingActive);
}

}  // namespace
