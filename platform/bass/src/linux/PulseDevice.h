// One PulseAudio stream on a sink (playback) or a source (record, also a
// monitor). Event-driven: the engine runs in the stream's request callbacks on
// the main-loop thread. Timer-driven: a thread of its own wakes every period
// and moves what the server has (input) or what the engine has, up to what
// the server can take (output). An output in either mode writes only what the
// engine has: the server plays on from its buffer while a route is late, and
// an event-driven output that fell behind a request is woken again shortly
// (a server whose buffer ran dry asks nothing more). Samples are float32
// interleaved.
#pragma once

#include "LinuxDevice.h"
#include "PulseConnection.h"

#include <thread>
#include <vector>

struct pa_stream;
struct pa_time_event;

namespace platform::bass::linux_audio {

class PulseDevice final : public LinuxDevice {
public:
    /// No block for kStallMs while started counts as failed (a frozen server).
    static constexpr int64_t kStallMs = 1500;
    bool failed() const override;
    static std::unique_ptr<PulseDevice> open(std::shared_ptr<PulseConnection> conn,
                                             const PulseDeviceInfo& info,
                                             const detail::OpenRequest& request,
                                             detail::DeviceCallback& callback, int& error);
    ~PulseDevice() override;

    detail::DeviceFormat format() const override { return mFormat; }
    int start() override;
    void stop() override;

    // Main-loop callbacks (public for the C trampolines).
    void onWritable(std::size_t bytes);
    void onReadable();
    void onStateChanged();
    void onRetry();

  private:
    PulseDevice(std::shared_ptr<PulseConnection> conn, bool input, detail::DeviceCallback& cb);
    int connectStream(const PulseDeviceInfo& info, const detail::OpenRequest& request);
    void runTimer();
    void armRetry();   ///< under the main-loop lock
    void dropRetry();  ///< under the main-loop lock

    std::shared_ptr<PulseConnection> mConn;
    pa_stream* mStream = nullptr;
    bool mInput;
    bool mEventDriven = false;
    detail::DeviceCallback& mCallback;
    detail::DeviceFormat mFormat;
    std::size_t mFrameBytes = 0;
    uint32_t mWakeFrames = 0;     ///< frames between two timer wake-ups (an input's fragment)
    std::vector<float> mScratch;  ///< input staging, sized for the largest block
    std::size_t mScratchFrames = 0;
    bool mRunning = false;        ///< under the main-loop lock
    std::atomic<bool> mStarted{false};      ///< mRunning, for any thread
    std::atomic<int64_t> mLastBlockMs{0};   ///< when process() last ran
    pa_time_event* mRetry = nullptr;        ///< event mode: the wake-up after a short write
    uint32_t mRetryUs = 0;
    std::thread mTimer;
    std::atomic<bool> mStopTimer{false};
};

}  // namespace platform::bass::linux_audio
