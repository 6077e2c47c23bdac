// Input back-ends: DirectSound (ALSA capture), WASAPI (PulseAudio sources and
// monitor sources) and ASIO (JACK capture ports: the whole device, a pair or a
// mono channel, all sharing the device's one push stream).
#include "AudioDevices.h"
#include "detail/AsioSetup.h"

#include "bass.h"
#include "bassasio.h"
#include "bassmix.h"
#include "basswasapi.h"

#include <algorithm>

namespace lanternmix {

namespace {

constexpr DWORD kDecode = BASS_STREAM_DECODE;
// A slave split takes only what another split has already pulled into the shared buffer and does
// not pull from the source itself.
constexpr DWORD kDecodeSlave = BASS_STREAM_DECODE | BASS_SPLIT_SLAVE;
// The value BASS calls return on failure where they otherwise give a count or flags. It must be
// tested before a size comparison, being larger than any real count.
constexpr DWORD kAlways = static_cast<DWORD>(-1);

// An unlisted code gives an empty text, so a message built from it ends after its prefix.
std::string WasapiInitText(int Code) {
    switch (Code) {
        case 3: return "The driver could not be initialized.";
        case 6:
            return "The specified format is not supported by the device. If the BASS_WASAPI_AUTOFORMAT flag "
                   "was specified, no other format could be found either.";
        case 8: return "The BASS \"no sound\" device has not been initialized.";
        case 14:
            return "The device has already been initialized. BASS_WASAPI_Free must be called before it can be "
                   "initialized again.";
        case 20: return "A WASAPIPROC must be provided for an input device.";
        case 23: return "Device number is invalid.";
        case 46: return "The device is already in use, eg. another process may have initialized it in exclusive mode.";
        case 5000: return "WASAPI is not available.";
        case -1: return "Some other mystery problem!";
        default: return "";
    }
}

}  // namespace

std::string WasapiInitErrorText(int Code) { return WasapiInitText(Code); }

// Opens the device through the back-end for its type, then adds the splits that all types share.
// The lock is held throughout, and the guard releases it when a back-end throws as well.
void TInputAudioDeviceStream::Enable() {
    Lock();
    struct TUnlock {
        TAudioDeviceStream* S;
        ~TUnlock() { S->UnLock(); }
    } Unlock{this};
    switch (DeviceType) {
        case dtUnknown: throw EAudioEngineError("Unknown input device type.");
        case dtDS: EnableDS(); break;
        case dtWASAPI: EnableWASAPI(); break;
        case dtASIO:
            // A failed first attempt releases the device if no stream is counted on it, so the
            // second starts from a fresh initialization. An error of the second attempt goes to
            // the caller.
            try {
                EnableASIO();
            } catch (const EAudioEngineError&) {
                EnableASIO();
            }
            break;
        default: return;
    }
    // EnableDS returns without a source, and without an exception, when the recording device
    // cannot be selected; there is nothing to split then.
    if (!SourceChannel) return;
    MonitorSplitChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    RecorderSplitChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    // Needs the channel count of the opened source, so it has to follow the back-end's
    // ReadChannelInfo.
    VUBuffer->Initialize(static_cast<int>(ChannelInfo.chans));
}

void TInputAudioDeviceStream::EnableDS() {
    ChannelInfo = {};
    // The result is not used, since the call also fails for a device that is already initialized;
    // selecting the device on the next line decides.
    BASS_RecordInit(DeviceNumber);
    if (!BASS_RecordSetDevice(static_cast<DWORD>(DeviceNumber))) return;
    // The empty loop switches off one input after another until BASS refuses the index; a volume
    // of -1 leaves the level alone. Input 0 is then switched on at full volume.
    for (int i = 0; BASS_RecordSetInput(i, BASS_INPUT_OFF, -1.0f); ++i) {
    }
    BASS_RecordSetInput(0, BASS_INPUT_ON, 1.0f);
    // Without a callback the recording collects in the channel's own buffer, from which the splits
    // fetch it.
    SourceChannel = BASS_RecordStart(static_cast<DWORD>(SampleRate), static_cast<DWORD>(Channels), BASS_SAMPLE_FLOAT,
                                     nullptr, nullptr);
    if (!SourceChannel) RaiseBassError("Error while initializing Direct Sound input device, BASS error code: ");
    ReadChannelInfo();
    // Created without the slave flag, Channel can pull new data from the source; the three visual
    // splits below only reread what has been pulled.
    Channel = BASS_Split_StreamCreate(SourceChannel, kDecode, nullptr);
    VisualisationChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    VisualisationChannelSpectrum = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    VisualisationChannelWaveForm = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    CreateVolumeFX();
}

void TInputAudioDeviceStream::EnableWASAPI() {
    ChannelInfo = {};
    DWORD Flags = BASS_WASAPI_AUTOFORMAT | BASS_WASAPI_BUFFER;
    if (WASAPIEvent) Flags |= BASS_WASAPI_EVENT;
    if (WASAPIExclusive) Flags |= BASS_WASAPI_EXCLUSIVE;
    // The buffer setting is in milliseconds and BASS takes seconds, so 50 is passed as 0.05. The
    // callback receives this object as its user pointer, so it must outlive the initialized
    // device.
    if (!BASS_WASAPI_Init(DeviceNumber, static_cast<DWORD>(SampleRate), static_cast<DWORD>(Channels), Flags,
                          static_cast<float>(WASAPIBufferSize) / 1000.0f, 0.1f, &WASAPIInputProc, this))
        throw EAudioEngineError("Error while initializing WASAPI input device: " + WasapiInitText(BASS_ErrorGetCode()));
    BASS_WASAPI_SetDevice(static_cast<DWORD>(DeviceNumber));
    BASS_WASAPI_INFO Info{};
    // With the autoformat flag the device may run in another format than requested, so the push
    // stream takes its rate and channel count from here and not from SampleRate and Channels.
    BASS_WASAPI_GetInfo(&Info);
    // The push stream's queue is the one the callback fills: it must exist
    // before Start, and the callback only sees SourceChannel once it is set.
    const HSTREAM Push = BASS_StreamCreate(Info.freq, Info.chans, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT,
                                           STREAMPROC_PUSH, nullptr);
    if (!Push) {
        // The message is built before the clean-up, because further BASS calls replace the
        // thread's error code.
        const std::string Message = WithBassError("Error while initializing WASAPI input device, BASS error code: ");
        BASS_WASAPI_Free();
        throw EAudioEngineError(Message);
    }
    SourceChannel = Push;
    ReadChannelInfo();
    Channel = BASS_Split_StreamCreate(SourceChannel, kDecode, nullptr);
    VisualisationChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    VisualisationChannelSpectrum = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    VisualisationChannelWaveForm = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    CreateVolumeFX();
    if (!BASS_WASAPI_Start()) {
        const std::string Message = WithBassError("Error while starting WASAPI input, BASS error code: ");
        BASS_StreamFree(SourceChannel);
        // WASAPIInputProc takes a nonzero SourceChannel as live, so no handle of a freed stream
        // may stay behind.
        SourceChannel = Channel = VisualisationChannel = VolumeFX = 0;
        VisualisationChannelSpectrum = VisualisationChannelWaveForm = 0;
        ChannelInfo = {};
        // Free the device too, or the next Enable fails with "already initialized".
        BASS_WASAPI_SetDevice(static_cast<DWORD>(DeviceNumber));
        BASS_WASAPI_Free();
        throw EAudioEngineError(Message);
    }
}

// Attaches this stream to an ASIO device that several stream objects share through
// TASIODeviceUsage. Whichever comes first initializes, configures and starts the device; later
// ones only add a split. Both counts rise at the very end, so a failed attempt leaves them as they
// were.
void TInputAudioDeviceStream::EnableASIO() {
    TASIODeviceUsage* Usage = ASIODeviceUsage;
    if (!Usage) throw EAudioEngineError("Error: can't initialize selected ASIO device, BASS ASIO error code: 23");
    ChannelInfo = {};
    bool Running = false;
    if (!BASS_ASIO_Init(DeviceNumber, BASS_ASIO_THREAD)) {
        // "Already initialized" means another stream has opened the device: Running then skips the
        // set-up and start below. Any other error is final for this attempt.
        if (BASS_ASIO_ErrorGetCode() != static_cast<DWORD>(BASS_ERROR_ALREADY))
            RaiseAsioError("Error: can't initialize selected ASIO device, BASS ASIO error code: ");
        Running = true;
    }
    BASS_ASIO_SetDevice(static_cast<DWORD>(DeviceNumber));
    BASS_ASIO_INFO Info{};
    BASS_ASIO_GetInfo(&Info);
    bool Success = false;
    try {
        const DWORD FloatFlag = BitDepth == abd16bit ? 0 : BASS_SAMPLE_FLOAT;
        // Created once per device and as wide as all its inputs together, with at least one
        // channel even for a device that has none. Pairs and monos pick their channels out of it
        // through the root.
        if (!Usage->InChannel) {
            Usage->InChannel = BASS_StreamCreate(static_cast<DWORD>(SampleRate), std::max<DWORD>(Info.inputs, 1),
                                                 kDecode | FloatFlag, STREAMPROC_PUSH, nullptr);
            if (!Usage->InChannel) RaiseBassError("Error while initializing ASIO input push stream, BASS error code: ");
        }
        DWORD SplitFlags = kDecode | FloatFlag;
        const TInputAudioDeviceStream* Root = Usage->RootInputDevice;
        if (Root && Root->SourceChannel) {
            const DWORD Count = BASS_Split_StreamGetSplits(Root->SourceChannel, nullptr, 0);
            // Once the root's source has more than six splits, a further one becomes a slave: the
            // seventh is still a normal split, the eighth is not. The failure value is excluded
            // first, as it would pass the comparison.
            if (Count != kAlways && Count > 6) SplitFlags |= BASS_SPLIT_SLAVE;
        }
        if (Shape() == TStreamShape::Pair) {
            // The downcast relies on Shape() agreeing with the object's real class, here and in
            // the mono branch.
            const auto* Pair = static_cast<const TInputAudioDeviceStreamASIO*>(static_cast<TInputAudioDeviceStream*>(this));
            // The map lists source channels and ends with -1: Channel1 = 2 and Channel2 = 3 give a
            // stereo split of the root's channels 2 and 3.
            const int Map[3] = {Pair->Channel1, Pair->Channel2, -1};
            // Without a root the source handle is 0, the split is refused, and the check after the
            // branches raises the error.
            SourceChannel = BASS_Split_StreamCreate(Root ? Root->SourceChannel : 0, SplitFlags, Map);
        } else if (Shape() == TStreamShape::Mono) {
            const auto* Mono =
                static_cast<const TInputAudioDeviceStreamASIOChannel*>(static_cast<TInputAudioDeviceStream*>(this));
            const int Map[2] = {Mono->ChannelNumber, -1};
            SourceChannel = BASS_Split_StreamCreate(Root ? Root->SourceChannel : 0, SplitFlags, Map);
        } else {
            SourceChannel = BASS_Split_StreamCreate(Usage->InChannel, kDecode, nullptr);
        }
        if (!SourceChannel) RaiseBassError("Error while initializing ASIO input stream, BASS error code: ");
        ReadChannelInfo();
        Channel = BASS_Split_StreamCreate(SourceChannel, kDecode, nullptr);
        VisualisationChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
        VisualisationChannelSpectrum = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
        VisualisationChannelWaveForm = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
        CreateVolumeFX();
        if (!Running) {
            if (!BASS_ASIO_SetDSD(FALSE))
                RaiseAsioError("Error: can't set DSD to false for ASIO input device, BASS ASIO error code: ");
            SetUpAsioChannels(true, static_cast<int>(Info.inputs), BitDepth, SampleRate, this, true);
            SetUpAsioChannels(false, static_cast<int>(Info.outputs), BitDepth, SampleRate, this, true);
            // One level per output, sized before Start because ASIOProc writes into this vector
            // once the device runs.
            Usage->OutputLevels.assign(Info.outputs, 0.0f);
            BASS_ASIO_SetRate(SampleRate);
            if (!BASS_ASIO_Start(0, 8))
                RaiseAsioError("Error: can't start ASIO device " + Usage->Name + ", BASS ASIO error code: ");
        }
        Success = true;
    } catch (...) {
        if (Shape() == TStreamShape::Device) {
            BASS_StreamFree(SourceChannel);
        } else if (SourceChannel) {
            BASS_StreamFree(SourceChannel);
        }
        SourceChannel = 0;
        // No stream is counted on the device, so it is released along with the shared streams. The
        // device goes first, so that ASIOProc is no longer called while the streams it uses are
        // freed. With other streams counted, all of this stays running for them.
        if (Usage->RefCount == 0) {
            BASS_ASIO_SetDevice(static_cast<DWORD>(DeviceNumber));
            BASS_ASIO_Free();
            BASS_StreamFree(Usage->InChannel);
            Usage->InChannel = 0;
            BASS_StreamFree(Usage->OutMixer);
            Usage->OutMixer = 0;
        }
        Channel = VisualisationChannel = VolumeFX = 0;
        VisualisationChannelSpectrum = VisualisationChannelWaveForm = 0;
        ChannelInfo = {};
        throw;
    }
    if (Success) {
        ++Usage->RefCount;
        // ASIOProc queues input only while this count is above 0.
        if (Channel) ++Usage->InChannelRefCount;
    }
}

// Copies each captured block into the push stream. It returns 1 even when there is no source yet,
// because 0 would tell BASSWASAPI to stop the device.
std::uint32_t TInputAudioDeviceStream::WASAPIInputProc(void* Buffer, std::uint32_t Bytes, void* User) {
    auto* Self = static_cast<TInputAudioDeviceStream*>(User);
    // Read once, so that the whole call works with one handle even if the member is cleared
    // meanwhile.
    const THandle Source = Self->SourceChannel;
    if (!Source) return 1;
    // Drop what a stalled reader left queued, so the routes never lag more
    // than about two seconds behind the device.
    const DWORD Queued = BASS_StreamPutData(Source, nullptr, 0);
    if (Queued != kAlways && Queued > BASS_ChannelSeconds2Bytes(Source, 2.0)) BASS_ChannelSetPosition(Source, 0, 0);
    BASS_StreamPutData(Source, Buffer, Bytes);
    return 1;
}

// Serves both directions of a device: input blocks go into the shared push stream, output blocks
// are pulled from the shared mixer and measured for their peaks. Output returns the bytes
// delivered, 0 when there is no mixer or the read failed.
std::uint32_t TInputAudioDeviceStream::ASIOProc(int Input, std::uint32_t, void* Buffer, std::uint32_t Bytes,
                                                void* User) {
    auto* Self = static_cast<TAudioDeviceStream*>(User);
    TASIODeviceUsage* Usage = Self->ASIODeviceUsage;
    if (!Usage) return 0;
    if (Input) {
        const THandle In = Usage->InChannel;
        if (!In) return 0;
        const DWORD Queued = BASS_StreamPutData(In, nullptr, 0);
        if (Queued != kAlways && Queued > BASS_ChannelSeconds2Bytes(In, 2.0)) BASS_ChannelSetPosition(In, 0, 0);
        // Tested after the overflow check, so an old queue is still cut back when no input stream
        // is counted.
        if (Usage->InChannelRefCount <= 0) return 0;
        const DWORD Put = BASS_StreamPutData(In, Buffer, Bytes);
        return Put == kAlways ? 0 : Put;
    }
    // Zeroed before the early returns, so a missing mixer or a failed read shows silence and not
    // the previous block's peaks.
    std::fill(Usage->OutputLevels.begin(), Usage->OutputLevels.end(), 0.0f);
    const THandle Mixer = Usage->OutMixer;
    if (!Mixer) return 0;
    const DWORD Got = BASS_ChannelGetData(Mixer, Buffer, Bytes);
    if (Got == kAlways) return 0;
    BASS_CHANNELINFO Info{};
    // If the format cannot be read, the samples are taken as float.
    const bool IsFloat = BASS_ChannelGetInfo(Mixer, &Info) ? (Info.flags & BASS_SAMPLE_FLOAT) != 0 : true;
    if (IsFloat)
        GetChannelsPeaksFloat(Buffer, Got, Usage->OutputLevels.data(), Usage->OutputLevels.size());
    else
        GetChannelsPeaks16Bit(Buffer, Got, Usage->OutputLevels.data(), Usage->OutputLevels.size());
    if (!Self->IsInput()) {
        for (TInputAudioDeviceStream* In : Usage->InputDevicesAssigned) {
            if (In->DeviceType != dtASIO || !In->ASIODeviceUsage || In->ASIODeviceUsage->InChannelRefCount <= 0)
                continue;
            const DWORD Q = BASS_StreamPutData(In->ASIODeviceUsage->InChannel, nullptr, 0);
            const int Queued = Q == kAlways ? 0 : static_cast<int>(Q);
            // A non-empty queue is reported as its size in bytes. An empty one gives the output's
            // shortfall as a negative number: 3072 bytes got of 4096 gives -1024, a full block
            // gives 0. The relaxed store carries this number alone and orders no other memory.
            In->InputBufferSize.store(Queued != 0 ? Queued : std::min(0, static_cast<int>(Got) - static_cast<int>(Bytes)),
                                      std::memory_order_relaxed);
        }
    }
    return Got;
}

// Removes the route to one output and closes the device only when no live route remains. The order
// matters: sub-streams first, then the assignment lists, the route's split, the device, and at
// last a root that has become idle.
void TInputAudioDeviceStream::Disable(TOutputAudioDeviceStream* Output, bool DoNotDisableRoot) {
    TASIODeviceUsage* Usage = ASIODeviceUsage;
    if (DeviceType == dtASIO && IsASIORoot && Usage) {
        for (std::size_t i = Usage->InputDevices.size(); i-- > 0;) {
            TInputAudioDeviceStream* Sub = Usage->InputDevices[i];
            // Pairs and monos split from the root's source, so those on this output are stopped
            // before it. Passing true keeps them from disabling the root that is still at work
            // here.
            if (Sub->GetEnabled() && Sub->IsOutputAssigned(Output)) Sub->Disable(Output, true);
        }
    }
    if (Output) {
        // This stream is locked before the output; code that needs both locks must take them in
        // the same order to avoid a deadlock.
        Lock();
        Output->Lock();
        auto& Assigned = Output->InputDevicesAssigned;
        Assigned.erase(std::remove(Assigned.begin(), Assigned.end(), this), Assigned.end());
        // The route is not erased until further down, so a size of 1 means that this is the last
        // one and the stream also leaves the device-wide list.
        if (Output->DeviceType == dtASIO && Output->ASIODeviceUsage && OutputChannels.size() == 1) {
            auto& DevAssigned = Output->ASIODeviceUsage->InputDevicesAssigned;
            DevAssigned.erase(std::remove(DevAssigned.begin(), DevAssigned.end(), this), DevAssigned.end());
        }
        Output->UnLock();
        UnLock();
    }
    const int Index = GetOutputAssigned(Output);
    bool WasMaster = false;
    if (Index >= 0) {
        const THandle Split = OutputChannels[static_cast<std::size_t>(Index)].SpliterChannel;
        // A mask of 0 changes nothing and just returns the current flags.
        const DWORD Flags = BASS_ChannelFlags(Split, 0, 0);
        WasMaster = Split && Flags != kAlways && !(Flags & BASS_SPLIT_SLAVE);
        BASS_StreamFree(Split);
        OutputChannels.erase(OutputChannels.begin() + Index);
    }
    if (WasMaster) {
        for (TOutputChannel& Route : OutputChannels)
            if (Route.SpliterChannel) {
                // The removed split was the one pulling from the source. Clearing the slave flag
                // on the first live route hands it that role; with slaves alone, no split would
                // fetch new data and the remaining routes would run dry.
                BASS_ChannelFlags(Route.SpliterChannel, 0, BASS_SPLIT_SLAVE);
                break;
            }
    }
    // Routes read from a state file and never started carry no split: they do
    // not keep the device open.
    const bool AnyLive = std::any_of(OutputChannels.begin(), OutputChannels.end(),
                                     [](const TOutputChannel& R) { return R.SpliterChannel != 0; });
    if (AnyLive) return;
    // Noted before the base class shuts the stream down, so that the input count below is lowered
    // only for a stream that was enabled.
    const bool WasEnabled = GetEnabled();
    TAudioDeviceStream::Disable();
    MonitorSplitChannel = 0;
    VisualisationChannelSpectrum = VisualisationChannelWaveForm = 0;
    if (OutputMonitorAudioDeviceStream) OutputMonitorAudioDeviceStream->RemoveInputMonitorDeviceStream(this);
    if (DeviceType == dtASIO && Usage && WasEnabled) {
        --Usage->InChannelRefCount;
        // With a root and one pair counted, the pair's exit takes the count from 2 to 1. The root
        // is then disabled too, provided it has no live route of its own.
        if (!IsASIORoot && !DoNotDisableRoot && Usage->InChannelRefCount <= 1) {
            TInputAudioDeviceStream* Root = Usage->RootInputDevice;
            if (Root && Root->GetEnabled() &&
                std::none_of(Root->OutputChannels.begin(), Root->OutputChannels.end(),
                             [](const TOutputChannel& R) { return R.SpliterChannel != 0; }))
                Root->Disable(Output, false);
        }
    }
}

}  // namespace lanternmix
