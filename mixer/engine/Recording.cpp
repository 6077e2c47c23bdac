/*
 * Records a stream through a pull chain: its recorder split feeds a decoding mixer, an encoder is
 * attached to that mixer, and a pump thread reads the mixer so that data reaches the encoder.
 * Starting chooses an unused file name, builds the mixer, plans and starts the encoder and starts
 * the thread last; stopping takes the thread down first. What belongs to a take is kept in the
 * stream's DeviceRecording, while the clock and the program folder are shared by the whole process
 * and can be replaced.
 */
#include "Recording.h"

#include "MessageService.h"

#include "bass.h"
#include "bassenc.h"
#include "bassenc_flac.h"
#include "bassenc_mp3.h"
#include "bassenc_ogg.h"
#include "bassenc_opus.h"
#include "bassmix.h"

#include <platform/os/ModulePath.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

namespace lanternmix {

namespace {

// Not owned: a clock that is set must live for as long as it is in use. Null selects the system
// clock.
const TRecordingClock* gClock = nullptr;

// Worked out from the module's path on first use and then kept; SetProgramFolder writes over the
// same string.
std::string& ProgramFolderStore() {
    static std::string Folder = [] {
        std::string F = platform::os::moduleFolder(platform::os::thisModulePath());
        // The trailing slash is part of the stored value because callers append names such as
        // "Encoders/faac" directly. An empty folder stays empty, which leaves those names
        // relative.
        if (!F.empty() && F.back() != '/') F += '/';
        return F;
    }();
    return Folder;
}

// Pads to two digits, so 7 becomes "07" and file names of one day sort by time.
std::string Two(int V) {
    char B[8];
    std::snprintf(B, sizeof B, "%02d", V);
    return B;
}

std::string DateText(const TLocalTime& T) {
    char B[16];
    std::snprintf(B, sizeof B, "%04d.%02d.%02d", T.Year, T.Month, T.Day);
    return B;
}

// A program path on a command line: quoted only when it must be, so plain
// paths read as they always did.
std::string ProgramArgument(const std::string& Path) {
    if (Path.find_first_of(" \t\"") == std::string::npos) return Path;
    return QuoteForCommandLine(Path);
}

// The mixer only decodes, so recording makes no sound and runs as fast as the pump reads it.
constexpr DWORD kRecMixerFlags = BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT;
// The matrix flag is what allows a matrix to be set on the added split later. The downmix flag
// folds a source with more channels than the mixer into it instead of dropping the extra ones.
constexpr DWORD kRecAddFlags = BASS_MIXER_MATRIX | BASS_MIXER_DOWNMIX;

}  // namespace

std::string QuoteForCommandLine(const std::string& Argument) {
    std::vector<char> Out(Argument.size() * 2 + 8);
    const DWORD N = BASS_Encode_QuoteArgument(Argument.c_str(), Out.data(), static_cast<DWORD>(Out.size()));
    // The returned length does not count the terminating zero, so a length equal to the buffer
    // size did not fit either. A 10-character argument starts with 28 bytes; if 28 characters are
    // needed, the second try has 29.
    if (N >= Out.size()) {
        Out.resize(N + 1);
        BASS_Encode_QuoteArgument(Argument.c_str(), Out.data(), static_cast<DWORD>(Out.size()));
    }
    return std::string(Out.data(), N);
}

TLocalTime TRecordingClock::Now() const {
    const std::time_t T = std::time(nullptr);
    // GUI thread only: std::localtime's result is shared.
    const std::tm L = *std::localtime(&T);
    // The C library counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
    return {L.tm_year + 1900, L.tm_mon + 1, L.tm_mday, L.tm_hour, L.tm_min, L.tm_sec};
}

void SetRecordingClock(const TRecordingClock* Clock) { gClock = Clock; }
const TRecordingClock& GetRecordingClock() {
    static const TRecordingClock System;
    return gClock ? *gClock : System;
}

// Whole days since the epoch below plus the elapsed part of the day: 18:00 two days after the
// epoch is 2 + 64800 / 86400 = 2.75. The date must be a valid one.
TDateTime ToDateTime(const TLocalTime& T) {
    using namespace std::chrono;
    const sys_days Day = year{T.Year} / month{static_cast<unsigned>(T.Month)} / day{static_cast<unsigned>(T.Day)};
    const sys_days Epoch = year{1899} / December / day{30};
    return static_cast<double>((Day - Epoch).count()) + (T.Hour * 3600.0 + T.Minute * 60.0 + T.Second) / 86400.0;
}

void SetProgramFolder(const std::string& Folder) {
    ProgramFolderStore() = Folder;
    // Keeps the rule that a folder which is not empty ends in a slash.
    if (!Folder.empty() && Folder.back() != '/') ProgramFolderStore() += '/';
}
const std::string& GetProgramFolder() { return ProgramFolderStore(); }

// A free name is returned unchanged. A taken one gets the date and time between stem and
// extension, so "take.wav" turns into "take - <date> - 09-05-07.wav". The caller supplies the test
// for existing files, so nothing here touches the disk.
std::string MakeRecordingFileName(const std::string& FileName, const TLocalTime& Now,
                                  const std::function<bool(const std::string&)>& Exists) {
    if (!Exists(FileName)) return FileName;
    // The extension starts at the last "." after the last "/".
    const std::size_t Slash = FileName.find_last_of('/');
    std::size_t Dot = FileName.find_last_of('.');
    // A dot in a folder name is no extension: in "/rec.d/take" the last dot is at 4 and the last
    // slash at 6, so the extension is empty and the addition goes to the end.
    if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) Dot = FileName.size();
    const std::string Stem = FileName.substr(0, Dot) + " - " + DateText(Now) + " - " + Two(Now.Hour) + "-" +
                             Two(Now.Minute) + "-" + Two(Now.Second);
    const std::string Ext = FileName.substr(Dot);
    std::string Name = Stem + Ext;
    // Two takes started in the same second must not share a file.
    for (int n = 2; Exists(Name) && n < 100000; ++n) Name = Stem + " (" + std::to_string(n) + ")" + Ext;
    return Name;
}

