#pragma once
// The device and stream model: one stream object per device, ASIO channel pair
// and ASIO mono channel, owning the BASS channels of its device while enabled,
// its effects, plug-in instances, recording settings and (inputs) its routes.
//
// Threads: every operation runs on the GUI thread. Device threads (ALSA,
// PulseAudio, JACK) and the recording pump read the channel graph through the
// BASS layer, which lets them only try its graph lock; the callbacks of this
// module (WASAPIInputProc, WASAPIOutputProc, ASIOProc) never allocate or wait.
// Failures raise EAudioEngineError with the English message to show.
#include "EngineErrors.h"
#include "MatrixMixing.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lanternmix {

enum TDeviceType { dtUnknown, dtDS, dtWASAPI, dtASIO, dtNULL };
enum TAudioBitDepth { abd16bit, abd24bit, abd32bit, abd32bitfloat };
enum TAudioDeviceSoloState { adssNone, adssSoloMuted, adssSoloing };
enum TEncodingPresetType {
    eptUnknown, eptLAME, eptFLAC, eptCmdLine, eptMO3, eptTooLame, eptWAV, eptMPEGFrameCopy, eptAAC,
    eptOpus, eptOpusEnc, eptOGGVorbis, eptMonkeysAudio, eptQAAC, eptWMA, eptAC3
};

using THandle = std::uint32_t;          ///< a BASS channel, DSP, effect or encoder handle
using TChannelsPeaks = std::vector<float>;
using TVSTDSPPluginParams = std::vector<float>;
using TVSTDSPPluginChunk = std::vector<std::uint8_t>;  ///< a plug-in's state chunk, its own format
using TVUFrame = std::vector<double>;
using TVUFrames = std::vector<TVUFrame>;
/// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// Settings that reach the engine (written by the settings window).
extern int DefaultSampleRate;      ///< Hz, initial 44100
extern bool WASAPIEvent;           ///< initial false
extern bool WASAPIExclusive;       ///< initial false
extern int WASAPIBufferSize;       ///< milliseconds, initial 250
extern bool ASIOMultiThreaded;     ///< initial false

/// Once at program start, before any stream is enabled: the no-sound device
/// (it carries the decoding channels and is needed by WASAPI), the effect
/// types and Unicode ASIO names. False when the no-sound device cannot start.
bool InitializeAudioEngine();

class TAudioDeviceStream;
class TInputAudioDeviceStream;
class TOutputAudioDeviceStream;
class TVSTDSPPlugin;
class TVSTDSPPluginAssigned;
class TThreadOutputProcessing;
class TIniFile;

/// Eleven band gains in dB (integers) and one bandwidth in octaves.
class TEqualizerSettings {
public:
    bool Enabled = false;
    float Bandwith = 2.0f;
    int Equalizer31 = 0, Equalizer62 = 0, Equalizer125 = 0, Equalizer250 = 0, Equalizer500 = 0,
        Equalizer1K = 0, Equalizer2K = 0, Equalizer4K = 0, Equalizer7K = 0, Equalizer11K = 0,
        Equalizer16K = 0;
    /// The gain of band 0..10 (31 Hz .. 16 kHz), and a settable reference to it.
    int& Band(int Index);
    int Band(int Index) const { return const_cast<TEqualizerSettings*>(this)->Band(Index); }
    static constexpr int kBandCount = 11;
    static const float kCentres[kBandCount];
};

/// Ring of 10 level frames for the meters (GUI thread only).
class TVUBuffer {
public:
    TVUFrames Frames;
    int FramePointer = 0;
    void Initialize(int Channels);
    /// Stores Value in the current frame; the frame's last channel advances the ring.
    void Put(int Channel, double Value);
    /// The current frame's level (frame 0 when the pointer is past the end); 0 out of range.
    double Get(int Channel) const;
};

