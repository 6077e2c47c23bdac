// The ASIO drivers on JACK: one driver per JACK server. The list is the default
// server (JACK_DEFAULT_SERVER, else "default") followed by the servers named in
// LMX_JACK_SERVERS (separated by commas or blanks). Servers are not contacted
// to list them; opening one that does not run fails with error 3. The driver
// string is the server name, made INI-safe. libjack serves one server per
// process at a time, so while a driver is open, opening a driver of another
// server fails with error 46 (busy).
#pragma once

#include "detail/DeviceDriver.h"

#include <map>
#include <mutex>

namespace platform::bass::linux_audio {

class JackFamily final : public detail::DeviceFamily {
public:
    JackFamily();
    const char* familyName() const override { return "JACK"; }
    std::vector<detail::DeviceDescription> listDevices(bool input) override;
    /// Opens a client on the server; channel counts kDeviceChannels (or any
    /// count above the server's) mean all of its physical ports.
    std::unique_ptr<detail::OpenDevice> open(const std::string& driver, bool input,
                                             const detail::OpenRequest& request,
                                             detail::DeviceCallback& callback, int& error) override;

    /// The configured server names, default first, without repeats.
    static std::vector<std::string> serverNames();

private:
    std::mutex mLock;
    std::map<std::string, std::string> mServers;  ///< driver string -> server name
};

}  // namespace platform::bass::linux_audio
