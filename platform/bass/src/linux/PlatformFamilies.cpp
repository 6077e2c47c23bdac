// Registers the Linux device families with the engine on first use.
#include "AlsaFamily.h"
#include "JackFamily.h"
#include "PulseFamily.h"

namespace platform::bass::detail {

void installPlatformFamilies() {
    registerDeviceFamily(DeviceFamilyKind::DirectSound, std::make_unique<linux_audio::AlsaFamily>());
    registerDeviceFamily(DeviceFamilyKind::Wasapi, std::make_unique<linux_audio::PulseFamily>());
    registerDeviceFamily(DeviceFamilyKind::Asio, std::make_unique<linux_audio::JackFamily>());
}

}  // namespace platform::bass::detail
