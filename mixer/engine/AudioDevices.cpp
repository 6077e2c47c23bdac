/*
 * Holds the engine-wide settings, starts the no-sound device, and implements the level ring and
 * the parts of the stream classes that count, look up, lock and release.
 * TAudioDeviceStream::Disable is the centre: the stream destructors run it, and it stops recording
 * and plug-ins, releases the device according to its type, then zeroes the handles, which is what
 * marks a stream as disabled. Streams of one ASIO driver share a TASIODeviceUsage, whose RefCount
 * decides when the driver itself is freed.
 */
#include "AudioDevices.h"

#include "MessageService.h"
#include "Recording.h"
#include "VSTDSPPluginsManagement.h"

#include "bass.h"
#include "bass_fx.h"
#include "bassasio.h"
#include "bassmix.h"
#include "basswasapi.h"

#include <algorithm>

namespace lanternmix {

int DefaultSampleRate = 44100;
bool WASAPIEvent = false;
bool WASAPIExclusive = false;
int WASAPIBufferSize = 250;
bool ASIOMultiThreaded = false;

namespace {
TMessageService* gMessageService = nullptr;
}

void SetMessageService(TMessageService* Service) { gMessageService = Service; }
TMessageService* GetMessageService() { return gMessageService; }

// BASS keeps only the error of the calling thread's latest call, so this must run right after the
// failed call, before another BASS call replaces the code.
std::string WithBassError(const std::string& Prefix) { return Prefix + std::to_string(BASS_ErrorGetCode()); }
std::string WithAsioError(const std::string& Prefix) {
    return Prefix + std::to_string(static_cast<int>(BASS_ASIO_ErrorGetCode()));
}
void RaiseBassError(const std::string& Prefix) { throw EAudioEngineError(WithBassError(Prefix)); }
void RaiseAsioError(const std::string& Prefix) { throw EAudioEngineError(WithAsioError(Prefix)); }

bool InitializeAudioEngine() {
    // Calling into BASS_FX makes sure the add-on is loaded, so that its effect types are known to
    // BASS.
    BASS_FX_GetVersion();
    BASS_ASIO_SetUnicode(TRUE);
    BASS_DEVICEINFO Info{};
    // Device 0 is the no-sound device. Finding it already started counts as success, both here and
    // through BASS_ERROR_ALREADY below, so a second call does no harm.
    if (BASS_GetDeviceInfo(0, &Info) && (Info.flags & BASS_DEVICE_INIT)) return true;
    return BASS_Init(0, static_cast<DWORD>(DefaultSampleRate), 0, nullptr, nullptr) ||
           BASS_ErrorGetCode() == BASS_ERROR_ALREADY;
}

// ---- equalizer settings, VU ring, recording record --------------------------

const float TEqualizerSettings::kCentres[kBandCount] = {31,   62,   125,  250,  500,  1000,
                                                        2000, 4000, 7000, 11000, 16000};

// The table must keep the order of kCentres, since an index stands for the same band in both. An
// index out of range is clamped, not refused: -1 gives the 31 Hz band and 42 the 16 kHz band.
int& TEqualizerSettings::Band(int Index) {
    int* const Bands[kBandCount] = {&Equalizer31, &Equalizer62, &Equalizer125, &Equalizer250,
                                    &Equalizer500, &Equalizer1K, &Equalizer2K, &Equalizer4K,
                                    &Equalizer7K, &Equalizer11K, &Equalizer16K};
    return *Bands[std::clamp(Index, 0, kBandCount - 1)];
}

void TVUBuffer::Initialize(int Channels) {
    // A channel count of zero or less still makes ten frames, but empty ones, so Put stores
    // nothing and Get returns 0.
    Frames.assign(10, TVUFrame(Channels > 0 ? static_cast<std::size_t>(Channels) : 0, 0.0));
    FramePointer = 0;
}

void TVUBuffer::Put(int Channel, double Value) {
    if (FramePointer < 0 || FramePointer >= static_cast<int>(Frames.size())) FramePointer = 0;
    if (Frames.empty()) return;
    TVUFrame& Frame = Frames[static_cast<std::size_t>(FramePointer)];
    if (Channel < 0 || Channel >= static_cast<int>(Frame.size())) return;
    Frame[static_cast<std::size_t>(Channel)] = Value;
    // Only the last channel moves the ring on, so a caller must write it after the others. With
    // two channels, Put(0) and Put(1) fill one frame; after frame 9 the pointer returns to 0.
    if (Channel == static_cast<int>(Frame.size()) - 1) {
        ++FramePointer;
        if (FramePointer > 9) FramePointer = 0;
    }
}

// After a complete frame the pointer already stands on the next slot, so this reads the oldest
// frame, nine behind the newest. Once frame 3 is filled it returns frame 4 from the previous
// round, or 0 while the ring is still in its first round.
double TVUBuffer::Get(int Channel) const {
    if (Frames.empty()) return 0.0;
    const int At = FramePointer >= 0 && FramePointer < static_cast<int>(Frames.size()) ? FramePointer : 0;
    const TVUFrame& Frame = Frames[static_cast<std::size_t>(At)];
    return Channel >= 0 && Channel < static_cast<int>(Frame.size()) ? Frame[static_cast<std::size_t>(Channel)] : 0.0;
}

// Defined here and not in the header because destroying the unique_ptr to TThreadOutputProcessing
// needs the complete type, which the header only declares.
TAudioDeviceRecording::TAudioDeviceRecording() = default;
TAudioDeviceRecording::~TAudioDeviceRecording() = default;

// ---- ASIO device record -------------------------------------------------------

int TASIODeviceUsage::GetActiveInputChannelCount() const {
    // An input counts as active by having a route, an output by being enabled. The result is in
    // channels: three pairs of which two are routed give 4.
    int N = 0;
    for (const TInputAudioDeviceStream* S : InputDevices)
        if (S->Shape() == TStreamShape::Pair && !S->OutputChannels.empty()) N += 2;
    return N;
}
int TASIODeviceUsage::GetActiveInputChannelCountMono() const {
    int N = 0;
    for (const TInputAudioDeviceStream* S : InputDevices)
        if (S->Shape() == TStreamShape::Mono && !S->OutputChannels.empty()) N += 1;
    return N;
}
int TASIODeviceUsage::GetActiveOutputChannelCount() const {
    int N = 0;
    for (const TOutputAudioDeviceStream* S : OutputDevices)
        if (S->Shape() == TStreamShape::Pair && S->GetEnabled()) N += 2;
    return N;
}
int TASIODeviceUsage::GetActiveOutputChannelCountMono() const {
    int N = 0;
    for (const TOutputAudioDeviceStream* S : OutputDevices)
        if (S->Shape() == TStreamShape::Mono && S->GetEnabled()) N += 1;
    return N;
}

// ---- stream ---------------------------------------------------------------------

TAudioDeviceStream::TAudioDeviceStream(bool IsInput, TStreamShape Shape)
    : SampleRate(DefaultSampleRate),
      EqualizerSettings(std::make_unique<TEqualizerSettings>()),
      VUBuffer(std::make_unique<TVUBuffer>()),
      mIsInput(IsInput),
      mShape(Shape) {}

// Calling Disable again after a derived destructor is harmless: the handles are zero by then, and
// with Channel at 0 the ASIO RefCount is not lowered twice.
TAudioDeviceStream::~TAudioDeviceStream() {
    Disable();
    FreeVSTDSPs();
}

// LockCount rises only when the driver lock was really taken, and it is shared by all streams of
// the driver. UnLock releases in the reverse order, the channel first.
void TAudioDeviceStream::Lock() {
    if (ASIODeviceUsage && BASS_ASIO_SetDevice(static_cast<DWORD>(DeviceNumber)) && BASS_ASIO_Lock(TRUE))
        ++ASIODeviceUsage->LockCount;
    BASS_ChannelLock(SourceChannel, TRUE);
}

void TAudioDeviceStream::UnLock() {
    BASS_ChannelLock(SourceChannel, FALSE);
    // Release only an ASIO lock this device recorded: the device may have been
    // started or released between Lock and UnLock.
    if (ASIODeviceUsage && BASS_ASIO_SetDevice(static_cast<DWORD>(DeviceNumber)) &&
        ASIODeviceUsage->LockCount > 0 && BASS_ASIO_Lock(FALSE))
        --ASIODeviceUsage->LockCount;
}

void TAudioDeviceStream::ReadChannelInfo() {
    BASS_CHANNELINFO Info{};
    // Reset first, so a failed query leaves zeros and not the previous channel's format.
    ChannelInfo = {};
    if (BASS_ChannelGetInfo(SourceChannel, &Info)) ChannelInfo = {Info.freq, Info.chans, Info.flags};
}

void TAudioDeviceStream::CreateVolumeFX() {
    VolumeFX = BASS_ChannelSetFX(SourceChannel, BASS_FX_VOLUME, 0);
    ApplyVolume();
}

void TAudioDeviceStream::Disable() {
    // Recording and plug-ins are stopped while the channels they work on still exist. The thread
    // is tested as well, so one that outlived RecordingActive is also ended.
    if (DeviceRecording.RecordingActive || DeviceRecording.ProcessingThread) StopRecording();
    StopAllVSTDSPs();
    switch (DeviceType) {
        case dtDS:
            if (IsInput()) {
                // Freeing the recording device also frees its recording channel, so the handle is
                // only zeroed. A dtDS output skips this and has its stream freed after the switch.
                if (SourceChannel && BASS_RecordSetDevice(static_cast<DWORD>(DeviceNumber))) BASS_RecordFree();
                SourceChannel = 0;
            }
            break;
        case dtWASAPI:
            // If the device cannot be selected, SourceChannel stays set and the stream is freed
            // after the switch instead.
            if (SourceChannel && BASS_WASAPI_SetDevice(static_cast<DWORD>(DeviceNumber))) {
                BASS_WASAPI_Free();
                BASS_StreamFree(SourceChannel);
                SourceChannel = 0;
            }
            break;
        case dtASIO:
            // Channel is non-zero only while this stream is enabled, so each one gives back its
            // reference once. With RefCount at 3, the first two calls leave the driver running and
            // the third frees it.
            if (ASIODeviceUsage && Channel) {
                --ASIODeviceUsage->RefCount;
                if (ASIODeviceUsage->RefCount <= 0 && BASS_ASIO_SetDevice(static_cast<DWORD>(DeviceNumber))) {
                    // The driver goes before the shared channels, so its callback can no longer be
                    // reading them when they are freed. LockCount restarts at 0 because no lock
                    // outlives the driver.
                    BASS_ASIO_Free();
                    ASIODeviceUsage->RefCount = 0;
                    ASIODeviceUsage->LockCount = 0;
                    BASS_StreamFree(ASIODeviceUsage->InChannel);
                    ASIODeviceUsage->InChannel = 0;
                    BASS_StreamFree(ASIODeviceUsage->OutMixer);
                    ASIODeviceUsage->OutMixer = 0;
                }
            }
            break;
        case dtNULL:
            BASS_StreamFree(SourceChannel);
            SourceChannel = 0;
            break;
        default:
            break;
    }
    if (SourceChannel && IsInput() && Shape() != TStreamShape::Device && ASIODeviceUsage) {
        // A mask of 0 changes nothing and just reads the flags. This has to come before the free,
        // after which the handle can no longer tell whether the split was a master.
        const DWORD Flags = BASS_ChannelFlags(SourceChannel, 0, 0);
        BASS_StreamFree(SourceChannel);
        SourceChannel = 0;
        const TInputAudioDeviceStream* Root = ASIODeviceUsage->RootInputDevice;
        if (Flags != static_cast<DWORD>(-1) && !(Flags & BASS_SPLIT_SLAVE) && Root && Root->SourceChannel) {
            // A master pair split went: the first remaining pair split (after the
            // root's own six) fetches now, else the root's own Channel.
            const DWORD Count = BASS_Split_StreamGetSplits(Root->SourceChannel, nullptr, 0);
            if (!(Count == static_cast<DWORD>(-1) && BASS_ErrorGetCode() == BASS_ERROR_HANDLE) && Count >= 6) {
                std::vector<HSTREAM> Splits(Count);
                const DWORD Got = BASS_Split_StreamGetSplits(Root->SourceChannel, Splits.data(), Count);
                if (Got != static_cast<DWORD>(-1) && Got >= 6) {
                    // Clearing the slave flag turns a split into one that fetches from the source;
                    // slaves get only data already fetched. With eight splits left, index 6 is the
                    // first beyond the root's six; with exactly six, index 0 takes over.
                    if (Got > 6)
                        BASS_ChannelFlags(Splits[6], 0, BASS_SPLIT_SLAVE);
                    else
                        BASS_ChannelFlags(Splits[0], 0, BASS_SPLIT_SLAVE);
                }
            }
        }
    } else if (SourceChannel) {
        BASS_StreamFree(SourceChannel);
        SourceChannel = 0;
    }
    Channel = 0;
    VisualisationChannel = 0;
    VolumeFX = 0;
    EqualizerFX = 0;
    RecorderSplitChannel = 0;
    ChannelInfo = {};
}

// ---- input queries and destruction ------------------------------------------------

TInputAudioDeviceStream::~TInputAudioDeviceStream() {
    OutputChannels.clear();
    // The base version is named because this class's own Disable, which takes a route, hides it.
    TAudioDeviceStream::Disable();
}

bool TInputAudioDeviceStream::IsOutputAssigned(const TOutputAudioDeviceStream* Output) const {
    return GetOutputAssigned(Output) >= 0;
}

int TInputAudioDeviceStream::GetOutputAssigned(const TOutputAudioDeviceStream* Output) const {
    // Routes read from a state file can hold a null stream; without this test a null argument
    // would match one of them.
    if (!Output) return -1;
    for (std::size_t i = 0; i < OutputChannels.size(); ++i)
        if (OutputChannels[i].OutputAudioDeviceStream == Output) return static_cast<int>(i);
    return -1;
}

// Matching by ID also finds a route whose stream pointer is not set yet.
int TInputAudioDeviceStream::GetOutputAssigned(const std::string& DeviceID) const {
    for (std::size_t i = 0; i < OutputChannels.size(); ++i)
        if (OutputChannels[i].OutputDeviceID == DeviceID) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the OutputChannels vector, so adding or removing a route can make it
// invalid; do not keep it across such a change.
POutputChannel TInputAudioDeviceStream::GetOutputAssignedRef(const TOutputAudioDeviceStream* Output) {
    const int i = GetOutputAssigned(Output);
    return i < 0 ? nullptr : &OutputChannels[static_cast<std::size_t>(i)];
}

void TInputAudioDeviceStream::DisableAll() {
    // Disable takes routes out of the vector being walked, so the loop runs from the end and tests
    // the index again. If the call for index 2 emptied the list, indices 1 and 0 are skipped.
    for (std::size_t i = OutputChannels.size(); i-- > 0;)
        if (i < OutputChannels.size()) Disable(OutputChannels[i].OutputAudioDeviceStream, false);
}

TOutputAudioDeviceStream::~TOutputAudioDeviceStream() {
    // Only this output's own lists are emptied; the OutputChannels entries of inputs that point
    // here are not touched.
    InputMonitorDevicesAssigned.clear();
    InputDevicesAssigned.clear();
    TAudioDeviceStream::Disable();
}

}  // namespace lanternmix
