// What the Linux families add to an OpenDevice: a device whose server or PCM
// failed while running (a stopped JACK or PulseAudio server, an ALSA error that
// recovery could not mend) stops calling process() and says so here, so the
// basswasapi and bassasio layers can report the stream as stopped.
#pragma once

#include "detail/DeviceDriver.h"

#include <atomic>

namespace platform::bass::linux_audio {

class LinuxDevice : public detail::OpenDevice {
public:
    /// Any thread. True once the device stopped by itself after a failure.
    bool failed() const override { return mFailed.load(std::memory_order_acquire); }

protected:
    void markFailed() { mFailed.store(true, std::memory_order_release); }
    void clearFailed() { mFailed.store(false, std::memory_order_release); }

private:
    std::atomic<bool> mFailed{false};
};

/// True when `device` stopped by itself after a failure (false for none).
inline bool deviceFailed(const detail::OpenDevice* device) { return device && device->failed(); }

}  // namespace platform::bass::linux_audio