/// Recording settings and handles of one stream (see Recording.h).
struct TAudioDeviceRecording {
    TAudioDeviceRecording();
    ~TAudioDeviceRecording();
    std::string FileName;
    bool RecordingActive = false;
    bool RecordingPaused = false;
    int SampleRate = 44100;
    int Channels = 2;  ///< -1 as the stream, -2 all active ASIO pairs, -3 all active ASIO mono channels
    TAudioBitDepth BitDepth = abd32bitfloat;
    int BitRate = 320;
    TEncodingPresetType EncodingPresetType = eptUnknown;
    TDateTime RecordingStartTime = 0.0;
    std::unique_ptr<TThreadOutputProcessing> ProcessingThread;
    THandle RecordingPushStream = 0;
    THandle RecordingMixerStream = 0;
    THandle RecordingEncoder = 0;
    THandle RecordingDSP = 0;
};

/// One route of an input into an output's mixer.
struct TOutputChannel {
    std::string OutputDeviceID;
    TOutputAudioDeviceStream* OutputAudioDeviceStream = nullptr;  ///< nil in a record read from a state file
    THandle SpliterChannel = 0;
    TBASSMixingMatrix DefaultMixingMatrix;
    TBASSMixingMatrix MixingMatrix;
    bool MixingMatrixEnabled = false;
    bool MixingMatrixFaded = true;
};
using POutputChannel = TOutputChannel*;

/// The shared record of one ASIO driver (all its streams, both directions).
/// Counters and lists are written on the GUI thread only; ASIOProc reads them.
class TASIODeviceUsage {
public:
    std::string Name;  ///< driver index, a blank, the driver name
    int RefCount = 0;
    THandle InChannel = 0;
    THandle OutMixer = 0;
    int InChannelRefCount = 0;
    std::vector<TInputAudioDeviceStream*> InputDevicesAssigned;
    int InputCount = 0;
    int OutputCount = 0;
    /// Why the listing found no channels: the BASS ASIO error code of its
    /// last open of the device, 0 when it opened.
    int ListingError = 0;
    std::vector<TInputAudioDeviceStream*> InputDevices;
    std::vector<TOutputAudioDeviceStream*> OutputDevices;
    TInputAudioDeviceStream* RootInputDevice = nullptr;
    TOutputAudioDeviceStream* RootOutputDevice = nullptr;
    int LockCount = 0;
    /// Peak per ASIO output channel of the last block (written by the ASIO thread,
    /// sized on the GUI thread while the driver is not running).
    TChannelsPeaks OutputLevels;

    int GetActiveInputChannelCount() const;
    int GetActiveInputChannelCountMono() const;
    int GetActiveOutputChannelCount() const;
    int GetActiveOutputChannelCountMono() const;
};

/// The identity of a device.
class TAudioDevice {
public:
    virtual ~TAudioDevice() = default;
    std::string Name;
    std::string DefaultName;
    std::string ChannelName;
    std::string ID;
    /// A second section name read when `ID` has none (an earlier form of the ID).
    std::string LegacyID;
    int DeviceNumber = 0;
    TDeviceType DeviceType = dtUnknown;
    void* Handle = nullptr;
    TASIODeviceUsage* ASIODeviceUsage = nullptr;  ///< not owned
};

/// Which of the stream classes an object is.
enum class TStreamShape { Device, Pair, Mono };

class TAudioDeviceStream : public TAudioDevice {
public:
    ~TAudioDeviceStream() override;
    TAudioDeviceStream(const TAudioDeviceStream&) = delete;
    TAudioDeviceStream& operator=(const TAudioDeviceStream&) = delete;

    bool Start = false;
    THandle Channel = 0;
    THandle SourceChannel = 0;
    struct TChannelInfo {
        std::uint32_t freq = 0, chans = 0, flags = 0;
    } ChannelInfo;
    int SampleRate;
    /// The rate the device's server runs at when the listing knows it (JACK:
    /// the only rate it takes), else 0. It is the default of SampleRate.
    int ServerSampleRate = 0;
    int Channels = 2;
    TAudioBitDepth BitDepth = abd32bitfloat;
    THandle VisualisationChannel = 0;
    float Volume = 1.0f;
    THandle VolumeFX = 0;
    THandle EqualizerFX = 0;
    std::unique_ptr<TEqualizerSettings> EqualizerSettings;
    std::vector<std::unique_ptr<TVSTDSPPluginAssigned>> VSTDSPs;
    TAudioDeviceRecording DeviceRecording;
    bool Muted = false;
    TAudioDeviceSoloState SoloState = adssNone;
    std::unique_ptr<TVUBuffer> VUBuffer;
    std::atomic<float> Peak{0.0f};
    bool IsASIORoot = false;
    THandle RecorderSplitChannel = 0;

