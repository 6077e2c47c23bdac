#include "JackDevice.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <jack/jack.h>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::bass::linux_audio {
namespace {

// Frames of the preallocated blocks. JACK periods are at most 8192 frames in
// practice; a longer period (never seen) is answered with silence.
constexpr uint32_t kMaxPeriod = 8192;

// libjack (JACK2) talks to one server per process: a client opened while a
// client of another server is open silently joins that other server. Clients
// of a second server are therefore refused while the first has any.
std::mutex gServerLock;
std::string gServer;
int gClients = 0;
// Clients of this process whose close is still talking to the server. The
// server announces a new client to every client it has, and one that is
// being torn down meanwhile can make the new client's open fail at once;
// an open therefore waits for these closes first (bounded: a frozen server
// never answers them).
std::condition_variable gClosedCv;
int gClosing = 0;

bool claimServer(const std::string& server) {
    std::lock_guard<std::mutex> g(gServerLock);
    if (gClients > 0 && gServer != server) return false;
    gServer = server;
    ++gClients;
    return true;
}

void releaseServer() {
    std::lock_guard<std::mutex> g(gServerLock);
    --gClients;
}

void beginClose() {
    std::lock_guard<std::mutex> g(gServerLock);
    ++gClosing;
}

void endClose() {
    {
        std::lock_guard<std::mutex> g(gServerLock);
        --gClosing;
    }
    gClosedCv.notify_all();
}

void waitForCloses(unsigned ms) {
    std::unique_lock<std::mutex> g(gServerLock);
    gClosedCv.wait_for(g, std::chrono::milliseconds(ms), [] { return gClosing == 0; });
}

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Runs `call` on a thread of its own and waits for it at most `ms`. True
/// when it finished; else it finishes later on its own.
bool boundedCall(std::function<void()> call, unsigned ms) {
    struct Done {
        std::mutex lock;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    std::thread([call = std::move(call), done] {
        call();
        std::lock_guard<std::mutex> g(done->lock);
        done->done = true;
        done->cv.notify_all();
    }).detach();
    std::unique_lock<std::mutex> g(done->lock);
    return done->cv.wait_for(g, std::chrono::milliseconds(ms), [&] { return done->done; });
}

}  // namespace

// The callbacks reach the device through this: once the device is gone
// `device` is null, and the relay lives until the client is closed.
struct JackDevice::Relay {
    std::atomic<JackDevice*> device{nullptr};
    std::atomic<bool> inCallback{false};
};

namespace {

int processTrampoline(jack_nframes_t frames, void* user) {
    auto* r = static_cast<JackDevice::Relay*>(user);
    r->inCallback.store(true, std::memory_order_seq_cst);
    if (JackDevice* d = r->device.load(std::memory_order_seq_cst)) d->process(frames);
    r->inCallback.store(false, std::memory_order_release);
    return 0;
}
void shutdownTrampoline(jack_status_t, const char*, void* user) {
    auto* r = static_cast<JackDevice::Relay*>(user);
    r->inCallback.store(true, std::memory_order_seq_cst);
    if (JackDevice* d = r->device.load(std::memory_order_seq_cst)) d->onShutdown();
    r->inCallback.store(false, std::memory_order_release);
}

std::vector<std::string> physicalPorts(jack_client_t* c, unsigned long direction) {
    std::vector<std::string> out;
    const char** names = jack_get_ports(c, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | direction);
    for (const char** p = names; p && *p; ++p) out.emplace_back(*p);
    jack_free(names);
    return out;
}

std::string shortName(const std::string& full) {
    const auto colon = full.find(':');
    std::string s = colon == std::string::npos ? full : full.substr(colon + 1);
    if (s.size() > 31) s.resize(31);  // channel names are at most 32 bytes with the terminator
    return s;
}

}  // namespace

JackDevice::JackDevice(detail::DeviceCallback& callback) : mCallback(callback), mRelay(new Relay) {
    mRelay->device.store(this);
}

bool JackDevice::failed() const {
    if (LinuxDevice::failed()) return true;
    // A frozen server calls nothing and says nothing.
    return mRunning.load(std::memory_order_acquire) &&
           nowMs() - mLastPeriodMs.load(std::memory_order_relaxed) > kStallMs;
}

std::unique_ptr<JackDevice> JackDevice::open(const std::string& server, const detail::OpenRequest& request,
                                             detail::DeviceCallback& callback, int& error) {
    // A frozen server answers no client: the open runs on a helper and is
    // waited for at most kOpenBoundMs. A helper that ends later finds the
    // open abandoned and closes the device itself (it was never started, so
    // the callback is never called).
    struct Pending {
        std::mutex lock;
        std::condition_variable cv;
        bool done = false;
        bool abandoned = false;
        std::unique_ptr<JackDevice> device;
        int error = 0;
    };
    auto pending = std::make_shared<Pending>();
    std::thread([pending, server, request, &callback] {
        std::unique_ptr<JackDevice> dev(new JackDevice(callback));
        const int rc = dev->setUp(server, request);
        std::unique_lock<std::mutex> g(pending->lock);
        if (pending->abandoned) {
            g.unlock();
            return;  // dev goes here, closing its client within its own bound
        }
        pending->error = rc;
        if (!rc) pending->device = std::move(dev);
        pending->done = true;
        pending->cv.notify_all();
    }).detach();
    std::unique_lock<std::mutex> g(pending->lock);
    if (!pending->cv.wait_for(g, std::chrono::milliseconds(kOpenBoundMs), [&] { return pending->done; })) {
        pending->abandoned = true;
        error = 3;
        return nullptr;
    }
    error = pending->error;
    return std::move(pending->device);
}

int JackDevice::setUp(const std::string& server, const detail::OpenRequest& request) {
    if (!claimServer(server)) return 46;
    mClaimed = true;
    // libjack's process-wide state goes with its last client: an open while
    // another client of this process is still closing can fail (a loaded
    // machine makes closes slow). This thread may wait as long as open()
    // waits for it; past that the caller has given up anyway.
    waitForCloses(kOpenBoundMs);
    jack_status_t status{};
    // Never start a server: a driver whose server is not running is an error.
    mClient = jack_client_open("lanternmix", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                               &status, server.c_str());
    if (!mClient) return 3;
    mFormat.rate = jack_get_sample_rate(mClient);
    if (request.rate && request.rate != mFormat.rate && !request.autoFormat) return 6;
    mFormat.periodFrames = jack_get_buffer_size(mClient);
    // Capture ports are outputs of the system client, playback ports its inputs.
    mPhysCapture = physicalPorts(mClient, JackPortIsOutput);
    mPhysPlayback = physicalPorts(mClient, JackPortIsInput);
    auto count = [](uint32_t wanted, std::size_t have) {
        return wanted == detail::kDeviceChannels ? static_cast<uint32_t>(have)
                                                 : std::min<uint32_t>(wanted, static_cast<uint32_t>(have));
    };
    const uint32_t inCh = count(request.inputChannels, mPhysCapture.size());
    const uint32_t outCh = count(request.outputChannels, mPhysPlayback.size());
    for (uint32_t i = 0; i < inCh; ++i) {
        mInNames.push_back(shortName(mPhysCapture[i]));
        mIn.push_back(jack_port_register(mClient, mInNames.back().c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
        if (!mIn.back()) return 3;
    }
    for (uint32_t i = 0; i < outCh; ++i) {
        mOutNames.push_back(shortName(mPhysPlayback[i]));
        mOut.push_back(jack_port_register(mClient, mOutNames.back().c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
        if (!mOut.back()) return 3;
    }
    mFormat.inputChannels = inCh;
    mFormat.outputChannels = outCh;
    mFormat.latencyFrames = mFormat.periodFrames * 2;
    mMaxFrames = std::max(kMaxPeriod, mFormat.periodFrames);
    mInBlock.assign(static_cast<std::size_t>(mMaxFrames) * std::max<uint32_t>(inCh, 1), 0.0f);
    mOutBlock.assign(static_cast<std::size_t>(mMaxFrames) * std::max<uint32_t>(outCh, 1), 0.0f);
    jack_set_process_callback(mClient, processTrampoline, mRelay);
    jack_on_info_shutdown(mClient, shutdownTrampoline, mRelay);
    return 0;
}

JackDevice::~JackDevice() {
    stop();
    // From here on no callback reaches this object (one running is waited for;
    // it never waits for the server).
    mRelay->device.store(nullptr, std::memory_order_seq_cst);
    while (mRelay->inCallback.load(std::memory_order_seq_cst)) std::this_thread::yield();
    // Closing talks to the server, which may be frozen: bounded. The helper
    // keeps the relay and the server claim until the close is done.
    jack_client_t* client = mClient;
    Relay* relay = mRelay;
    const bool claimed = mClaimed;
    if (client) beginClose();
    boundedCall([client, relay, claimed] {
        if (client) {
            jack_client_close(client);
            endClose();
        }
        delete relay;
        if (claimed) releaseServer();
    }, kServerCallBoundMs);
}

int JackDevice::start() {
    if (mActive) return 0;
    if (failed()) return 3;
    mLastPeriodMs.store(nowMs(), std::memory_order_relaxed);
    mRunning.store(true, std::memory_order_release);
    if (jack_activate(mClient) != 0) {
        mRunning.store(false);
        return 3;
    }
    mActive = true;
    // Connect after activation, as JACK requires; a refused connection leaves
    // the channel unconnected but usable.
    for (std::size_t i = 0; i < mIn.size(); ++i)
        jack_connect(mClient, mPhysCapture[i].c_str(), jack_port_name(mIn[i]));
    for (std::size_t i = 0; i < mOut.size(); ++i)
        jack_connect(mClient, jack_port_name(mOut[i]), mPhysPlayback[i].c_str());
    return 0;
}

void JackDevice::stop() {
    if (!mActive) return;
    const bool gone = failed();
    // A frozen server stays failed once stopped (the stall no longer shows).
    if (gone) markFailed();
    mRunning.store(false, std::memory_order_release);
    mActive = false;
    if (gone) return;
    // jack_deactivate returns after the current cycle; process() is not called
    // again. A server that freezes meanwhile makes it wait: bounded, and the
    // callbacks then find mRunning false.
    jack_client_t* client = mClient;
    if (!boundedCall([client] { jack_deactivate(client); }, kServerCallBoundMs)) markFailed();
}

std::vector<std::string> JackDevice::channelNames(bool input) const { return input ? mInNames : mOutNames; }

std::vector<std::string> JackDevice::portNames(bool input) const {
    std::vector<std::string> out;
    for (jack_port_t* p : input ? mIn : mOut) out.emplace_back(jack_port_name(p));
    return out;
}

int JackDevice::process(uint32_t frames) noexcept {
    mLastPeriodMs.store(nowMs(), std::memory_order_relaxed);
    const std::size_t inCh = mIn.size(), outCh = mOut.size();
    const bool run = mRunning.load(std::memory_order_acquire) && frames <= mMaxFrames;
    if (!run) {
        for (jack_port_t* p : mOut)
            std::memset(jack_port_get_buffer(p, frames), 0, frames * sizeof(float));
        return 0;
    }
    for (std::size_t c = 0; c < inCh; ++c) {
        const auto* src = static_cast<const float*>(jack_port_get_buffer(mIn[c], frames));
        for (uint32_t i = 0; i < frames; ++i) mInBlock[i * inCh + c] = src[i];
    }
    mCallback.process(inCh ? mInBlock.data() : nullptr, outCh ? mOutBlock.data() : nullptr, frames);
    for (std::size_t c = 0; c < outCh; ++c) {
        auto* dst = static_cast<float*>(jack_port_get_buffer(mOut[c], frames));
        for (uint32_t i = 0; i < frames; ++i) dst[i] = mOutBlock[i * outCh + c];
    }
    return 0;
}

void JackDevice::onShutdown() noexcept {
    mRunning.store(false, std::memory_order_release);
    markFailed();
}

}  // namespace platform::bass::linux_audio
