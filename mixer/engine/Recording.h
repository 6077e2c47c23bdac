#pragma once
// Recording a stream: a recording mixer on the stream's recorder split (or,
// for an ASIO root, on all its active pairs or mono channels), an encoder on
// that mixer and a pump thread that reads the mixer, which drives the encoder.
#include "AudioDevices.h"

#include <platform/os/Thread.h>

#include <functional>
#include <string>

namespace lanternmix {

/// A local date and time (month, day 1-based; hour 0-23).
struct TLocalTime {
    int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0;
};

/// The clock recordings read (names, start times); tests put their own in.
class TRecordingClock {
public:
    virtual ~TRecordingClock() = default;
    virtual TLocalTime Now() const;
};
/// nullptr restores the system's local clock. The clock is not owned.
void SetRecordingClock(const TRecordingClock* Clock);
const TRecordingClock& GetRecordingClock();
/// The date-time number of a local time (days since 30 December 1899).
TDateTime ToDateTime(const TLocalTime& T);

/// Folder of the program file, ending in "/", before "Encoders/" for the
/// command-line encoders; the shell or a test may set another.
void SetProgramFolder(const std::string& Folder);
const std::string& GetProgramFolder();

/// The file a take is written to: `FileName` itself when free, else the
/// name with " - yyyy.mm.dd - hh-nn-ss" before its extension, and " (2)",
/// " (3)" ... after that when a take of the same second exists already.
std::string MakeRecordingFileName(const std::string& FileName, const TLocalTime& Now,
                                  const std::function<bool(const std::string&)>& Exists);

/// `Argument` as one quoted command-line argument (any file name is safe in it).
std::string QuoteForCommandLine(const std::string& Argument);

/// How an encoder is started for a recording.
struct TEncoderStart {
    enum TKind { None, Wav, CommandLine, MP3, FLAC, OGG, Opus } Kind = None;
    std::string Options;      ///< library options, or the whole command line
    std::uint32_t Flags = 0;  ///< BASS_Encode_* flags
};
/// The encoder, options or command line and flags for recording `R` into `File`
/// from a mixer of `MixerChannels` channels. Pure.
TEncoderStart PlanRecordingEncoder(const TAudioDeviceRecording& R, int MixerChannels, const std::string& File,
                                   const TLocalTime& Today, const std::string& ProgramFolder);

/// The pump thread of one recording: reads the mixer in blocks of 64 KiB,
/// sleeping 200 ms whenever nothing is ready, until asked to stop.
class TThreadOutputProcessing {
public:
    TThreadOutputProcessing(THandle Mixer, THandle OutputRecordingWMAEncoder);
    ~TThreadOutputProcessing();
    THandle RecordingMixerStream;
    THandle OutputRecordingWMAEncoder;
    /// Asks the pump to stop and waits until it has ended (GUI thread).
    void StopAndJoin();
    bool Running() const { return mThread.isRunning(); }

private:
    void Execute();
    platform::os::Thread mThread{"lmx-record"};
};

/// Starts recording `Stream` (enabled, not recording) into `FileName` from
/// `SourceChannel`. Raises on failure, leaving RecordingActive false.
void StartDeviceRecording(const std::string& FileName, THandle SourceChannel, TAudioDeviceStream& Stream);
/// Stops the recording: joins the pump before the mixer is freed, finalises the file.
void StopDeviceRecording(THandle SourceChannel, TAudioDeviceStream& Stream);

}  // namespace lanternmix
