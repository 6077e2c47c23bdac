#include "AlsaDevice.h"

#include <alsa/asoundlib.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "detail/PullFpuState.h"

namespace platform::bass::linux_audio {
namespace {

using Clock = std::chrono::steady_clock;

struct FormatChoice {
    snd_pcm_format_t alsa;
    SampleFormat sample;
};
// Float first: the engine mixes in float and a file PCM then stores exactly
// what was rendered. Integer formats for hardware that has no float.
constexpr FormatChoice kFormats[] = {
    {SND_PCM_FORMAT_FLOAT_LE, SampleFormat::Float32},
    {SND_PCM_FORMAT_S32_LE, SampleFormat::Int32},
    {SND_PCM_FORMAT_S16_LE, SampleFormat::Int16},
    {SND_PCM_FORMAT_S24_3LE, SampleFormat::Int24},
};

// Periods of slack beyond the buffer before a PCM that outruns real time is
// taken for one without a clock.
constexpr unsigned kProbePeriods = 4;

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

int errorFor(int alsaError) {
    if (alsaError == -EBUSY || alsaError == -EAGAIN) return 46;
    if (alsaError == -EINVAL) return 6;
    return 3;
}

}  // namespace

// Everything the device thread touches. Shared with the thread, so a thread
// that outlives its AlsaDevice (stuck in the PCM past the stop bound) still
// has it; the last owner closes the PCM.
struct AlsaDevice::Run {
    snd_pcm_t* pcm = nullptr;
    bool input = false;
    detail::DeviceCallback* callback = nullptr;
    SampleFormat sample = SampleFormat::Float32;
    unsigned long bufferFrames = 0;
    unsigned channels = 0;
    unsigned rate = 0;
    unsigned long period = 0;
    bool mayPace = true;  ///< not hardware, not a server plug-in
    std::vector<float> floats;
    std::vector<unsigned char> raw;
    int wakeFd = -1;
    std::vector<pollfd> fds;  ///< the PCM's descriptors, then wakeFd
    std::atomic<bool> stop{false};
    std::atomic<bool> inCallback{false};
    std::atomic<bool> paced{false};
    std::atomic<unsigned> xruns{0};
    std::atomic<bool> failed{false};
    /// When the thread entered the PCM call it is in (0: in none). A call
    /// that does not return (a file PCM's pipe whose reader was stopped
    /// blocks in write) is seen from outside by failed().
    std::atomic<int64_t> inPcmSinceMs{0};
    uint64_t moved = 0;  ///< device thread: frames moved since start
    std::mutex exitLock;
    std::condition_variable exitCv;
    bool exited = true;  ///< under exitLock

    ~Run() {
        if (pcm) snd_pcm_close(pcm);
        if (wakeFd >= 0) ::close(wakeFd);
    }

    /// Calls process() unless stop() was asked (checked after raising the
    /// flag stop() waits on, so no call starts after stop() returns).
    bool callProcess(const float* in, float* out, uint32_t frames) {
        inCallback.store(true, std::memory_order_seq_cst);
        if (stop.load(std::memory_order_seq_cst)) {
            inCallback.store(false, std::memory_order_release);
            return false;
        }
        callback->process(in, out, frames);
        inCallback.store(false, std::memory_order_release);
        return true;
    }

    /// Waits up to `ms` for the PCM or the wake-up descriptor.
    void waitReady(int ms) {
        const int n = snd_pcm_poll_descriptors(pcm, fds.data(), static_cast<unsigned>(fds.size() - 1));
        fds[static_cast<std::size_t>(n)] = {wakeFd, POLLIN, 0};
        if (::poll(fds.data(), static_cast<nfds_t>(n + 1), ms) > 0) {
            // Plug-ins (pulse, jack) learn of their wake-ups through revents.
            unsigned short revents = 0;
            snd_pcm_poll_descriptors_revents(pcm, fds.data(), static_cast<unsigned>(n), &revents);
            if (fds[static_cast<std::size_t>(n)].revents & POLLIN) {
                uint64_t v;
                [[maybe_unused]] const ssize_t r = ::read(wakeFd, &v, sizeof v);
            }
        }
    }

