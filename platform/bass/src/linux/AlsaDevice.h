// One ALSA PCM in one direction, run by its own thread: playback calls the
// engine for a period and writes it; capture reads a period and hands it to the
// engine. PCMs without a clock of their own (file, null, infile) accept or
// deliver data at once; the thread notices that during its first periods and
// from then on paces itself by the monotonic clock, so they run in real time.
//
// The PCM is non-blocking: the thread waits in poll() on the PCM's descriptors
// and a wake-up descriptor, a few periods at a time. A PCM that moves no frame
// for kStallPeriods periods (at least kStallMinMs; kStartGraceMs before its
// first frame), or whose read or write does not return for kStuckCallMs, is
// given up: the device is marked failed and its thread ends (or, stuck, is
// left to end on its own). stop() returns within kStopBoundMs
// whatever the PCM does; a thread stuck in the PCM is then left to close it
// and end on its own, and never calls process() again. The thread blocks
// SIGPIPE, so a file PCM piping into a program that went away fails the
// device instead of killing the process.
#pragma once

#include "LinuxDevice.h"
#include "SampleConvert.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace platform::bass::linux_audio {

class AlsaDevice final : public LinuxDevice {
public:
    static constexpr unsigned kStallPeriods = 16;
    static constexpr unsigned kStallMinMs = 300;
    static constexpr unsigned kStartGraceMs = 3000;  ///< before the first frame moved
    static constexpr unsigned kStopBoundMs = 600;
    static constexpr unsigned kCloseBoundMs = 300;
    /// A read or write of the PCM that has not returned for this long (the
    /// PCM is non-blocking, but a file PCM's pipe is not) fails the device.
    static constexpr int64_t kStuckCallMs = 1000;

    /// Opens PCM `pcm` (an ALSA name) and sets its format. nullptr with `error`
    /// (3 driver, 6 format, 46 busy) on failure.
    static std::unique_ptr<AlsaDevice> open(const std::string& pcm, bool input,
                                            const detail::OpenRequest& request,
                                            detail::DeviceCallback& callback, int& error);
    ~AlsaDevice() override;

    detail::DeviceFormat format() const override { return mFormat; }
    int start() override;
    void stop() override;
    /// Also true as soon as the thread gave the PCM up (before any stop()).
    bool failed() const override;
    /// True once the thread found the PCM unclocked and paces it by the clock.
    bool paced() const;
    /// Underruns and overruns recovered from since open.
    unsigned xruns() const;

    struct Run;  ///< what the device thread uses; shared with it

private:
    AlsaDevice(snd_pcm_t* pcm, bool input, detail::DeviceCallback& callback);
    int configure(const detail::OpenRequest& request);

    std::shared_ptr<Run> mRun;
    detail::DeviceFormat mFormat;
    std::thread mThread;
    bool mStarted = false;
};

}  // namespace platform::bass::linux_audio