// Only decides which encoder to start and with which options and flags; it opens nothing.
// StartDeviceRecording carries the plan out. MixerChannels is the real channel count, whereas
// R.Channels may hold one of the special negative values.
TEncoderStart PlanRecordingEncoder(const TAudioDeviceRecording& R, int MixerChannels, const std::string& File,
                                   const TLocalTime& Today, const std::string& ProgramFolder) {
    const TEncodingPresetType T = R.EncodingPresetType;
    DWORD Flags = 0x80040000u;
    if (T == eptWAV) Flags |= BASS_ENCODE_PCM;
    // RF64 lets the WAV data grow beyond the 4 GB that a plain header can describe.
    if (T != eptAAC && T != eptMonkeysAudio) Flags |= BASS_ENCODE_RF64;
    if (T != eptMonkeysAudio) Flags |= BASS_ENCODE_WFEXT;
    // Float recordings stay float: no integer conversion flag for them.
    switch (R.BitDepth) {
        case abd16bit: Flags |= BASS_ENCODE_FP_16BIT; break;
        case abd24bit: Flags |= BASS_ENCODE_FP_24BIT; break;
        case abd32bit: Flags |= BASS_ENCODE_FP_32BIT; break;
        default: break;
    }
    TEncoderStart S;
    S.Flags = Flags;
    // Only the command-line encoders need the quoted form; the others get the plain path.
    const std::string Quoted = QuoteForCommandLine(File);
    switch (T) {
        case eptLAME:
            S.Kind = TEncoderStart::MP3;
            // 320 is the highest bit rate MP3 has, so a larger setting is lowered to it.
            S.Options = "-b " + std::to_string(std::min(R.BitRate, 320));
            // Replaces the flags gathered above, so the conversion and header flags do not reach
            // this encoder; Opus and Ogg below do the same.
            S.Flags = 0x80040000u;
            break;
        case eptFLAC:
            S.Kind = TEncoderStart::FLAC;
            S.Options = "--best";
            break;
        case eptWAV:
            S.Kind = TEncoderStart::Wav;
            // With the PCM flag the library writes the file itself and takes this text as a file
            // name, not as a command line, so it must not be quoted.
            S.Options = File;
            break;
        case eptAAC: {
            std::string O = "-b " + std::to_string(R.BitRate) + " --mpeg-vers 2 -P -X";
            O += R.BitDepth == abd16bit ? " -B 16" : R.BitDepth == abd24bit ? " -B 24" : " -B 32";
            // The data is sent without a header, so the encoder learns the sample size, channel
            // count and rate from these options alone. They have to match what the mixer delivers.
            O += " -C " + std::to_string(MixerChannels) + " -R " + std::to_string(R.SampleRate);
            S.Kind = TEncoderStart::CommandLine;
            S.Options = ProgramArgument(ProgramFolder + "Encoders/faac") + " " + O + " - -o " + Quoted;
            S.Flags |= BASS_ENCODE_NOHEAD;
            break;
        }
        case eptOpus:
            S.Kind = TEncoderStart::CommandLine;
            // The length in the WAV header can't be known while a recording is still running, so
            // the encoder is told to ignore it and read to the end of its input.
            S.Options = ProgramArgument(ProgramFolder + "Encoders/opusenc") + " " + " --ignorelength -" + " " + Quoted;
            break;
        case eptOpusEnc:
            S.Kind = TEncoderStart::Opus;
            S.Options = "--bitrate " + std::to_string(R.BitRate) + " --date " + DateText(Today);
            S.Flags = 0x80040000u;
            break;
        case eptOGGVorbis:
            S.Kind = TEncoderStart::OGG;
            // Above two channels the bit rate counts per pair: 192 with 6 channels gives 96 * 6 =
            // 576. With two or fewer it stays 192.
            S.Options = "--bitrate=" + std::to_string(R.Channels > 2 ? (R.BitRate / 2) * R.Channels : R.BitRate);
            S.Flags = 0x80040000u;
            break;
        case eptQAAC:
            S.Kind = TEncoderStart::CommandLine;
            S.Options = ProgramArgument(ProgramFolder + "Encoders/qaac") + " " + " -" + " -o " + Quoted;
            break;
        default:
            S.Kind = TEncoderStart::None;
            break;
    }
    return S;
}

