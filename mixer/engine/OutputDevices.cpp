// Output back-ends: a decoding mixer per output that the routes feed, and a
// split of it that the device consumes (ALSA playing split, PulseAudio
// callback, JACK through the driver's shared output mixer), or nothing (the
// output without a device).
#include "AudioDevices.h"
#include "detail/AsioSetup.h"

#include "bass.h"
#include "bassasio.h"
#include "bassmix.h"
#include "basswasapi.h"

#include <platform/os/Clock.h>

#include <algorithm>

namespace lanternmix {

namespace {

// A decoding channel plays nothing by itself; it produces data when somebody reads it or when a
// mixer it was added to is read.
constexpr DWORD kDecode = BASS_STREAM_DECODE;
// A slave split gets only data that another split has already pulled from the source. Meters and
// recordings read through these, so they can't move the output's mixer ahead of the device.
constexpr DWORD kDecodeSlave = BASS_STREAM_DECODE | BASS_SPLIT_SLAVE;
// Every mixer here is a decoding one, so its pace is set by whoever reads its main split. The
// resume flag lets a mixer that ran dry go on as soon as a new source is added.
constexpr DWORD kMixerFlags = BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_MIXER_RESUME | BASS_MIXER_POSEX;
// A PulseAudio output's mixer runs at its device's pace, every input on a
// path of its own locked to it: an input that stalls or runs at another
// rate or clock moves no other input and no other output.
constexpr DWORD kClockedMixerFlags = kMixerFlags | BASS_MIXER_CLOCKED;

}  // namespace

// Builds the graph for the device type and sizes the level meter afterwards, since the channel
// count is known only once the graph stands. A path that made no mixer leaves the meter alone.
void TOutputAudioDeviceStream::Enable() {
    switch (DeviceType) {
        case dtUnknown: throw EAudioEngineError("Unknown output device type.");
        case dtDS: EnableDS(); break;
        case dtWASAPI: EnableWASAPI(); break;
        case dtNULL: EnableNULL(); break;
        case dtASIO:
            try {
                EnableASIO();
            } catch (const EAudioEngineError&) {
                // A failed attempt cleans up after itself, so this second one starts from fresh
                // streams when nobody else uses the driver. If it fails as well, its error goes to
                // the caller.
                EnableASIO();
            }
            break;
        default: break;
    }
    if (SourceChannel) VUBuffer->Initialize(static_cast<int>(ChannelInfo.chans));
}

void TOutputAudioDeviceStream::EnableDS() {
    ChannelInfo = {};
    // The result is not looked at because a device that is already initialised makes this fail
    // too; the SetDevice call that follows tells whether the device can be used.
    BASS_Init(DeviceNumber, static_cast<DWORD>(SampleRate), BASS_DEVICE_DSOUND, Handle, nullptr);
    if (!BASS_SetDevice(static_cast<DWORD>(DeviceNumber))) return;
    SourceChannel = BASS_Mixer_StreamCreate(static_cast<DWORD>(SampleRate), static_cast<DWORD>(Channels), kMixerFlags);
    if (!SourceChannel) RaiseBassError("Error while initializing DS output device, BASS error code: ");
    ReadChannelInfo();
    // No decode flag: this split is played by the device and its reading drives the mixer. The two
    // slave splits follow it.
    Channel = BASS_Split_StreamCreate(SourceChannel, 0, nullptr);
    VisualisationChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    RecorderSplitChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    CreateVolumeFX();
    // Started only after the slave splits and the volume effect are in place.
    if (!BASS_ChannelPlay(Channel, TRUE)) RaiseBassError("Error starting output, BASS error code: ");
}

void TOutputAudioDeviceStream::EnableWASAPI() {
    // Selecting a device succeeds only when it has been initialised already, in which case there
    // is nothing to open again.
    if (BASS_WASAPI_SetDevice(static_cast<DWORD>(DeviceNumber))) return;
    BASS_WASAPI_DEVICEINFO DeviceInfo{};
    BASS_WASAPI_GetDeviceInfo(static_cast<DWORD>(DeviceNumber), &DeviceInfo);
    const std::string DeviceName = DeviceInfo.name ? DeviceInfo.name : "";
    // With the automatic format the device may settle on another rate or channel count than the
    // one asked for, so the mixer below is built from what the device reports.
    DWORD Flags = BASS_WASAPI_AUTOFORMAT | BASS_WASAPI_BUFFER;
    if (WASAPIEvent) Flags |= BASS_WASAPI_EVENT;
    if (WASAPIExclusive) Flags |= BASS_WASAPI_EXCLUSIVE;
    // WASAPIBufferSize is in milliseconds and the library takes seconds: 50 becomes 0.05. The
    // object itself is passed as user data and comes back in WASAPIOutputProc, so it has to
    // outlive the initialised device.
    if (!BASS_WASAPI_Init(DeviceNumber, static_cast<DWORD>(SampleRate), static_cast<DWORD>(Channels), Flags,
                          static_cast<float>(WASAPIBufferSize) / 1000.0f, 0.0f, &WASAPIOutputProc, this))
        RaiseBassError("Error: can't initialize selected WASAPI output device: " + DeviceName + "\r\n" +
                       "BASS error code: ");
    BASS_WASAPI_SetDevice(static_cast<DWORD>(DeviceNumber));
    ChannelInfo = {};
    BASS_WASAPI_INFO Info{};
    BASS_WASAPI_GetInfo(&Info);
    // Uses the real format: if 44100 was asked for and the device runs at 48000, the mixer runs at
    // 48000 and the callback can hand its data over unconverted.
    const HSTREAM Mixer = BASS_Mixer_StreamCreate(Info.freq, Info.chans, kClockedMixerFlags);
    if (!Mixer) {
        // The text with the error code is put together before the device is freed, because the
        // library keeps only the code of the latest call.
        const std::string Message = WithBassError("Error while initializing WASAPI output stream, BASS error code: ");
        BASS_WASAPI_Free();
        throw EAudioEngineError(Message);
    }
    SourceChannel = Mixer;
    ReadChannelInfo();
    RecorderSplitChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    VisualisationChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    CreateVolumeFX();
    // Channel last: the callback reads nothing until the whole graph stands.
    Channel = BASS_Split_StreamCreate(SourceChannel, kDecode, nullptr);
    // The callback begins to pull from Channel after this, so it comes once every split exists.
    if (!BASS_WASAPI_Start()) RaiseBassError("Error while starting WASAPI output, BASS error code: ");
}

// Runs on the library's thread and supplies the device by reading the main split, which in turn
// pulls the routes through the mixer. Returning 0 means there is no data for this round.
std::uint32_t TOutputAudioDeviceStream::WASAPIOutputProc(void* Buffer, std::uint32_t Bytes, void* User) {
    auto* Self = static_cast<TOutputAudioDeviceStream*>(User);
    const THandle Ch = Self->Channel;
    if (!Ch) return 0;
    const DWORD Got = BASS_ChannelGetData(Ch, Buffer, Bytes);
    // An error is reported as -1, which as an unsigned byte count would be 4294967295, so it is
    // turned into 0.
    return Got == static_cast<DWORD>(-1) ? 0 : Got;
}

void TOutputAudioDeviceStream::EnableNULL() {
    SourceChannel = BASS_Mixer_StreamCreate(static_cast<DWORD>(SampleRate), static_cast<DWORD>(Channels), kMixerFlags);
    if (!SourceChannel)
        RaiseBassError("Error while creating SourceChannel for NULL output device, BASS error code: ");
    ReadChannelInfo();
    // Played on the no-sound device, which paces it by the clock: the routes,
    // meters and recordings of an output without a device run in real time.
    // Without that device the split stays a decoding one that nothing reads.
    const DWORD Previous = BASS_GetDevice();
    if (BASS_SetDevice(0)) {
        Channel = BASS_Split_StreamCreate(SourceChannel, 0, nullptr);
        // A split that can't be started is dropped again, and the test further down then makes a
        // decoding one in its place.
        if (Channel && !BASS_ChannelPlay(Channel, TRUE)) {
            BASS_StreamFree(Channel);
            Channel = 0;
        }
        // The current device is a setting of the calling thread, so the selection made before is
        // put back. The value -1 means that none was selected.
        if (Previous != static_cast<DWORD>(-1)) BASS_SetDevice(Previous);
    }
    if (!Channel) Channel = BASS_Split_StreamCreate(SourceChannel, kDecode, nullptr);
    VisualisationChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    RecorderSplitChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
    CreateVolumeFX();
}

// All outputs of one driver share the mixer in ASIODeviceUsage. Each has its own SourceChannel for
// its routes, and the split Channel of that goes into the shared mixer, with a matrix when it
// covers only one or two of the device's channels. The first user opens and starts the driver;
// later ones only join the mixer.
void TOutputAudioDeviceStream::EnableASIO() {
    TASIODeviceUsage* Usage = ASIODeviceUsage;
    if (!Usage) throw EAudioEngineError("Error: can't initialize selected ASIO device, BASS ASIO error code: 23");
    ChannelInfo = {};
    bool Running = false;
    if (!BASS_ASIO_Init(DeviceNumber, BASS_ASIO_THREAD)) {
        // "Already initialised" is no failure here: another stream has opened the driver, and its
        // settings must be left as they are.
        if (BASS_ASIO_ErrorGetCode() != static_cast<DWORD>(BASS_ERROR_ALREADY))
            RaiseAsioError("Error: can't initialize selected ASIO device, BASS ASIO error code: ");
        Running = true;
    }
    try {
        BASS_ASIO_SetDevice(static_cast<DWORD>(DeviceNumber));
        BASS_ASIO_INFO Info{};
        BASS_ASIO_GetInfo(&Info);
        // Done on the first opening only, so the levels of outputs already running are not reset.
        if (!Running) Usage->OutputLevels.assign(Info.outputs, 0.0f);
        // Leaving out the float flag makes the streams 16-bit; the other depths are mixed in
        // float.
        const DWORD FloatFlag = BitDepth == abd16bit ? 0 : BASS_SAMPLE_FLOAT;
        const DWORD AsioMixerFlags = BASS_STREAM_DECODE | BASS_MIXER_RESUME | BASS_MIXER_POSEX | FloatFlag;
        // At least 1, because a mixer without channels can't be created. The matrices below use
        // the same count for their rows.
        const DWORD OutCount = std::max<DWORD>(Info.outputs, 1);
        // Made by whichever stream comes first and then reused, so the first one's sample rate and
        // sample format hold for the others too.
        if (!Usage->OutMixer) {
            Usage->OutMixer = BASS_Mixer_StreamCreate(static_cast<DWORD>(SampleRate), OutCount, AsioMixerFlags);
            if (!Usage->OutMixer) RaiseBassError("Error while initializing ASIO output mixer, BASS error code: ");
            if (ASIOMultiThreaded)
                BASS_ChannelSetAttribute(Usage->OutMixer, BASS_ATTRIB_MIXER_THREADS,
                                         static_cast<float>(platform::os::processorCount()));
        }
        if (!Usage->InChannel) {
            // A push stream has no source of its own and returns what has been put into it. It is
            // made before the driver starts.
            Usage->InChannel = BASS_StreamCreate(static_cast<DWORD>(SampleRate), std::max<DWORD>(Info.inputs, 1),
                                                 kDecode | FloatFlag, STREAMPROC_PUSH, nullptr);
            if (!Usage->InChannel) RaiseBassError("Error while initializing ASIO input push stream, BASS error code: ");
        }
        // Channel is captured by reference and must be set before the call. A matrix belongs to a
        // channel's place in a mixer, so it can only be set after the channel was added, and only
        // if BASS_MIXER_MATRIX was among the flags.
        auto AddToOutMixer = [&](DWORD AddFlags, const TBASSMixingMatrix* Matrix) {
            if (!BASS_Mixer_StreamAddChannel(Usage->OutMixer, Channel, AddFlags))
                RaiseBassError("Error while adding ASIO output stream to ASIO output mixer " + Name + ", BASS error code: ");
            if (Matrix) {
                const std::vector<float> Block = MixingMatrixToBlock(*Matrix);
                if (!BASS_Mixer_ChannelSetMatrix(Channel, Block.data()))
                    RaiseBassError("Error setting mixing matrix for ASIO output, BASS error code: ");
            }
        };
        if (Shape() == TStreamShape::Pair) {
            // Shape() has just told which derived class this is; the cast relies on that answer.
            const auto* Pair = static_cast<const TOutputAudioDeviceStreamASIO*>(static_cast<TOutputAudioDeviceStream*>(this));
            SourceChannel = BASS_Mixer_StreamCreate(static_cast<DWORD>(SampleRate), 2, AsioMixerFlags);
            if (SourceChannel) {
                Channel = BASS_Split_StreamCreate(SourceChannel, kDecode, nullptr);
                TBASSMixingMatrix M;
                CreateMixingMatrix(M, 2, static_cast<int>(OutCount));
                // Routes the left side to Channel1 and the right side to Channel2. With values 2
                // and 3 on a device with 4 outputs, cells [2][0] and [3][1] are 1 and rows 0 and 1
                // stay silent. A number outside the device's range is left out.
                if (Pair->Channel1 >= 0 && Pair->Channel1 < static_cast<int>(OutCount)) M[Pair->Channel1][0] = 1.0f;
                if (Pair->Channel2 >= 0 && Pair->Channel2 < static_cast<int>(OutCount)) M[Pair->Channel2][1] = 1.0f;
                AddToOutMixer(BASS_MIXER_MATRIX | BASS_MIXER_BUFFER, &M);
            }
        } else if (Shape() == TStreamShape::Mono) {
            const auto* Mono =
                static_cast<const TOutputAudioDeviceStreamASIOChannel*>(static_cast<TOutputAudioDeviceStream*>(this));
            SourceChannel = BASS_Mixer_StreamCreate(static_cast<DWORD>(SampleRate), 1, AsioMixerFlags);
            if (SourceChannel) {
                Channel = BASS_Split_StreamCreate(SourceChannel, kDecode, nullptr);
                TBASSMixingMatrix M;
                CreateMixingMatrix(M, 1, static_cast<int>(OutCount));
                // One input column: the row of ChannelNumber gets gain 1 and the other outputs get
                // nothing from this stream.
                if (Mono->ChannelNumber >= 0 && Mono->ChannelNumber < static_cast<int>(OutCount))
                    M[Mono->ChannelNumber][0] = 1.0f;
                AddToOutMixer(BASS_MIXER_MATRIX | BASS_MIXER_BUFFER, &M);
            }
        } else {
            // Covers the whole device with as many channels as the shared mixer, so the channels
            // map one to one and no matrix is needed.
            SourceChannel = BASS_Mixer_StreamCreate(static_cast<DWORD>(SampleRate), OutCount, AsioMixerFlags);
            if (SourceChannel) {
                Channel = BASS_Split_StreamCreate(SourceChannel, kDecode, nullptr);
                AddToOutMixer(BASS_MIXER_BUFFER, nullptr);
            }
        }
        // One check for all three shapes: each of them skips its remaining steps when its mixer
        // could not be made.
        if (!SourceChannel) RaiseBassError("Error while initializing ASIO output stream, BASS error code: ");
        ReadChannelInfo();
        VisualisationChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
        RecorderSplitChannel = BASS_Split_StreamCreate(SourceChannel, kDecodeSlave, nullptr);
        CreateVolumeFX();
        // A driver that was running keeps its set-up. Otherwise inputs and outputs are both
        // prepared before the start, because ASIO channels can't be enabled while the device runs.
        if (!Running) {
            if (!BASS_ASIO_SetDSD(FALSE))
                RaiseAsioError("Error: can't set DSD to false for ASIO output device, BASS ASIO error code: ");
            SetUpAsioChannels(false, static_cast<int>(Info.outputs), BitDepth, SampleRate, this, false);
            SetUpAsioChannels(true, static_cast<int>(Info.inputs), BitDepth, SampleRate, this, false);
            BASS_ASIO_SetRate(SampleRate);
            if (!BASS_ASIO_Start(0, 8)) RaiseAsioError("Error: can't start ASIO device, BASS ASIO error code: ");
        }
    } catch (...) {
        // A failed enable leaves nothing behind: the next one (say at the rate
        // the server runs at) builds every stream anew, the input push stream
        // included, so nothing keeps the refused rate.
        BASS_StreamFree(SourceChannel);  // its splits go with it, the one in the output mixer too
        SourceChannel = 0;
        // Zero means no stream has finished enabling, so the driver and the shared streams can go.
        // With other users they stay. The device is selected again because the free call acts on
        // the current one.
        if (Usage->RefCount == 0) {
            BASS_ASIO_SetDevice(static_cast<DWORD>(DeviceNumber));
            BASS_ASIO_Free();
            BASS_StreamFree(Usage->InChannel);
            Usage->InChannel = 0;
            BASS_StreamFree(Usage->OutMixer);
            Usage->OutMixer = 0;
        }
        // The splits were freed together with the mixer, so their handles must not be used again.
        Channel = VisualisationChannel = RecorderSplitChannel = VolumeFX = 0;
        ChannelInfo = {};
        throw;
    }
    // Counted last, so a failed attempt never has to be taken back.
    ++Usage->RefCount;
}

// Goes backwards because the calls may shorten the lists while they are walked; the second bounds
// test covers a call that removes more than one entry.
void TOutputAudioDeviceStream::DisableAllSources() {
    for (std::size_t i = InputMonitorDevicesAssigned.size(); i-- > 0;)
        if (i < InputMonitorDevicesAssigned.size()) RemoveInputMonitorDeviceStream(InputMonitorDevicesAssigned[i]);
    for (std::size_t i = InputDevicesAssigned.size(); i-- > 0;)
        if (i < InputDevicesAssigned.size()) InputDevicesAssigned[i]->Disable(this, false);
}

void TOutputAudioDeviceStream::Disable() {
    // The root stands for the whole driver, so its enabled sub-outputs are cut from their sources
    // and disabled before the root itself.
    if (DeviceType == dtASIO && IsASIORoot && ASIODeviceUsage) {
        for (std::size_t i = ASIODeviceUsage->OutputDevices.size(); i-- > 0;) {
            TOutputAudioDeviceStream* Sub = ASIODeviceUsage->OutputDevices[i];
            if (Sub->GetEnabled()) {
                Sub->DisableAllSources();
                Sub->Disable();
            }
        }
    }
    TAudioDeviceStream::Disable();
}

}  // namespace lanternmix
