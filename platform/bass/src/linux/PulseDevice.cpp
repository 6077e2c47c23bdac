#include "PulseDevice.h"

#include <platform/os/Thread.h>

#include <algorithm>
#include <chrono>

#include <cstring>
#include <pulse/pulseaudio.h>

namespace platform::bass::linux_audio {
namespace {
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

namespace {

void writeTrampoline(pa_stream*, size_t bytes, void* user) { static_cast<PulseDevice*>(user)->onWritable(bytes); }
void readTrampoline(pa_stream*, size_t, void* user) { static_cast<PulseDevice*>(user)->onReadable(); }
void stateTrampoline(pa_stream*, void* user) { static_cast<PulseDevice*>(user)->onStateChanged(); }
void retryTrampoline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* user) {
  static_cast<PulseDevice*>(user)->onRetry();
}

void dropOp(pa_operation* op) {
    if (op) pa_operation_unref(op);
}

}  // namespace

bool PulseDevice::failed() const {
    if (LinuxDevice::failed()) return true;
    return mStarted.load(std::memory_order_acquire) &&
           nowMs() - mLastBlockMs.load(std::memory_order_relaxed) > kStallMs;
}

PulseDevice::PulseDevice(std::shared_ptr<PulseConnection> conn, bool input, detail::DeviceCallback& cb)
    : mConn(std::move(conn)), mInput(input), mCallback(cb) {}

std::unique_ptr<PulseDevice> PulseDevice::open(std::shared_ptr<PulseConnection> conn,
                                               const PulseDeviceInfo& info,
                                               const detail::OpenRequest& request,
                                               detail::DeviceCallback& callback, int& error) {
    std::unique_ptr<PulseDevice> dev(new PulseDevice(std::move(conn), info.input, callback));
    error = dev->connectStream(info, request);
    if (error) return nullptr;
    return dev;
}

int PulseDevice::connectStream(const PulseDeviceInfo& info, const detail::OpenRequest& request) {
    const uint32_t wanted = mInput ? request.inputChannels : request.outputChannels;
    uint32_t channels = (request.autoFormat || wanted == 0 || wanted == detail::kDeviceChannels)
                            ? info.channels : wanted;
    const uint32_t rate = (request.autoFormat || request.rate == 0) ? info.rate : request.rate;
    pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, rate, static_cast<uint8_t>(channels)};
    if (channels == 0 || channels > PA_CHANNELS_MAX || !pa_sample_spec_valid(&spec)) return 6;

    mFrameBytes = channels * sizeof(float);
    const double periodSeconds = request.periodSeconds > 0 ? request.periodSeconds : 0.010;
    const uint32_t period = std::max<uint32_t>(16, static_cast<uint32_t>(periodSeconds * rate));
    uint32_t buffer = request.bufferSeconds > 0 ? static_cast<uint32_t>(request.bufferSeconds * rate) : period * 4;
    buffer = std::max(buffer, period * 2);
    mFormat.rate = rate;
    mFormat.periodFrames = period;
    // A polled input hands its audio on at least every 10 ms, whatever its
    // period: whoever plays it must otherwise hold a whole period in reserve,
    // and a route to an output whose buffer is shorter than that runs dry
    // between two deliveries.
    mWakeFrames = mInput && !request.eventDriven ? std::max<uint32_t>(16, std::min(period, rate / 100)) : period;
    mFormat.latencyFrames = buffer;
    (mInput ? mFormat.inputChannels : mFormat.outputChannels) = channels;
    mEventDriven = request.eventDriven;
    // A quarter period: late audio is passed on well before the server's
    // buffer, at least two periods long, runs out.
    mRetryUs = std::max<uint32_t>(1000, static_cast<uint32_t>(uint64_t(period) * 250000u / rate));
    // One second of staging: larger fragments are handed over in pieces.
    mScratchFrames = std::max<std::size_t>(rate, buffer);
    mScratch.assign(mScratchFrames * channels, 0.0f);