// ---- pump thread ---------------------------------------------------------------------

TThreadOutputProcessing::TThreadOutputProcessing(THandle Mixer, THandle WMAEncoder)
    : RecordingMixerStream(Mixer), OutputRecordingWMAEncoder(WMAEncoder) {
    // Started in the constructor's body, when both handles are set, because Execute uses the mixer
    // handle at once.
    mThread.start([this] { Execute(); });
}

TThreadOutputProcessing::~TThreadOutputProcessing() { StopAndJoin(); }

// Runs twice for a normal stop, once from StopDeviceRecording and once from the destructor, so
// stopping a thread that has ended must do nothing.
void TThreadOutputProcessing::StopAndJoin() { mThread.stop(); }

// The bytes read are thrown away. Reading is what makes the mixer produce data, and the encoder
// attached to the mixer receives that data on the way.
void TThreadOutputProcessing::Execute() {
    std::vector<unsigned char> Buffer(65536);
    while (!mThread.stopRequested()) {
        const DWORD Got = BASS_ChannelGetData(RecordingMixerStream, Buffer.data(), static_cast<DWORD>(Buffer.size()));
        // With no data or an error it pauses instead of spinning. It waits on the stop event, so a
        // stop request ends the pause early.
        if (Got == 0 || Got == static_cast<DWORD>(-1)) mThread.stopEvent().waitFor(std::chrono::milliseconds(200));
    }
}

// ---- start and stop --------------------------------------------------------------------

void TAudioDeviceStream::StartRecording() { StartDeviceRecording(DeviceRecording.FileName, SourceChannel, *this); }

void TAudioDeviceStream::StopRecording() { StopDeviceRecording(SourceChannel, *this); }

