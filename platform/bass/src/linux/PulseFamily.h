// The WASAPI devices on PulseAudio: sinks are outputs, sources are inputs and
// monitor sources are loopback inputs (the capture of what a sink plays). The
// driver string is the server's own sink or source name, made INI-safe.
#pragma once

#include "PulseConnection.h"
#include "detail/DeviceDriver.h"

#include <map>
#include <mutex>

namespace platform::bass::linux_audio {

class PulseFamily final : public detail::DeviceFamily {
public:
    const char* familyName() const override { return "PulseAudio"; }
    std::vector<detail::DeviceDescription> listDevices(bool input) override;
    /// Error 5000 when no server answers, 23 for an unknown name.
    std::unique_ptr<detail::OpenDevice> open(const std::string& driver, bool input,
                                             const detail::OpenRequest& request,
                                             detail::DeviceCallback& callback, int& error) override;

private:
    /// The live connection, made anew when the last one failed. nullptr: no server.
    std::shared_ptr<PulseConnection> connection();

    std::mutex mLock;
    std::shared_ptr<PulseConnection> mConnection;
    std::map<std::pair<std::string, bool>, PulseDeviceInfo> mDevices;  ///< (driver, input)
};

}  // namespace platform::bass::linux_audio