    PulseConnection::Lock lock(*mConn);
    mStream = pa_stream_new(mConn->context(), "Lanternmix", &spec, nullptr);
    if (!mStream) return 3;
    pa_stream_set_state_callback(mStream, stateTrampoline, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    // The server's default: playback starts (and starts again after running
    // dry) once a whole stream length is queued, the cushion a polled output
    // plays from while its sources are late.
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(buffer * mFrameBytes);
    attr.minreq = static_cast<uint32_t>(period * mFrameBytes);
    attr.fragsize = static_cast<uint32_t>(mWakeFrames * mFrameBytes);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    int rc;
    if (mInput) {
        if (mEventDriven) pa_stream_set_read_callback(mStream, readTrampoline, this);
        rc = pa_stream_connect_record(mStream, info.name.c_str(), &attr, flags);
    } else {
        if (mEventDriven) pa_stream_set_write_callback(mStream, writeTrampoline, this);
        rc = pa_stream_connect_playback(mStream, info.name.c_str(), &attr, flags, nullptr, nullptr);
    }
    if (rc < 0) return 3;
    const bool settled = mConn->waitFor([&] { return pa_stream_get_state(mStream) != PA_STREAM_CREATING; });
    if (settled && pa_stream_get_state(mStream) == PA_STREAM_READY) return 0;
    return pa_context_errno(mConn->context()) == PA_ERR_BUSY ? 46 : 3;
}

PulseDevice::~PulseDevice() {
    stop();
    if (mStream) {
        PulseConnection::Lock lock(*mConn);
        dropRetry();
        pa_stream_set_state_callback(mStream, nullptr, nullptr);
        pa_stream_set_write_callback(mStream, nullptr, nullptr);
        pa_stream_set_read_callback(mStream, nullptr, nullptr);
        pa_stream_disconnect(mStream);
        pa_stream_unref(mStream);
    }
}

int PulseDevice::start() {
    {
        PulseConnection::Lock lock(*mConn);
        if (mRunning) return 0;
        if (pa_stream_get_state(mStream) != PA_STREAM_READY) return 3;
        mRunning = true;
        mLastBlockMs.store(nowMs(), std::memory_order_relaxed);
        mStarted.store(true, std::memory_order_release);
        dropOp(pa_stream_cork(mStream, 0, nullptr, nullptr));
        // The server asked for the first buffer while the stream was still
        // corked; answer it now, or playback waits for the next request.
        if (!mInput && mEventDriven) {
            const size_t w = pa_stream_writable_size(mStream);
            if (w != static_cast<size_t>(-1) && w > 0) onWritable(w);
        }
    }
    if (!mEventDriven) {
        mStopTimer.store(false);
        mTimer = std::thread([this] { runTimer(); });
    }
    return 0;
}

void PulseDevice::stop() {
  // A frozen server shows only as blocks that stopped coming while started:
  // once stopped that no longer shows, so a failure seen now is kept, and
  // a start after this stop reports it instead of running on a dead stream.
  if (failed()) markFailed();
  if (mTimer.joinable()) {
    mStopTimer.store(true, std::memory_order_release);
    mTimer.join();
  }
  PulseConnection::Lock lock(*mConn);
  dropRetry();
  if (!mRunning) return;
  mRunning = false;
  mStarted.store(false, std::memory_order_release);
  if (pa_stream_get_state(mStream) == PA_STREAM_READY) {
    dropOp(pa_stream_cork(mStream, 1, nullptr, nullptr));
    dropOp(pa_stream_flush(mStream, nullptr, nullptr));
  }
}

void PulseDevice::onWritable(std::size_t bytes) {
    if (!mRunning) return;
    bool behind = false;
    while (bytes >= mFrameBytes) {
        void* data = nullptr;
        size_t n = std::min(bytes, mScratchFrames * mFrameBytes);
        n -= n % mFrameBytes;
        // Render straight into the server's buffer: no copy, no allocation of ours.
        if (pa_stream_begin_write(mStream, &data, &n) < 0 || !data || n < mFrameBytes) return;
        n -= n % mFrameBytes;
        const auto frames = static_cast<uint32_t>(n / mFrameBytes);
        // Only what the engine has goes to the server. Its buffer
        // (prebuffered to the stream's length) plays on while a source is
        // late, and the late audio follows on the next wake-up; padding a
        // request or a wake-up to the brim would turn every late block into
        // silence.
        n = std::size_t(mCallback.produce(static_cast<float*>(data), frames)) * mFrameBytes;
        // Every request and wake-up counts as a block, whatever the engine
        // had: a starved output is idle, not failed (its server, never
        // prebuffered, asks nothing).
        mLastBlockMs.store(nowMs(), std::memory_order_relaxed);
        if (n == 0) {
            pa_stream_cancel_write(mStream);
            behind = true;
            break;
        }
        if (pa_stream_write(mStream, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
        if (n < std::size_t(frames) * mFrameBytes) {  // the engine has no more now
          behind = true;
          break;
        }
        bytes -= n;
    }
    // The server asks again only as it plays what it holds: the rest of this
    // request is fetched by a wake-up of our own, which also restarts a stream
    // that ran dry.
    if (behind && mEventDriven) armRetry();
}

void PulseDevice::armRetry() {
  const pa_usec_t at = pa_rtclock_now() + mRetryUs;
  if (mRetry)
    pa_context_rttime_restart(mConn->context(), mRetry, at);
  else
    mRetry = pa_context_rttime_new(mConn->context(), at, retryTrampoline, this);
}

void PulseDevice::dropRetry() {
  if (!mRetry) return;
  pa_threaded_mainloop_get_api(mConn->mainloop())->time_free(mRetry);
  mRetry = nullptr;
}

void PulseDevice::onRetry() {
  // One shot: disarmed until the next short write.
  pa_threaded_mainloop_get_api(mConn->mainloop())->time_restart(mRetry, nullptr);
  if (!mRunning || pa_stream_get_state(mStream) != PA_STREAM_READY) return;
  const size_t w = pa_stream_writable_size(mStream);
  if (w != static_cast<size_t>(-1)) onWritable(w);
}

void PulseDevice::onReadable() {
    if (!mRunning) return;
    for (;;) {
        const void* data = nullptr;
        size_t n = 0;
        if (pa_stream_peek(mStream, &data, &n) < 0 || n == 0) return;
        // A hole (data lost by the server) is delivered as silence of its length.
        std::size_t frames = n / mFrameBytes;
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (frames > 0) {
            const std::size_t chunk = std::min(frames, mScratchFrames);
            if (bytes) {
                std::memcpy(mScratch.data(), bytes, chunk * mFrameBytes);
                bytes += chunk * mFrameBytes;
            } else {
                std::memset(mScratch.data(), 0, chunk * mFrameBytes);
            }
            mCallback.process(mScratch.data(), nullptr, static_cast<uint32_t>(chunk));
            mLastBlockMs.store(nowMs(), std::memory_order_relaxed);
            frames -= chunk;
        }
        pa_stream_drop(mStream);
    }
}

void PulseDevice::onStateChanged() {
    const pa_stream_state_t st = pa_stream_get_state(mStream);
    if (st == PA_STREAM_FAILED || st == PA_STREAM_TERMINATED) markFailed();
    pa_threaded_mainloop_signal(mConn->mainloop(), 0);
}

void PulseDevice::runTimer() {
    // A device thread: it must win the cores from ordinary work, or a busy
    // machine makes it late by more than any buffer holds.
    platform::os::setCurrentThreadPriority(platform::os::ThreadPriority::TimeCritical);
    detail::PeriodClock clock(mFormat.rate, mWakeFrames);
    while (clock.waitNextPeriod(&mStopTimer)) {
        PulseConnection::Lock lock(*mConn);
        if (pa_stream_get_state(mStream) != PA_STREAM_READY) {
            markFailed();
            return;
        }
        if (mInput) {
            onReadable();
        } else {
            const size_t w = pa_stream_writable_size(mStream);
            if (w != static_cast<size_t>(-1)) onWritable(w);
        }
    }
}

}  // namespace platform::bass::linux_audio