void StartDeviceRecording(const std::string& FileName, THandle, TAudioDeviceStream& S) {
    TAudioDeviceRecording& R = S.DeviceRecording;
    // Checked before anything is changed, so the stream's recording state stays as it was.
    if (R.EncodingPresetType == eptUnknown) throw EAudioEngineError("Error: encoding format not set.");
    const TLocalTime Now = GetRecordingClock().Now();
    // The name in use replaces the configured one, so the encoder and later readers of FileName
    // see the file that is really written. The error_code form makes a failing lookup count as
    // "does not exist" instead of throwing.
    R.FileName = MakeRecordingFileName(FileName, Now, [](const std::string& F) {
        std::error_code Ec;
        return std::filesystem::exists(F, Ec);
    });
    // The lower bound also keeps a negative setting from turning into a huge unsigned rate.
    const DWORD Rate = static_cast<DWORD>(std::clamp(R.SampleRate, 1, 384000));
    // The message is already complete when this runs, so freeing the mixer can't change the error
    // code in it. Freeing the mixer also releases the splits added to it, and the zeroed handle
    // keeps a later stop from freeing it again.
    auto Fail = [&](const std::string& Message) {
        BASS_StreamFree(R.RecordingMixerStream);
        R.RecordingMixerStream = 0;
        R.RecordingActive = false;
        throw EAudioEngineError(Message);
    };
    TASIODeviceUsage* Usage = S.ASIODeviceUsage;
    int MixerChannels = 0;
    // On an ASIO root, -2 records all active pairs and -3 all active mono channels side by side in
    // one file.
    if (S.IsASIORoot && Usage && (R.Channels == -2 || R.Channels == -3)) {
        const bool Pairs = R.Channels == -2;
        const int N = S.IsInput() ? (Pairs ? Usage->GetActiveInputChannelCount() : Usage->GetActiveInputChannelCountMono())
                                  : (Pairs ? Usage->GetActiveOutputChannelCount() : Usage->GetActiveOutputChannelCountMono());
        // Thrown directly because there is no mixer to free yet.
        if (N == 0)
            throw EAudioEngineError((Pairs ? "There are no active channel pairs for the device "
                                           : "There are no active mono channels for the device ") +
                                    S.Name + ".");
        MixerChannels = N;
        R.RecordingMixerStream = BASS_Mixer_StreamCreate(Rate, static_cast<DWORD>(N), kRecMixerFlags);
        if (!R.RecordingMixerStream) Fail(WithBassError("Error creating RecordingMixerStream, BASS error code: "));
        std::vector<TAudioDeviceStream*> Parts;
        const TStreamShape Want = Pairs ? TStreamShape::Pair : TStreamShape::Mono;
        // Both sides take enabled streams of the wanted shape; an input must also feed at least
        // one output to be included.
        if (S.IsInput()) {
            for (TInputAudioDeviceStream* P : Usage->InputDevices)
                if (P->Shape() == Want && P->GetEnabled() && !P->OutputChannels.empty()) Parts.push_back(P);
        } else {
            for (TOutputAudioDeviceStream* P : Usage->OutputDevices)
                if (P->Shape() == Want && P->GetEnabled()) Parts.push_back(P);
        }
        int k = 0;
        const int Width = Pairs ? 2 : 1;
        for (TAudioDeviceStream* P : Parts) {
            // The number of channels was fixed when the mixer was made. Stopping here keeps the
            // rows written below within N if there are more parts than were counted.
            if (k + Width > N) break;
            if (!BASS_Mixer_StreamAddChannel(R.RecordingMixerStream, P->RecorderSplitChannel, kRecAddFlags))
                Fail(WithBassError("Error adding RecorderSplitChannel to RecordingMixerStream, BASS error code: "));
            BASS_Split_StreamReset(P->RecorderSplitChannel);
            TBASSMixingMatrix M;
            CreateMixingMatrix(M, Width, N);
            // Places each part after the previous one. With two pairs N is 4: the first has k = 0
            // and fills rows 0 and 1, the second has k = 2 and sets [2][0] and [3][1].
            M[k][0] = 1.0f;
            if (Pairs) M[k + 1][1] = 1.0f;
            const std::vector<float> Block = MixingMatrixToBlock(M);
            if (!BASS_Mixer_ChannelSetMatrix(P->RecorderSplitChannel, Block.data()))
                Fail(WithBassError(Pairs ? "Error setting mixing matrix for ASIO pair recording, BASS error code: "
                                         : "Error setting mixing matrix for ASIO mono channels recording, BASS error code: "));
            k += Width;
        }
    } else {
        // -1 and other values below 1 take the stream's own channel count, so a 6-channel stream
        // is recorded with 6. The clamp then keeps the mixer between 1 and kMaxMatrixChannels.
        MixerChannels = R.Channels == -1 || R.Channels < 1 ? static_cast<int>(S.ChannelInfo.chans) : R.Channels;
        MixerChannels = std::clamp(MixerChannels, 1, kMaxMatrixChannels);
        R.RecordingMixerStream = BASS_Mixer_StreamCreate(Rate, static_cast<DWORD>(MixerChannels), kRecMixerFlags);
        if (!R.RecordingMixerStream) Fail(WithBassError("Error creating RecordingMixerStream, BASS error code: "));
        if (!BASS_Mixer_StreamAddChannel(R.RecordingMixerStream, S.RecorderSplitChannel, kRecAddFlags))
            Fail(WithBassError("Error adding RecorderSplitChannel to RecordingMixerStream, BASS error code: "));
        // The recorder split has been reading nothing since the stream was
        // enabled: a take starts now, not with the seconds the split still holds.
        BASS_Split_StreamReset(S.RecorderSplitChannel);
    }
    // The same Now serves for the file name, the encoder's date and the start time, so they agree
    // even if midnight passes during the start.
    const TEncoderStart E = PlanRecordingEncoder(R, MixerChannels, R.FileName, Now, GetProgramFolder());
    const THandle M = R.RecordingMixerStream;
    const char* F = R.FileName.c_str();
    // The library encoders take the file name as an argument of its own; for WAV and the
    // command-line ones it is already part of Options.
    switch (E.Kind) {
        case TEncoderStart::MP3: R.RecordingEncoder = BASS_Encode_MP3_StartFile(M, E.Options.c_str(), E.Flags, F); break;
        case TEncoderStart::FLAC: R.RecordingEncoder = BASS_Encode_FLAC_StartFile(M, E.Options.c_str(), E.Flags, F); break;
        case TEncoderStart::OGG: R.RecordingEncoder = BASS_Encode_OGG_StartFile(M, E.Options.c_str(), E.Flags, F); break;
        case TEncoderStart::Opus: R.RecordingEncoder = BASS_Encode_OPUS_StartFile(M, E.Options.c_str(), E.Flags, F); break;
        case TEncoderStart::Wav:
        case TEncoderStart::CommandLine:
            R.RecordingEncoder = BASS_Encode_Start(M, E.Options.c_str(), E.Flags, nullptr, nullptr);
            break;
        case TEncoderStart::None:
            R.RecordingEncoder = BASS_Encode_Start(M, "", E.Flags, nullptr, nullptr);
            break;
    }
    // An encoder that does not start is reported: the shell must not show a
    // recording that writes nothing.
    if (!R.RecordingEncoder) Fail(WithBassError("Error while starting the encoder, BASS error code: "));
    R.RecordingActive = true;
    R.RecordingStartTime = ToDateTime(Now);
    // Comes last because the first read sets the data moving: anything read before the encoder was
    // attached would be missing from the file.
    R.ProcessingThread = std::make_unique<TThreadOutputProcessing>(M, 0);
}