    bool runsWithoutClock(std::size_t frames, std::size_t slack, Clock::time_point t0) const;
    bool transfer(std::size_t frames);
    void runPlayback();
    void runCapture();
    void thread();
};

AlsaDevice::AlsaDevice(snd_pcm_t* pcm, bool input, detail::DeviceCallback& callback)
    : mRun(std::make_shared<Run>()) {
    mRun->pcm = pcm;
    mRun->input = input;
    mRun->callback = &callback;
    mRun->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

std::unique_ptr<AlsaDevice> AlsaDevice::open(const std::string& pcm, bool input,
                                             const detail::OpenRequest& request,
                                             detail::DeviceCallback& callback, int& error) {
    snd_pcm_t* handle = nullptr;
    // Non-blocking: the thread never sits in a PCM call, it polls with a timeout.
    const int rc = snd_pcm_open(&handle, pcm.c_str(),
                                input ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK,
                                SND_PCM_NONBLOCK);
    if (rc < 0) {
        error = rc == -ENOENT ? 23 : errorFor(rc);
        return nullptr;
    }
    std::unique_ptr<AlsaDevice> dev(new AlsaDevice(handle, input, callback));
    if (dev->mRun->wakeFd < 0) {
        error = 3;
        return nullptr;
    }
    error = dev->configure(request);
    if (error) return nullptr;
    return dev;
}

int AlsaDevice::configure(const detail::OpenRequest& request) {
    Run& r = *mRun;
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    if (snd_pcm_hw_params_any(r.pcm, hw) < 0) return 3;
    if (snd_pcm_hw_params_set_access(r.pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0) return 6;
    bool formatSet = false;
    for (const auto& f : kFormats) {
        if (snd_pcm_hw_params_set_format(r.pcm, hw, f.alsa) == 0) {
            r.sample = f.sample;
            formatSet = true;
            break;
        }
    }
    if (!formatSet) return 6;

    unsigned minCh = 1, maxCh = 2;
    snd_pcm_hw_params_get_channels_min(hw, &minCh);
    snd_pcm_hw_params_get_channels_max(hw, &maxCh);
    const uint32_t wanted = r.input ? request.inputChannels : request.outputChannels;
    unsigned channels;
    if (wanted == detail::kDeviceChannels || wanted == 0 || request.autoFormat) {
        // "As many as the device has": a PCM that takes any count (file, null,
        // plug layers report thousands) is treated as stereo.
        channels = maxCh > 8 ? std::max(2u, minCh) : maxCh;
    } else {
        channels = wanted;
    }
    if (snd_pcm_hw_params_set_channels(r.pcm, hw, channels) < 0) return 6;
    r.channels = channels;

    unsigned rate = request.rate ? request.rate : 48000;
    // The nearest rate the PCM offers: the engine resamples to whatever
    // format() reports, so a card without 44.1 kHz still opens.
    if (snd_pcm_hw_params_set_rate_near(r.pcm, hw, &rate, nullptr) < 0) return 6;

    const double periodSeconds = request.periodSeconds > 0 ? request.periodSeconds : 0.010;
    snd_pcm_uframes_t period = std::max<snd_pcm_uframes_t>(16, static_cast<snd_pcm_uframes_t>(periodSeconds * rate));
    snd_pcm_uframes_t buffer = request.bufferSeconds > 0
                                   ? static_cast<snd_pcm_uframes_t>(request.bufferSeconds * rate)
                                   : period * 3;
    buffer = std::max(buffer, period * 2);
    // A server plug-in (pulse, jack) runs its own buffering behind ours and
    // underruns with a few milliseconds; give it a tenth of a second.
    if (snd_pcm_type(r.pcm) == SND_PCM_TYPE_IOPLUG) buffer = std::max<snd_pcm_uframes_t>(buffer, rate / 10);
    int dir = 0;
    snd_pcm_hw_params_set_period_size_near(r.pcm, hw, &period, &dir);
    snd_pcm_hw_params_set_buffer_size_near(r.pcm, hw, &buffer);
    if (snd_pcm_hw_params(r.pcm, hw) < 0) return 6;
    snd_pcm_hw_params_get_period_size(hw, &period, &dir);
    snd_pcm_hw_params_get_buffer_size(hw, &buffer);
    r.bufferFrames = buffer;

    snd_pcm_sw_params_t* sw;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_sw_params_current(r.pcm, sw);
    snd_pcm_sw_params_set_avail_min(r.pcm, sw, period);
    // Playback starts when the buffer is full, so the first periods are not an underrun.
    snd_pcm_sw_params_set_start_threshold(r.pcm, sw, r.input ? 1 : buffer);
    snd_pcm_sw_params(r.pcm, sw);

    // Hardware and server plug-ins (pulse, jack) have a clock of their own,
    // however much a server buffers at first; only the rest is measured.
    const snd_pcm_type_t type = snd_pcm_type(r.pcm);
    r.mayPace = type != SND_PCM_TYPE_HW && type != SND_PCM_TYPE_IOPLUG;

    r.rate = rate;
    r.period = period;
    mFormat.rate = rate;
    mFormat.periodFrames = static_cast<uint32_t>(period);
    mFormat.latencyFrames = static_cast<uint32_t>(buffer);
    (r.input ? mFormat.inputChannels : mFormat.outputChannels) = channels;
    r.floats.assign(period * channels, 0.0f);
    r.raw.assign(period * channels * sampleBytes(r.sample), 0);
    return 0;
}

AlsaDevice::~AlsaDevice() {
    stop();
    // Closing a server plug-in's PCM talks to the server, which may be frozen:
    // the close runs on a thread of its own and is waited for a bounded time.
    std::shared_ptr<Run> run = std::move(mRun);
    if (!run || run.use_count() > 1) return;  // a stuck thread still owns it and closes it
    struct Closer {
        std::mutex lock;
        std::condition_variable cv;
        bool done = false;
    };
    auto closer = std::make_shared<Closer>();
    std::thread([run = std::move(run), closer]() mutable {
        run.reset();
        std::lock_guard<std::mutex> g(closer->lock);
        closer->done = true;
        closer->cv.notify_all();
    }).detach();
    std::unique_lock<std::mutex> g(closer->lock);
    closer->cv.wait_for(g, std::chrono::milliseconds(kCloseBoundMs), [&] { return closer->done; });
}

bool AlsaDevice::failed() const {
    if (LinuxDevice::failed() || (mRun && mRun->failed.load(std::memory_order_acquire))) return true;
    const int64_t since = mRun ? mRun->inPcmSinceMs.load(std::memory_order_relaxed) : 0;
    if (since == 0 || nowMs() - since <= kStuckCallMs) return false;
    // Once seen, for good: the call returning later does not mend the device.
    mRun->failed.store(true, std::memory_order_release);
    return true;
}

bool AlsaDevice::paced() const { return mRun && mRun->paced.load(std::memory_order_acquire); }
unsigned AlsaDevice::xruns() const { return mRun ? mRun->xruns.load(std::memory_order_relaxed) : 0; }

int AlsaDevice::start() {
    if (mStarted) return 0;
    if (!mRun || failed()) return 3;  // given up: reopen
    if (snd_pcm_prepare(mRun->pcm) < 0) return 3;
    Run& r = *mRun;
    r.stop.store(false);
    r.failed.store(false);
    r.moved = 0;
    // Sized here, once the PCM is set up (plug-ins give their descriptors then).
    const int n = snd_pcm_poll_descriptors_count(r.pcm);
    r.fds.assign(static_cast<std::size_t>(n > 0 ? n : 0) + 1, pollfd{});
    {
        std::lock_guard<std::mutex> g(r.exitLock);
        r.exited = false;
    }
    clearFailed();
    mStarted = true;
    std::shared_ptr<Run> run = mRun;
    mThread = std::thread([run] { run->thread(); });
    return 0;
}

void AlsaDevice::stop() {
    if (!mStarted) return;
    mStarted = false;
    Run& r = *mRun;
    r.stop.store(true, std::memory_order_seq_cst);
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t w = ::write(r.wakeFd, &one, sizeof one);
    bool exited;
    {
        std::unique_lock<std::mutex> g(r.exitLock);
        exited = r.exitCv.wait_for(g, std::chrono::milliseconds(kStopBoundMs), [&] { return r.exited; });
    }
    if (r.failed.load()) markFailed();
    if (exited) {
        mThread.join();
        return;
    }
    // The thread is stuck in the PCM. It may be inside process() only for one
    // block; once out it never calls it again. It keeps the PCM and closes it.
    while (r.inCallback.load(std::memory_order_seq_cst)) std::this_thread::yield();
    mThread.detach();
    mRun.reset();
    markFailed();
}

void AlsaDevice::Run::thread() {
    // A file PCM that pipes into a program gets EPIPE instead of a signal that
    // ends the process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    // The thread only pulls and converts: its pulls then set no floating-point state.
    detail::keepPullFpuState();
    if (input) runCapture();
    else runPlayback();

    if (!stop.load()) failed.store(true);
    snd_pcm_drop(pcm);
    std::lock_guard<std::mutex> g(exitLock);
    exited = true;
    exitCv.notify_all();
}

bool AlsaDevice::Run::transfer(std::size_t frames) {
    const std::size_t frameBytes = channels * sampleBytes(sample);
    // A few periods per wait; no frame for the stall time fails the device.
    const int waitMs = std::max(5, static_cast<int>(period * 4 * 1000 / rate));
    // Server plug-ins take a while to start streaming: until the first frame
    // (capture) or the first frame past the initial buffer fill (playback)
    // moves, the wait may be longer.
    const bool started = input ? moved > 0 : moved > bufferFrames;
    const int64_t stallMs = started ? std::max<int64_t>(kStallMinMs, static_cast<int64_t>(period) * kStallPeriods * 1000 / rate)
                                    : kStartGraceMs;
    int64_t lastProgress = nowMs();
    std::size_t done = 0;
    while (done < frames) {
        if (stop.load(std::memory_order_acquire)) return true;
        unsigned char* p = raw.data() + done * frameBytes;
        inPcmSinceMs.store(nowMs(), std::memory_order_relaxed);
        const snd_pcm_sframes_t n = input ? snd_pcm_readi(pcm, p, frames - done)
                                          : snd_pcm_writei(pcm, p, frames - done);
        inPcmSinceMs.store(0, std::memory_order_relaxed);
        if (n == -EAGAIN || n == 0) {
            if (nowMs() - lastProgress > stallMs) return false;
            waitReady(waitMs);
            continue;
        }
        if (n < 0) {
            // Xruns and suspends are mended by recovery; anything else (a server
            // gone, a device unplugged, a pipe whose reader went) ends the stream.
            if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) return false;
            xruns.fetch_add(1, std::memory_order_relaxed);
            if (input) snd_pcm_start(pcm);
            if (nowMs() - lastProgress > stallMs) return false;
            continue;
        }
        done += static_cast<std::size_t>(n);
        lastProgress = nowMs();
        moved += static_cast<uint64_t>(n);
    }
    return true;
}

// A clocked PCM moves frames no faster than its clock once its buffer is full
// (or, capturing, once it has delivered what it held). One that has moved more
// than twice real time beyond that slack has no clock. The check runs for as
// long as the stream is unpaced rather than once at start, because a loaded
// machine can make the first periods look slow enough to pass for a clock.
bool AlsaDevice::Run::runsWithoutClock(std::size_t frames, std::size_t slack, Clock::time_point t0) const {
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    return static_cast<double>(frames) > static_cast<double>(slack) + 2.0 * elapsed * rate;
}

void AlsaDevice::Run::runPlayback() {
    detail::PeriodClock clock(rate, static_cast<uint32_t>(period));
    std::size_t written = 0;
    const auto t0 = Clock::now();
    const std::size_t slack = bufferFrames + kProbePeriods * period;
    while (!stop.load(std::memory_order_acquire)) {
        if (!callProcess(nullptr, floats.data(), static_cast<uint32_t>(period))) return;
        fromFloat(floats.data(), raw.data(), floats.size(), sample);
        if (!transfer(period)) return;
        if (paced.load(std::memory_order_relaxed)) {
            clock.waitNextPeriod(&stop);
        } else if (mayPace) {
            written += period;
            if (runsWithoutClock(written, slack, t0)) {
                paced.store(true, std::memory_order_release);
                clock.restart();
            }
        }
    }
}

void AlsaDevice::Run::runCapture() {
    detail::PeriodClock clock(rate, static_cast<uint32_t>(period));
    std::size_t read = 0;
    snd_pcm_start(pcm);
    const auto t0 = Clock::now();
    const std::size_t slack = bufferFrames + kProbePeriods * period;
    while (!stop.load(std::memory_order_acquire)) {
        if (!transfer(period)) return;
        if (stop.load(std::memory_order_acquire)) return;
        toFloat(raw.data(), floats.data(), floats.size(), sample);
        if (!callProcess(floats.data(), nullptr, static_cast<uint32_t>(period))) return;
        if (paced.load(std::memory_order_relaxed)) {
            clock.waitNextPeriod(&stop);
        } else if (mayPace) {
            read += period;
            if (runsWithoutClock(read, slack, t0)) {
                paced.store(true, std::memory_order_release);
                clock.restart();
            }
        }
    }
}

}  // namespace platform::bass::linux_audio
