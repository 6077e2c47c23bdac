// One ALSA PCM in one direction, run by its own thread: playback calls the
// engine for a period and writes it; capture reads a period and hands it to the
// engine. PCMs without a clock of their own (file, null, infile) accept or
// deliver data at once; the thread notices that during its first periods and
// from then on paces itself by the monotonic clock, so they run in real time.
#pragma once

#include "LinuxDevice.h"
#include "SampleConvert.h"

#include <chrono>
#include <thread>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace platform::bass::linux_audio {

class AlsaDevice final : public LinuxDevice {
public:
    /// Opens PCM `pcm` (an ALSA name) and sets its format. nullptr with `error`
    /// (3 driver, 6 format, 46 busy) on failure.
    static std::unique_ptr<AlsaDevice> open(const std::string& pcm, bool input,
                                            const detail::OpenRequest& request,
                                            detail::DeviceCallback& callback, int& error);
    ~AlsaDevice() override;

    detail::DeviceFormat format() const override { return mFormat; }
    int start() override;
    void stop() override;
    /// True once the thread found the PCM unclocked and paces it by the clock.
    bool paced() const { return mPaced.load(std::memory_order_acquire); }
    /// Underruns and overruns recovered from since open.
    unsigned xruns() const { return mXruns.load(std::memory_order_relaxed); }

private:
    AlsaDevice(snd_pcm_t* pcm, bool input, detail::DeviceCallback& callback);
    int configure(const detail::OpenRequest& request);
    void runPlayback();
    void runCapture();
    /// Device thread. True when `frames` moved since `t0` outrun real time by
    /// more than the PCM's buffer could explain.
    bool runsWithoutClock(std::size_t frames, std::size_t slack,
                          std::chrono::steady_clock::time_point t0) const;
    /// Writes or reads all `frames` of mRaw, recovering from xruns. False on a
    /// failure that recovery does not mend.
    bool transfer(std::size_t frames);

    snd_pcm_t* mPcm;
    bool mInput;
    detail::DeviceCallback& mCallback;
    detail::DeviceFormat mFormat;
    SampleFormat mSample = SampleFormat::Float32;
    unsigned long mBufferFrames = 0;
    unsigned mChannels = 0;
    std::vector<float> mFloat;
    std::vector<unsigned char> mRaw;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mPaced{false};
    std::atomic<unsigned> mXruns{0};
    bool mStarted = false;
    bool mMayPace = true;  ///< not hardware, not a server plug-in
};

}  // namespace platform::bass::linux_audio
