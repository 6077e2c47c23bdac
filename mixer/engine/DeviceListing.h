#pragma once
// The device listing: one stream object per DirectSound (ALSA), WASAPI
// (PulseAudio) and ASIO (JACK) device, ASIO channel pair and ASIO mono
// channel, in the order the device trees show them, each with its Device ID.
// The shell builds its trees from this list; the list owns the streams and
// the ASIO device records. GUI thread.
#include "AudioDevices.h"

#include <memory>
#include <string>
#include <vector>

namespace lanternmix {

/// Device IDs: the text key of a stream in state files and route records.
std::string DeviceIDDS(bool Input, const std::string& Driver);
std::string DeviceIDWASAPI(bool Input, const std::string& Identifier);
/// `NodeText` is the device name, the pair text or the mono text of the tree.
std::string DeviceIDASIO(bool Input, const std::string& NodeText, const std::string& DriverName);
/// The ID of an ASIO output mono channel: it carries the input prefix
/// ("Input: ASIO "), as the state files and route records of the mixer name it.
std::string DeviceIDASIOOutputMono(const std::string& MonoText, const std::string& DriverName);
/// Tree texts of an ASIO pair (channels 2i, 2i+1) and an ASIO mono channel.
std::string ASIOPairText(const std::string& DeviceName, int Pair, const std::string& FirstChannelName);
std::string ASIOMonoText(const std::string& DeviceName, int ChannelIndex, const std::string& ChannelName);

/// One entry of a device tree: its depth (0 device, 1 pair, 2 mono) and stream.
template <class TStream>
struct TDeviceNode {
    int Level = 0;
    std::unique_ptr<TStream> Stream;
};

class TAudioDeviceList {
public:
    std::vector<TDeviceNode<TInputAudioDeviceStream>> Inputs;
    std::vector<TDeviceNode<TOutputAudioDeviceStream>> Outputs;
    std::vector<std::unique_ptr<TASIODeviceUsage>> ASIODevicesUsage;
    /// The handle given to DirectSound and WASAPI streams and ASIO output roots.
    void* WindowHandle = nullptr;

    /// Lists every family, inputs then outputs (DS, WASAPI, ASIO each). A
    /// family that fails to list raises EAudioEngineError with its text
    /// ("Error while enumerating ... devices.") after the others were listed.
    void ListDevices();
    void ListInputDevicesDS();
    void ListInputDevicesWASAPI();
    void ListInputDevicesASIO();
    void ListOutputDevicesDS();
    void ListOutputDevicesWASAPI();
    void ListOutputDevicesASIO();

    /// The first output (input) whose ID is `ID`, nullptr when none.
    TOutputAudioDeviceStream* FindOutputDeviceStream(const std::string& ID) const;
    TInputAudioDeviceStream* FindInputDeviceStream(const std::string& ID) const;

    /// Disables and frees every stream, then the ASIO records.
    void Clear();
    ~TAudioDeviceList() { Clear(); }

private:
    /// What an ASIO device reported when it was opened for listing. Both
    /// passes read it from here, so a device is opened once per listing: a
    /// second open right after the first one's close could fail on a loaded
    /// machine and leave one direction without channels.
    struct TASIOChannels {
        bool Opened = false;
        int OpenError = 0;  ///< BASS ASIO error code of the last open, 0 once opened
        int ServerRate = 0;
        std::vector<std::string> InputNames, OutputNames;
    };
    std::vector<std::unique_ptr<TASIOChannels>> ASIOChannels;
    const TASIOChannels& ReadASIOChannels(unsigned long Device);
};

}  // namespace lanternmix
