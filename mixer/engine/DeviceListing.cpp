#include "DeviceListing.h"

#include "bass.h"
#include "bassasio.h"
#include "basswasapi.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace lanternmix {

std::string DeviceIDDS(bool Input, const std::string& Driver) {
    return (Input ? "Input: DS " : "Output: DS ") + Driver;
}
std::string DeviceIDWASAPI(bool Input, const std::string& Identifier) {
    return (Input ? "Input: WASAPI " : "Output: WASAPI ") + Identifier;
}
std::string DeviceIDASIO(bool Input, const std::string& NodeText, const std::string& DriverName) {
    return (Input ? "Input: ASIO " : "Output: ASIO ") + NodeText + " " + DriverName;
}
std::string DeviceIDASIOOutputMono(const std::string& MonoText, const std::string& DriverName) {
    return "Input: ASIO " + MonoText + " " + DriverName;
}
std::string ASIOPairText(const std::string& DeviceName, int Pair, const std::string& FirstChannelName) {
    return DeviceName + " " + std::to_string(2 * Pair + 1) + "/" + std::to_string(2 * Pair + 2) + " " +
           FirstChannelName;
}
std::string ASIOMonoText(const std::string& DeviceName, int ChannelIndex, const std::string& ChannelName) {
    return DeviceName + " " + std::to_string(ChannelIndex + 1) + " " + ChannelName;
}

namespace {

std::string Text(const char* S) { return S ? S : ""; }

// Opens an ASIO device to read its channels; `Error` gets the last open's
// code (0 once it opened). A device listed without channels cannot be used
// until the next start, so a driver that fails is asked again: a failure
// that came at once (a loaded machine's server busy with another client's
// coming or going) up to four more times, 25 ms doubling in between; a
// failure that used up the driver's open bound (a frozen or very slow
// server) once more only, so start-up waits for such a server at most twice.
// A device that is gone or already open is not asked again.
bool InitForListing(DWORD Device, int& Error) {
    using Clock = std::chrono::steady_clock;
    int SlowFailures = 0;
    for (int Attempt = 0;; ++Attempt) {
        const Clock::time_point Begin = Clock::now();
        if (BASS_ASIO_Init(static_cast<int>(Device), 0)) {
            Error = 0;
            return true;
        }
        Error = BASS_ASIO_ErrorGetCode();
        if (Error == BASS_ERROR_DEVICE || Error == BASS_ERROR_ALREADY) return false;
        if (Clock::now() - Begin >= std::chrono::seconds(1)) ++SlowFailures;
        if (SlowFailures >= 2 || Attempt >= 4) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25 << Attempt));
    }
}

template <class TStream>
TStream& Add(std::vector<TDeviceNode<TStream>>& Tree, int Level, std::unique_ptr<TStream> S) {
    TStream& Ref = *S;
    Tree.push_back({Level, std::move(S)});
    return Ref;
}

void Identify(TAudioDevice& S, const std::string& NodeText, const std::string& ID, int Number, TDeviceType Type) {
    S.Name = S.DefaultName = NodeText;
    S.ID = ID;
    S.DeviceNumber = Number;
    S.DeviceType = Type;
}

/// A stream of a device whose server runs at `Rate` starts at it.
void UseServerRate(TAudioDeviceStream& S, int Rate) {
    if (Rate <= 0) return;
    S.ServerSampleRate = Rate;
    S.SampleRate = Rate;
}

/// One direction of an ASIO device below its root: a pair per two channels
/// (channels 2i, 2i+1), each followed by its two mono channels, in tree order.
template <class TPair, class TMono, class TBase>
void AddASIOChannels(std::vector<TDeviceNode<TBase>>& Tree, std::vector<TBase*>& Devices, const std::vector<std::string>& Names,
                     bool Input, const std::string& DeviceName, const std::string& Driver, int Number, TASIODeviceUsage& U,
                     int ServerRate) {
    for (int i = 0; i < static_cast<int>(Names.size()) / 2; ++i) {
        const std::string& ChName = Names[static_cast<std::size_t>(2 * i)];
        const std::string PairText = ASIOPairText(DeviceName, i, ChName);
        auto Pair = std::make_unique<TPair>();
        Identify(*Pair, PairText, DeviceIDASIO(Input, PairText, Driver), Number, dtASIO);
        Pair->ChannelName = ChName;
        Pair->ASIODeviceUsage = &U;
        Pair->Channel1 = 2 * i;
        Pair->Channel2 = 2 * i + 1;
        UseServerRate(*Pair, ServerRate);
        Devices.push_back(Pair.get());
        Add<TBase>(Tree, 1, std::move(Pair));
        for (int j = 0; j < 2; ++j) {
            const std::string& MonoName = Names[static_cast<std::size_t>(2 * i + j)];
            const std::string MonoText = ASIOMonoText(DeviceName, 2 * i + j, MonoName);
            auto Mono = std::make_unique<TMono>();
            // Output mono channels are named with the input prefix, as the
            // mixer's state files and route records know them; sections and
            // routes saved under the output prefix by earlier builds are
            // still found through the legacy ID.
            const std::string PrefixedID = DeviceIDASIO(Input, MonoText, Driver);
            Identify(*Mono, MonoText, Input ? PrefixedID : DeviceIDASIOOutputMono(MonoText, Driver), Number, dtASIO);
            if (!Input) Mono->LegacyID = PrefixedID;
            Mono->ChannelName = MonoName;
            Mono->ASIODeviceUsage = &U;
            Mono->ChannelNumber = 2 * i + j;
            UseServerRate(*Mono, ServerRate);
            Devices.push_back(Mono.get());
            Add<TBase>(Tree, 2, std::move(Mono));
        }
    }
}

}  // namespace