    bool IsInput() const { return mIsInput; }
    TStreamShape Shape() const { return mShape; }
    bool Initialized() const { return Channel != 0; }
    bool GetEnabled() const { return Channel != 0; }

    /// Holds off the processing of SourceChannel (and the ASIO procedure) until UnLock.
    void Lock();
    void UnLock();
    /// Releases the device and channels; a stream never enabled is left as it is.
    void Disable();

    // Stream effects (StreamEffects.cpp).
    void ApplyVolume();
    void ApplyEqualizer();

    // Plug-in instances (VSTDSPPluginsManagement.cpp).
    TVSTDSPPluginAssigned* FindVSTDSPPlugin(const TVSTDSPPlugin* Plugin) const;
    TVSTDSPPluginAssigned* FindVSTDSPPluginByName(const std::string& PluginName) const;
    std::unique_ptr<TVSTDSPPluginAssigned> ExtractVSTDSPPlugin(const TVSTDSPPlugin* Plugin);
    void GetAllActiveVSTDSPParams();
    void FreeVSTDSPs();
    void StopAllVSTDSPs();

    // Recording (Recording.cpp).
    void StartRecording();
    void StopRecording();

    // State sections (DeviceState.cpp). The section is ID (LegacyID when ID has none).
    void SaveState(TIniFile& File);
    void LoadState(const TIniFile& File);

protected:
    TAudioDeviceStream(bool IsInput, TStreamShape Shape);
    /// Refreshes ChannelInfo from SourceChannel.
    void ReadChannelInfo();
    /// Makes the volume effect on SourceChannel and applies the volume.
    void CreateVolumeFX();
    /// Section name used to read: ID when present in `File`, else LegacyID.
    std::string SectionToRead(const TIniFile& File) const;

private:
    bool mIsInput;
    TStreamShape mShape;
};

class TInputAudioDeviceStream : public TAudioDeviceStream {
public:
    TInputAudioDeviceStream() : TInputAudioDeviceStream(TStreamShape::Device) {}
    ~TInputAudioDeviceStream() override;

    std::string OutputMonitorDeviceID;
    TOutputAudioDeviceStream* OutputMonitorAudioDeviceStream = nullptr;
    THandle MonitorSplitChannel = 0;
    std::atomic<int> InputBufferSize{0};
    std::vector<TOutputChannel> OutputChannels;
    THandle VisualisationChannelSpectrum = 0;
    THandle VisualisationChannelWaveForm = 0;

    /// Builds the channel graph of a disabled input. ASIO pairs and mono
    /// channels need their root input enabled first.
    void Enable();
    /// Removes the route to `Output` (nullptr: none) and, with no route left, releases the device.
    void Disable(TOutputAudioDeviceStream* Output, bool DoNotDisableRoot);
    void DisableAll();

    bool Enabled(const TOutputAudioDeviceStream* Output) const { return GetEnabled() && IsOutputAssigned(Output); }
    bool IsOutputAssigned(const TOutputAudioDeviceStream* Output) const;
    int GetOutputAssigned(const TOutputAudioDeviceStream* Output) const;
    int GetOutputAssigned(const std::string& DeviceID) const;
    POutputChannel GetOutputAssignedRef(const TOutputAudioDeviceStream* Output);

    // Routes (Routes.cpp).
    bool GetDefaultMixingMatrix(TOutputAudioDeviceStream* Output);
    /// Sets `Matrix` on the route's split (over one second when Faded). Does not
    /// store it and leaves MixingMatrixEnabled to the caller.
    bool ApplyChannelMatrix(TOutputAudioDeviceStream* Output, const TBASSMixingMatrix& Matrix, bool Faded);
    void SwapOutputDeviceStream(TOutputAudioDeviceStream* Output, TOutputAudioDeviceStream* NewOutput);

