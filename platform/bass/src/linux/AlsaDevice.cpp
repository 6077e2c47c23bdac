#include "AlsaDevice.h"

#include <alsa/asoundlib.h>
#include <cerrno>
#include <chrono>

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

int errorFor(int alsaError) {
    if (alsaError == -EBUSY || alsaError == -EAGAIN) return 46;
    if (alsaError == -EINVAL) return 6;
    return 3;
}

}  // namespace

AlsaDevice::AlsaDevice(snd_pcm_t* pcm, bool input, detail::DeviceCallback& callback)
    : mPcm(pcm), mInput(input), mCallback(callback) {}

std::unique_ptr<AlsaDevice> AlsaDevice::open(const std::string& pcm, bool input,
                                             const detail::OpenRequest& request,
                                             detail::DeviceCallback& callback, int& error) {
    snd_pcm_t* handle = nullptr;
    const int rc = snd_pcm_open(&handle, pcm.c_str(),
                                input ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK, 0);
    if (rc < 0) {
        error = rc == -ENOENT ? 23 : errorFor(rc);
        return nullptr;
    }
    std::unique_ptr<AlsaDevice> dev(new AlsaDevice(handle, input, callback));
    error = dev->configure(request);
    if (error) return nullptr;
    return dev;
}

int AlsaDevice::configure(const detail::OpenRequest& request) {
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    if (snd_pcm_hw_params_any(mPcm, hw) < 0) return 3;
    if (snd_pcm_hw_params_set_access(mPcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0) return 6;
    bool formatSet = false;
    for (const auto& f : kFormats) {
        if (snd_pcm_hw_params_set_format(mPcm, hw, f.alsa) == 0) {
            mSample = f.sample;
            formatSet = true;
            break;
        }
    }
    if (!formatSet) return 6;

    unsigned minCh = 1, maxCh = 2;
    snd_pcm_hw_params_get_channels_min(hw, &minCh);
    snd_pcm_hw_params_get_channels_max(hw, &maxCh);
    const uint32_t wanted = mInput ? request.inputChannels : request.outputChannels;
    unsigned channels;
    if (wanted == detail::kDeviceChannels || wanted == 0 || request.autoFormat) {
        // "As many as the device has": a PCM that takes any count (file, null,
        // plug layers report thousands) is treated as stereo.
        channels = maxCh > 8 ? std::max(2u, minCh) : maxCh;
    } else {
        channels = wanted;
    }
    if (snd_pcm_hw_params_set_channels(mPcm, hw, channels) < 0) return 6;
    mChannels = channels;

    unsigned rate = request.rate ? request.rate : 48000;
    // The nearest rate the PCM offers: the engine resamples to whatever
    // format() reports, so a card without 44.1 kHz still opens.
    if (snd_pcm_hw_params_set_rate_near(mPcm, hw, &rate, nullptr) < 0) return 6;

    const double periodSeconds = request.periodSeconds > 0 ? request.periodSeconds : 0.010;
    snd_pcm_uframes_t period = std::max<snd_pcm_uframes_t>(16, static_cast<snd_pcm_uframes_t>(periodSeconds * rate));
    snd_pcm_uframes_t buffer = request.bufferSeconds > 0
                                   ? static_cast<snd_pcm_uframes_t>(request.bufferSeconds * rate)
                                   : period * 3;
    buffer = std::max(buffer, period * 2);
    // A server plug-in (pulse, jack) runs its own buffering behind ours and
    // underruns with a few milliseconds; give it a tenth of a second.
    if (snd_pcm_type(mPcm) == SND_PCM_TYPE_IOPLUG) buffer = std::max<snd_pcm_uframes_t>(buffer, rate / 10);
    int dir = 0;
    snd_pcm_hw_params_set_period_size_near(mPcm, hw, &period, &dir);
    snd_pcm_hw_params_set_buffer_size_near(mPcm, hw, &buffer);
    if (snd_pcm_hw_params(mPcm, hw) < 0) return 6;
    snd_pcm_hw_params_get_period_size(hw, &period, &dir);
    snd_pcm_hw_params_get_buffer_size(hw, &buffer);
    mBufferFrames = buffer;

    snd_pcm_sw_params_t* sw;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_sw_params_current(mPcm, sw);
    snd_pcm_sw_params_set_avail_min(mPcm, sw, period);
    // Playback starts when the buffer is full, so the first periods are not an underrun.
    snd_pcm_sw_params_set_start_threshold(mPcm, sw, mInput ? 1 : buffer);
    snd_pcm_sw_params(mPcm, sw);

    // Hardware and server plug-ins (pulse, jack) have a clock of their own,
    // however much a server buffers at first; only the rest is measured.
    const snd_pcm_type_t type = snd_pcm_type(mPcm);
    mMayPace = type != SND_PCM_TYPE_HW && type != SND_PCM_TYPE_IOPLUG;

    mFormat.rate = rate;
    mFormat.periodFrames = static_cast<uint32_t>(period);
    mFormat.latencyFrames = static_cast<uint32_t>(buffer);
    (mInput ? mFormat.inputChannels : mFormat.outputChannels) = channels;
    mFloat.assign(period * channels, 0.0f);
    mRaw.assign(period * channels * sampleBytes(mSample), 0);
    return 0;
}

AlsaDevice::~AlsaDevice() {
    stop();
    snd_pcm_close(mPcm);
}

int AlsaDevice::start() {
    if (mStarted) return 0;
    if (snd_pcm_prepare(mPcm) < 0) return 3;
    mStop.store(false);
    clearFailed();
    mStarted = true;
    mThread = std::thread([this] { mInput ? runCapture() : runPlayback(); });
    return 0;
}

void AlsaDevice::stop() {
    if (!mStarted) return;
    mStop.store(true, std::memory_order_release);
    if (mThread.joinable()) mThread.join();
    snd_pcm_drop(mPcm);
    mStarted = false;
}

bool AlsaDevice::transfer(std::size_t frames) {
    const std::size_t frameBytes = mChannels * sampleBytes(mSample);
    std::size_t done = 0;
    while (done < frames) {
        if (mStop.load(std::memory_order_acquire)) return true;
        unsigned char* p = mRaw.data() + done * frameBytes;
        const snd_pcm_sframes_t n = mInput ? snd_pcm_readi(mPcm, p, frames - done)
                                           : snd_pcm_writei(mPcm, p, frames - done);
        if (n == -EAGAIN) continue;
        if (n < 0) {
            // Xruns and suspends are mended by recovery; anything else (a server
            // gone, a device unplugged) ends the stream.
            if (snd_pcm_recover(mPcm, static_cast<int>(n), 1) < 0) return false;
            mXruns.fetch_add(1, std::memory_order_relaxed);
            if (mInput) snd_pcm_start(mPcm);
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A clocked PCM moves frames no faster than its clock once its buffer is full
// (or, capturing, once it has delivered what it held). One that has moved more
// than twice real time beyond that slack has no clock. The check runs for as
// long as the stream is unpaced rather than once at start, because a loaded
// machine can make the first periods look slow enough to pass for a clock.
bool AlsaDevice::runsWithoutClock(std::size_t frames, std::size_t slack, Clock::time_point t0) const {
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    return static_cast<double>(frames) > static_cast<double>(slack) + 2.0 * elapsed * mFormat.rate;
}

void AlsaDevice::runPlayback() {
    const std::size_t period = mFormat.periodFrames;
    detail::PeriodClock clock(mFormat.rate, mFormat.periodFrames);
    std::size_t written = 0;
    const auto t0 = Clock::now();
    const std::size_t slack = mBufferFrames + kProbePeriods * period;
    while (!mStop.load(std::memory_order_acquire)) {
        mCallback.process(nullptr, mFloat.data(), static_cast<uint32_t>(period));
        fromFloat(mFloat.data(), mRaw.data(), mFloat.size(), mSample);
        if (!transfer(period)) {
            markFailed();
            return;
        }
        if (mPaced.load(std::memory_order_relaxed)) {
            clock.waitNextPeriod(&mStop);
        } else if (mMayPace) {
            written += period;
            if (runsWithoutClock(written, slack, t0)) {
                mPaced.store(true, std::memory_order_release);
                clock.restart();
            }
        }
    }
}

void AlsaDevice::runCapture() {
    const std::size_t period = mFormat.periodFrames;
    detail::PeriodClock clock(mFormat.rate, mFormat.periodFrames);
    std::size_t read = 0;
    snd_pcm_start(mPcm);
    const auto t0 = Clock::now();
    const std::size_t slack = mBufferFrames + kProbePeriods * period;
    while (!mStop.load(std::memory_order_acquire)) {
        if (!transfer(period)) {
            markFailed();
            return;
        }
        if (mStop.load(std::memory_order_acquire)) return;
        toFloat(mRaw.data(), mFloat.data(), mFloat.size(), mSample);
        mCallback.process(mFloat.data(), nullptr, static_cast<uint32_t>(period));
        if (mPaced.load(std::memory_order_relaxed)) {
            clock.waitNextPeriod(&mStop);
        } else if (mMayPace) {
            read += period;
            if (runsWithoutClock(read, slack, t0)) {
                mPaced.store(true, std::memory_order_release);
                clock.restart();
            }
        }
    }
}

}  // namespace platform::bass::linux_audio