void TAudioDeviceList::ListDevices() {
    std::string Failure;
    auto Try = [&](void (TAudioDeviceList::*List)(), const char* Message) {
        try {
            (this->*List)();
        } catch (...) {
            if (Failure.empty()) Failure = Message;
        }
    };
    Try(&TAudioDeviceList::ListInputDevicesDS, "Error while enumerating Direct Sound input devices.");
    Try(&TAudioDeviceList::ListInputDevicesWASAPI, "Error while enumerating WASAPI input devices.");
    Try(&TAudioDeviceList::ListInputDevicesASIO, "Error while enumerating ASIO input devices.");
    Try(&TAudioDeviceList::ListOutputDevicesDS, "Error while enumerating Direct Sound output devices.");
    Try(&TAudioDeviceList::ListOutputDevicesWASAPI, "Error while enumerating WASAPI output devices.");
    Try(&TAudioDeviceList::ListOutputDevicesASIO, "Error while enumerating ASIO output devices.");
    if (!Failure.empty()) throw EAudioEngineError(Failure);
}

void TAudioDeviceList::ListInputDevicesDS() {
    BASS_DEVICEINFO Info{};
    for (DWORD n = 0; BASS_RecordGetDeviceInfo(n, &Info); ++n) {
        auto& S = Add(Inputs, 0, std::make_unique<TInputAudioDeviceStream>());
        Identify(S, Text(Info.name), DeviceIDDS(true, Text(Info.driver)), static_cast<int>(n), dtDS);
        S.Handle = WindowHandle;
    }
}

void TAudioDeviceList::ListOutputDevicesDS() {
    BASS_DEVICEINFO Info{};
    // Device 0 is the no-sound device, not listed.
    for (DWORD n = 1; BASS_GetDeviceInfo(n, &Info); ++n) {
        auto& S = Add(Outputs, 0, std::make_unique<TOutputAudioDeviceStream>());
        Identify(S, Text(Info.name), DeviceIDDS(false, Text(Info.driver)), static_cast<int>(n), dtDS);
        S.Handle = WindowHandle;
    }
}

void TAudioDeviceList::ListInputDevicesWASAPI() {
    BASS_WASAPI_DEVICEINFO Info{};
    for (DWORD n = 0; BASS_WASAPI_GetDeviceInfo(n, &Info); ++n) {
        if (!(Info.flags & BASS_DEVICE_INPUT) || !(Info.flags & BASS_DEVICE_ENABLED)) continue;
        std::string NodeText = Text(Info.name);
        if (Info.flags & BASS_DEVICE_LOOPBACK) NodeText += " (loopback)";
        auto& S = Add(Inputs, 0, std::make_unique<TInputAudioDeviceStream>());
        Identify(S, NodeText, DeviceIDWASAPI(true, Text(Info.id)), static_cast<int>(n), dtWASAPI);
        S.Handle = WindowHandle;
    }
}

void TAudioDeviceList::ListOutputDevicesWASAPI() {
    BASS_WASAPI_DEVICEINFO Info{};
    for (DWORD n = 0; BASS_WASAPI_GetDeviceInfo(n, &Info); ++n) {
        if ((Info.flags & BASS_DEVICE_INPUT) || !(Info.flags & BASS_DEVICE_ENABLED)) continue;
        auto& S = Add(Outputs, 0, std::make_unique<TOutputAudioDeviceStream>());
        Identify(S, Text(Info.name), DeviceIDWASAPI(false, Text(Info.id)), static_cast<int>(n), dtWASAPI);
        S.Handle = WindowHandle;
    }
}

const TAudioDeviceList::TASIOChannels& TAudioDeviceList::ReadASIOChannels(unsigned long Device) {
    if (ASIOChannels.size() <= Device) ASIOChannels.resize(Device + 1);
    if (ASIOChannels[Device]) return *ASIOChannels[Device];
    auto C = std::make_unique<TASIOChannels>();
    if (InitForListing(static_cast<DWORD>(Device), C->OpenError)) {
        C->Opened = true;
        BASS_ASIO_INFO Info{};
        BASS_ASIO_GetInfo(&Info);
        // A JACK server runs at one rate and refuses any other.
        C->ServerRate = static_cast<int>(std::lround(BASS_ASIO_GetRate()));
        auto Names = [](BOOL Input, DWORD Count, std::vector<std::string>& Out) {
            for (DWORD i = 0; i < Count; ++i) {
                BASS_ASIO_CHANNELINFO Ch{};
                BASS_ASIO_ChannelGetInfo(Input, i, &Ch);
                Out.emplace_back(Ch.name, strnlen(Ch.name, sizeof Ch.name));
            }
        };
        Names(TRUE, Info.inputs, C->InputNames);
        Names(FALSE, Info.outputs, C->OutputNames);
        BASS_ASIO_Free();
    }
    ASIOChannels[Device] = std::move(C);
    return *ASIOChannels[Device];
}