    void SaveState(TIniFile& File, bool SaveConnections);
    void LoadState(const TIniFile& File, bool LoadConnections);

    /// The WASAPI capture callback (device thread).
    static std::uint32_t WASAPIInputProc(void* Buffer, std::uint32_t Bytes, void* User);
    /// The one callback of every channel of an ASIO device, both directions (driver thread).
    static std::uint32_t ASIOProc(int Input, std::uint32_t Channel, void* Buffer, std::uint32_t Bytes, void* User);

protected:
    explicit TInputAudioDeviceStream(TStreamShape Shape) : TAudioDeviceStream(true, Shape) {}

private:
    void EnableDS();
    void EnableWASAPI();
    void EnableASIO();
};

class TOutputAudioDeviceStream : public TAudioDeviceStream {
public:
    TOutputAudioDeviceStream() : TOutputAudioDeviceStream(TStreamShape::Device) {}
    ~TOutputAudioDeviceStream() override;

    std::vector<TInputAudioDeviceStream*> InputDevicesAssigned;
    std::vector<TInputAudioDeviceStream*> InputMonitorDevicesAssigned;

    /// Builds the channel graph of a disabled output (ASIO pairs and mono need their root enabled).
    void Enable();
    void DisableAllSources();
    void Disable();

    // Routes (Routes.cpp). Both streams enabled; `Input` not yet routed here.
    void AddInputDeviceStream(TInputAudioDeviceStream* Input);
    void AddInputMonitorDeviceStream(TInputAudioDeviceStream* Input);
    void RemoveInputMonitorDeviceStream(TInputAudioDeviceStream* Input);

    /// The WASAPI output callback (device thread).
    static std::uint32_t WASAPIOutputProc(void* Buffer, std::uint32_t Bytes, void* User);

protected:
    explicit TOutputAudioDeviceStream(TStreamShape Shape) : TAudioDeviceStream(false, Shape) {}

private:
    void EnableDS();
    void EnableWASAPI();
    void EnableASIO();
    void EnableNULL();
};

/// An ASIO channel pair (0-based channels 2i and 2i+1).
class TInputAudioDeviceStreamASIO : public TInputAudioDeviceStream {
public:
    TInputAudioDeviceStreamASIO() : TInputAudioDeviceStream(TStreamShape::Pair) {}
    int Channel1 = 0;
    int Channel2 = 1;
};
class TOutputAudioDeviceStreamASIO : public TOutputAudioDeviceStream {
public:
    TOutputAudioDeviceStreamASIO() : TOutputAudioDeviceStream(TStreamShape::Pair) {}
    int Channel1 = 0;
    int Channel2 = 1;
};
/// An ASIO mono channel.
class TInputAudioDeviceStreamASIOChannel : public TInputAudioDeviceStream {
public:
    TInputAudioDeviceStreamASIOChannel() : TInputAudioDeviceStream(TStreamShape::Mono) { Channels = 1; }
    int ChannelNumber = 0;
};
class TOutputAudioDeviceStreamASIOChannel : public TOutputAudioDeviceStream {
public:
    TOutputAudioDeviceStreamASIOChannel() : TOutputAudioDeviceStream(TStreamShape::Mono) { Channels = 1; }
    int ChannelNumber = 0;
};

/// Peaks of each channel of an interleaved block (the peak array's length is
/// the channel count); allocation-free, one pass. Float and 16-bit forms.
void GetChannelsPeaksFloat(const void* Buffer, std::uint32_t Bytes, TChannelsPeaks& Peaks);
void GetChannelsPeaks16Bit(const void* Buffer, std::uint32_t Bytes, TChannelsPeaks& Peaks);
/// The same on a raw array of `Count` peaks (for callers with fixed storage).
void GetChannelsPeaksFloat(const void* Buffer, std::uint32_t Bytes, float* Peaks, std::size_t Count);
void GetChannelsPeaks16Bit(const void* Buffer, std::uint32_t Bytes, float* Peaks, std::size_t Count);

}  // namespace lanternmix
