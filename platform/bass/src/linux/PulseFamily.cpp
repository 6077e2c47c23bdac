#include "PulseFamily.h"

#include "PulseDevice.h"

#include <map>

namespace platform::bass::linux_audio {

std::shared_ptr<PulseConnection> PulseFamily::connection() {
    std::lock_guard<std::mutex> g(mLock);
    if (!mConnection || !mConnection->alive()) {
        // Streams of the old connection keep it alive until they close.
        mConnection.reset();
        mConnection = PulseConnection::connect();
    }
    return mConnection;
}

std::vector<detail::DeviceDescription> PulseFamily::listDevices(bool input) {
    std::vector<detail::DeviceDescription> out;
    auto conn = connection();
    if (!conn) return out;
    const auto infos = conn->list(input);
    std::map<std::string, int> uses;  // how many devices of this direction share a description
    for (const auto& i : infos) ++uses[i.description];
    std::lock_guard<std::mutex> g(mLock);
    for (const auto& i : infos) {
        detail::DeviceDescription d;
        // The server's description, as the desktop shows it; two devices that
        // share one (two null sinks are both "Null Output") carry their own
        // server name beside it, so the device lists tell them apart.
        if (i.description.empty())
            d.name = i.name;
        else if (uses[i.description] > 1)
            d.name = i.description + " (" + i.name + ")";
        else
            d.name = i.description;
        d.driver = detail::sanitizeDriverString(i.name);
        d.flags = detail::kDeviceEnabled;
        if (input) d.flags |= detail::kDeviceInput;
        if (i.monitor) d.flags |= detail::kDeviceLoopback;
        if (i.isDefault) d.flags |= detail::kDeviceDefault;
        (input ? d.inputChannels : d.outputChannels) = i.channels;
        d.defaultRate = i.rate;
        mDevices[{d.driver, input}] = i;
        out.push_back(std::move(d));
    }
    return out;
}

std::unique_ptr<detail::OpenDevice> PulseFamily::open(const std::string& driver, bool input,
                                                      const detail::OpenRequest& request,
                                                      detail::DeviceCallback& callback, int& error) {
    auto conn = connection();
    if (!conn) {
        error = 5000;
        return nullptr;
    }
    // Always list again: the device's own format may have changed.
    listDevices(input);
    PulseDeviceInfo info;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mDevices.find({driver, input});
        if (it == mDevices.end()) {
            error = 23;
            return nullptr;
        }
        info = it->second;
    }
    return PulseDevice::open(conn, info, request, callback, error);
}

}  // namespace platform::bass::linux_audio
