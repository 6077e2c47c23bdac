// The "DirectSound" devices of the BASS core on ALSA: every PCM that the ALSA
// configuration hints (aplay -L / arecord -L), in its direction. The driver
// string is the PCM name made safe for INI keys; the family remembers which
// PCM name each driver string stands for.
#pragma once

#include "detail/DeviceDriver.h"

#include <map>
#include <mutex>

namespace platform::bass::linux_audio {

class AlsaFamily final : public detail::DeviceFamily {
public:
    AlsaFamily();
    const char* familyName() const override { return "ALSA"; }
    std::vector<detail::DeviceDescription> listDevices(bool input) override;
    std::unique_ptr<detail::OpenDevice> open(const std::string& driver, bool input,
                                             const detail::OpenRequest& request,
                                             detail::DeviceCallback& callback, int& error) override;

private:
    std::mutex mLock;
    std::map<std::string, std::string> mPcmNames;  ///< driver string -> PCM name
};

}  // namespace platform::bass::linux_audio