void TAudioDeviceList::ListInputDevicesASIO() {
    BASS_ASIO_DEVICEINFO Dev{};
    for (DWORD n = 0; BASS_ASIO_GetDeviceInfo(n, &Dev); ++n) {
        const std::string DeviceName = Text(Dev.name), Driver = Text(Dev.driver);
        ASIODevicesUsage.push_back(std::make_unique<TASIODeviceUsage>());
        TASIODeviceUsage& U = *ASIODevicesUsage.back();
        U.Name = std::to_string(n) + " " + DeviceName;
        auto& Root = Add(Inputs, 0, std::make_unique<TInputAudioDeviceStream>());
        Identify(Root, DeviceName, DeviceIDASIO(true, DeviceName, Driver), static_cast<int>(n), dtASIO);
        Root.ASIODeviceUsage = &U;
        Root.IsASIORoot = true;
        U.RootInputDevice = &Root;
        const TASIOChannels& C = ReadASIOChannels(n);
        U.ListingError = C.OpenError;
        if (!C.Opened) continue;
        U.InputCount = static_cast<int>(C.InputNames.size());
        U.OutputCount = static_cast<int>(C.OutputNames.size());
        UseServerRate(Root, C.ServerRate);
        AddASIOChannels<TInputAudioDeviceStreamASIO, TInputAudioDeviceStreamASIOChannel>(
            Inputs, U.InputDevices, C.InputNames, true, DeviceName, Driver, static_cast<int>(n), U, C.ServerRate);
    }
}

void TAudioDeviceList::ListOutputDevicesASIO() {
    BASS_ASIO_DEVICEINFO Dev{};
    for (DWORD n = 0; BASS_ASIO_GetDeviceInfo(n, &Dev); ++n) {
        const std::string DeviceName = Text(Dev.name), Driver = Text(Dev.driver);
        const std::string RecordName = std::to_string(n) + " " + DeviceName;
        TASIODeviceUsage* Found = nullptr;
        for (auto& U : ASIODevicesUsage)
            if (U->Name == RecordName) Found = U.get();
        if (!Found) {
            ASIODevicesUsage.push_back(std::make_unique<TASIODeviceUsage>());
            Found = ASIODevicesUsage.back().get();
            Found->Name = RecordName;
        }
        TASIODeviceUsage& U = *Found;
        auto& Root = Add(Outputs, 0, std::make_unique<TOutputAudioDeviceStream>());
        Identify(Root, DeviceName, DeviceIDASIO(false, DeviceName, Driver), static_cast<int>(n), dtASIO);
        Root.ASIODeviceUsage = &U;
        Root.IsASIORoot = true;
        Root.Handle = WindowHandle;
        U.RootOutputDevice = &Root;
        const TASIOChannels& C = ReadASIOChannels(n);
        U.ListingError = C.OpenError;
        if (!C.Opened) continue;
        U.InputCount = static_cast<int>(C.InputNames.size());
        U.OutputCount = static_cast<int>(C.OutputNames.size());
        UseServerRate(Root, C.ServerRate);
        AddASIOChannels<TOutputAudioDeviceStreamASIO, TOutputAudioDeviceStreamASIOChannel>(
            Outputs, U.OutputDevices, C.OutputNames, false, DeviceName, Driver, static_cast<int>(n), U, C.ServerRate);
    }
}

TOutputAudioDeviceStream* TAudioDeviceList::FindOutputDeviceStream(const std::string& ID) const {
    for (const auto& N : Outputs)
        if (N.Stream->ID == ID) return N.Stream.get();
    // Route records and monitor pairings written by builds that named output
    // mono channels with the output prefix name them by the legacy ID.
    for (const auto& N : Outputs)
        if (!N.Stream->LegacyID.empty() && N.Stream->LegacyID == ID) return N.Stream.get();
    return nullptr;
}

TInputAudioDeviceStream* TAudioDeviceList::FindInputDeviceStream(const std::string& ID) const {
    for (const auto& N : Inputs)
        if (N.Stream->ID == ID) return N.Stream.get();
    return nullptr;
}

void TAudioDeviceList::Clear() {
    // Inputs first: their routes end in outputs. Pairs before their roots.
    for (auto It = Inputs.rbegin(); It != Inputs.rend(); ++It) It->Stream->DisableAll();
    for (auto It = Outputs.rbegin(); It != Outputs.rend(); ++It) {
        It->Stream->DisableAllSources();
        It->Stream->Disable();
    }
    for (auto It = Inputs.rbegin(); It != Inputs.rend(); ++It) It->Stream->Disable(nullptr, true);
    Inputs.clear();
    Outputs.clear();
    ASIODevicesUsage.clear();
    ASIOChannels.clear();
}

}  // namespace lanternmix