// Can be called with no recording running, since each part is tested before it is released; the
// shell is notified in that case too.
void StopDeviceRecording(THandle SourceChannel, TAudioDeviceStream& S) {
    TAudioDeviceRecording& R = S.DeviceRecording;
    if (R.ProcessingThread) {
        // The pump reads the mixer: it ends before the mixer goes.
        R.ProcessingThread->StopAndJoin();
        R.ProcessingThread.reset();
    }
    R.RecordingActive = false;
    if (R.RecordingDSP) BASS_ChannelRemoveDSP(SourceChannel, R.RecordingDSP);
    // The encoder is stopped while the mixer it is attached to still exists, and the streams are
    // freed after it.
    if (R.RecordingEncoder) BASS_Encode_Stop(R.RecordingEncoder);
    if (R.RecordingPushStream) BASS_StreamFree(R.RecordingPushStream);
    if (R.RecordingMixerStream) BASS_StreamFree(R.RecordingMixerStream);
    // Zeroed handles make a second stop skip every release.
    R.RecordingDSP = R.RecordingEncoder = R.RecordingPushStream = R.RecordingMixerStream = 0;
    // Sent when everything is released and RecordingActive is false, so the shell finds the final
    // state.
    if (TMessageService* M = GetMessageService()) M->RecordingStopped(S);
}

}  // namespace lanternmix
