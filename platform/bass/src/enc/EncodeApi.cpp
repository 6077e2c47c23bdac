// The bassenc C API: encoder handles, the tap (a DSP of the lowest priority,
// so it sees what a reader of the channel gets) and the start functions of
// every encoder kind.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <platform/os/File.h>

#include "BassError.h"
#include "CommandLine.h"
#include "Encoder.h"
#include "bassenc.h"
#include "bassenc_flac.h"
#include "bassenc_mp3.h"
#include "bassenc_ogg.h"
#include "bassenc_opus.h"
#include "detail/ApiCall.h"

namespace platform::bass::enc {
namespace {

struct Tap {
  HENCODE handle = 0;
  DWORD channel = 0;
  HDSP dsp = 0;
  bool autoFree = false;
  StreamFormat format;
  std::unique_ptr<Encoder> encoder;
  std::vector<float> scratch;  ///< 16-bit channels: their samples as float
  std::atomic<bool> failed{false};
};

/// Encoder handles. The mutex is taken before any graph call, never inside
/// the tap, so it cannot invert with the graph lock.
class Registry {
 public:
  static Registry& instance() {
    static Registry* registry = new Registry;  // lives to exit; see ~Watcher
    return *registry;
  }
  std::mutex mutex;
  std::map<HENCODE, std::unique_ptr<Tap>> taps;
  HENCODE next = 1;

  HENCODE newHandle() {
    // Handles are not reused soon: a stale HENCODE meets no other encoder.
    while (next == 0 || taps.count(next)) ++next;
    return next++;
  }
};

// Encodes what the channel just delivered. Runs on the reading thread.
void CALLBACK_tap(HDSP, DWORD, void* buffer, DWORD length, void* user) {
  auto* tap = static_cast<Tap*>(user);
  if (tap->failed.load(std::memory_order_relaxed)) return;
  const uint32_t chans = tap->format.channels;
  const std::size_t sampleBytes = tap->format.isFloat ? sizeof(float) : sizeof(int16_t);
  uint32_t frames = uint32_t(length / (sampleBytes * chans));
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  while (frames > 0) {
    const uint32_t n = std::min(frames, Encoder::kMaxFrames);
    const float* samples;
    if (tap->format.isFloat) {
      samples = reinterpret_cast<const float*>(bytes);
    } else {
      const auto* in = reinterpret_cast<const int16_t*>(bytes);
      for (std::size_t i = 0; i < std::size_t(n) * chans; ++i) tap->scratch[i] = float(in[i]) / 32768.0f;
      samples = tap->scratch.data();
    }
    if (!tap->encoder->encode(samples, n)) {
      tap->failed.store(true, std::memory_order_relaxed);
      return;
    }
    bytes += std::size_t(n) * chans * sampleBytes;
    frames -= n;
  }
}

/// Takes the tap off its channel (waiting for a running read to end) and
/// finishes the output. Registry mutex held.
bool finishTap(Tap& tap) {
  // The channel may be gone (then its chain went with it); either way the
  // tap runs no more once this returns.
  BASS_ChannelRemoveDSP(tap.channel, tap.dsp);
  const bool finished = tap.encoder->finish();
  return finished && !tap.failed.load();
}

/// Finishes auto-free encoders whose channel was freed. Registry mutex held.
void sweepFreed(Registry& r) {
  BASS_CHANNELINFO info;
  for (auto it = r.taps.begin(); it != r.taps.end();) {
    if (it->second->autoFree && !BASS_ChannelGetInfo(it->second->channel, &info)) {
      finishTap(*it->second);
      it = r.taps.erase(it);
    } else {
      ++it;
    }
  }
}

/// Finishes auto-free encoders soon after their channel is freed: a thread
/// that sweeps every kWatchMs while any auto-free encoder exists (API calls
/// sweep too), and at exit whatever is still encoding, so no file is left with
/// unpatched sizes.
class Watcher {
 public:
  static Watcher& instance() {
    static Watcher watcher;
    return watcher;
  }
  /// Registry mutex held: an auto-free encoder was added.
  void wake() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mThread.joinable()) return;
    mThread = std::thread([this] { run(); });
  }
  ~Watcher() {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mStop = true;
    }
    mCv.notify_all();
    if (mThread.joinable()) mThread.join();
    Registry& r = Registry::instance();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto& [handle, tap] : r.taps) finishTap(*tap);
    r.taps.clear();
  }

 private:
  static constexpr int kWatchMs = 250;

  void run() {
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mStop) {
      mCv.wait_for(lock, std::chrono::milliseconds(kWatchMs));
      if (mStop) break;
      lock.unlock();
      {
        Registry& r = Registry::instance();
        std::lock_guard<std::mutex> registryLock(r.mutex);
        sweepFreed(r);
      }
      lock.lock();
    }
  }

  std::mutex mMutex;
  std::condition_variable mCv;
  std::thread mThread;
  bool mStop = false;
};

// Made before main, so it is destroyed (and finishes the files) at exit.
[[maybe_unused]] Watcher& gWatcher = Watcher::instance();

bool channelFormat(DWORD channel, StreamFormat& format) {
  BASS_CHANNELINFO info;
  if (!BASS_ChannelGetInfo(channel, &info)) return false;  // error set by the core
  format.rate = info.freq;
  format.channels = info.chans;
  format.isFloat = (info.flags & BASS_SAMPLE_FLOAT) != 0;
  return true;
}

/// Puts a made encoder on its channel and gives it a handle.
HENCODE attach(Registry& r, DWORD channel, const StreamFormat& format, DWORD flags,
               std::unique_ptr<Encoder> encoder) {
  auto tap = std::make_unique<Tap>();
  tap->channel = channel;
  tap->format = format;
  tap->autoFree = (flags & BASS_ENCODE_AUTOFREE) != 0;
  tap->encoder = std::move(encoder);
  if (!format.isFloat) tap->scratch.resize(std::size_t(Encoder::kMaxFrames) * format.channels);
  tap->dsp = BASS_ChannelSetDSP(channel, &CALLBACK_tap, tap.get(), INT_MIN);
  if (!tap->dsp) {
    const int code = BASS_ErrorGetCode();
    tap->encoder->finish();
    return fail(code, HENCODE(0));
  }
  if (tap->autoFree) Watcher::instance().wake();
  tap->handle = r.newHandle();
  const HENCODE handle = tap->handle;
  r.taps.emplace(handle, std::move(tap));
  detail::setError(BASS_OK);
  return handle;
}

/// The sample width the BASS_ENCODE_FP_* flags ask for: 0 none, -1 invalid.
int requestedBits(DWORD flags) {
  switch (flags & BASS_ENCODE_FP_MASK) {
    case 0: return 0;
    case BASS_ENCODE_FP_16BIT: return 16;
    case BASS_ENCODE_FP_24BIT: return 24;
    case BASS_ENCODE_FP_32BIT: return 32;
    default: return -1;
  }
}

using LibraryFactory = std::unique_ptr<Encoder> (*)(const StreamFormat&, const std::string&, DWORD,
                                                    std::unique_ptr<ByteSink>, StartError&);

HENCODE startFile(DWORD channel, const char* options, DWORD flags, const char* file,
                  LibraryFactory factory) {
  Registry& r = Registry::instance();
  std::lock_guard<std::mutex> lock(r.mutex);
  sweepFreed(r);
  StreamFormat format;
  if (!channelFormat(channel, format)) return 0;
  if (!file || !*file || requestedBits(flags) < 0) return fail(BASS_ERROR_ILLPARAM, HENCODE(0));
  platform::os::FileStatus before;
  const bool existed = platform::os::statLinkPath(file, before) != 0 || before.exists;
  auto sink = openFileSink(file);
  if (!sink) return fail(BASS_ERROR_FILEOPEN, HENCODE(0));
  StartError error;
  auto encoder = factory(format, options ? options : "", flags, std::move(sink), error);
  if (!encoder) {
    // A file this call made and could not fill is removed; anything that was
    // there before (a device such as /dev/null, an older take) is left alone.
    platform::os::FileStatus now;
    if (!existed && platform::os::statLinkPath(file, now) == 0 && now.isRegular) platform::os::removeFile(file);
    return fail(error.code ? error.code : BASS_ERROR_CREATE, HENCODE(0));
  }
  return attach(r, channel, format, flags, std::move(encoder));
}

}  // namespace
}  // namespace platform::bass::enc

using namespace platform::bass::enc;
using platform::bass::detail::ApiCall;
using platform::bass::detail::setError;

extern "C" {

HENCODE BASS_Encode_Start(DWORD handle, const char* cmdline, DWORD flags, void* proc, void*) {
  ApiCall call;
  Registry& r = Registry::instance();
  std::lock_guard<std::mutex> lock(r.mutex);
  sweepFreed(r);
  StreamFormat format;
  if (!channelFormat(handle, format)) return 0;
  const int bits = requestedBits(flags);
  if (proc || !cmdline || !*cmdline || bits < 0) return fail(BASS_ERROR_ILLPARAM, HENCODE(0));

  WavFormat out;
  out.rate = format.rate;
  out.channels = format.channels;
  out.isFloat = bits == 0 && format.isFloat;
  out.bits = bits ? uint32_t(bits) : format.isFloat ? 32 : 16;
  out.extensible = (flags & BASS_ENCODE_WFEXT) != 0;
  out.rf64 = (flags & BASS_ENCODE_RF64) != 0;

  std::unique_ptr<ByteSink> sink;
  bool header = true;
  if (flags & BASS_ENCODE_PCM) {
    sink = openFileSink(cmdline);
    if (!sink) return fail(BASS_ERROR_FILEOPEN, HENCODE(0));
  } else {
    const auto argv = splitCommandLine(cmdline);
    if (argv.empty()) return fail(BASS_ERROR_ILLPARAM, HENCODE(0));
    auto pipe = std::make_unique<PipeSink>();
    if (pipe->start(argv) != 0) return fail(BASS_ERROR_CREATE, HENCODE(0));
    sink = std::move(pipe);
    header = (flags & BASS_ENCODE_NOHEAD) == 0;
  }
  StartError error;
  auto encoder = makeWavEncoder(std::move(sink), out, header, error);
  if (!encoder) return fail(error.code, HENCODE(0));
  return attach(r, handle, format, flags, std::move(encoder));
}

HENCODE BASS_Encode_MP3_StartFile(DWORD handle, const char* options, DWORD flags, const char* file) {
  ApiCall call;
  return startFile(handle, options, flags, file,
                   [](const StreamFormat& in, const std::string& o, DWORD, std::unique_ptr<ByteSink> s,
                      StartError& e) { return makeMp3Encoder(in, o, std::move(s), e); });
}

HENCODE BASS_Encode_FLAC_StartFile(DWORD handle, const char* options, DWORD flags, const char* file) {
  ApiCall call;
  return startFile(handle, options, flags, file,
                   [](const StreamFormat& in, const std::string& o, DWORD f, std::unique_ptr<ByteSink> s,
                      StartError& e) { return makeFlacEncoder(in, o, uint32_t(requestedBits(f)), std::move(s), e); });
}

HENCODE BASS_Encode_OGG_StartFile(DWORD handle, const char* options, DWORD flags, const char* file) {
  ApiCall call;
  return startFile(handle, options, flags, file,
                   [](const StreamFormat& in, const std::string& o, DWORD, std::unique_ptr<ByteSink> s,
                      StartError& e) { return makeOggEncoder(in, o, std::move(s), e); });
}

HENCODE BASS_Encode_OPUS_StartFile(DWORD handle, const char* options, DWORD flags, const char* file) {
  ApiCall call;
  return startFile(handle, options, flags, file,
                   [](const StreamFormat& in, const std::string& o, DWORD, std::unique_ptr<ByteSink> s,
                      StartError& e) { return makeOpusEncoder(in, o, std::move(s), e); });
}

BOOL BASS_Encode_Stop(DWORD handle) {
  ApiCall call;
  Registry& r = Registry::instance();
  std::lock_guard<std::mutex> lock(r.mutex);
  sweepFreed(r);
  std::vector<HENCODE> targets;
  if (r.taps.count(handle)) {
    targets.push_back(handle);
  } else {
    for (const auto& [h, tap] : r.taps)
      if (tap->channel == handle) targets.push_back(h);
  }
  if (handle == 0 || targets.empty()) return fail(BASS_ERROR_HANDLE, FALSE);
  bool ok = true;
  for (const HENCODE h : targets) {
    ok = finishTap(*r.taps[h]) && ok;
    r.taps.erase(h);
  }
  if (!ok) return fail(BASS_ERROR_ENDED, FALSE);
  setError(BASS_OK);
  return TRUE;
}

DWORD BASS_Encode_IsActive(DWORD handle) {
  ApiCall call;
  Registry& r = Registry::instance();
  std::lock_guard<std::mutex> lock(r.mutex);
  sweepFreed(r);
  const auto it = r.taps.find(handle);
  if (it == r.taps.end()) return fail(BASS_ERROR_HANDLE, DWORD(BASS_ACTIVE_STOPPED));
  // The sweep asked the core about other encoders' channels (a freed one
  // answered BASS_ERROR_HANDLE): this call's own answer replaces that.
  setError(BASS_OK);
  return it->second->failed.load() ? BASS_ACTIVE_STOPPED : BASS_ACTIVE_PLAYING;
}

DWORD BASS_Encode_GetChannel(HENCODE handle) {
  ApiCall call;
  Registry& r = Registry::instance();
  std::lock_guard<std::mutex> lock(r.mutex);
  const auto it = r.taps.find(handle);
  if (it == r.taps.end()) return fail(BASS_ERROR_HANDLE, DWORD(0));
  setError(BASS_OK);
  return it->second->channel;
}

DWORD BASS_Encode_QuoteArgument(const char* arg, char* out, DWORD outSize) {
  ApiCall call;
  const std::string quoted = quoteArgument(arg ? arg : "");
  if (out && outSize > quoted.size()) std::memcpy(out, quoted.c_str(), quoted.size() + 1);
  setError(BASS_OK);
  return DWORD(quoted.size());
}

}  // extern "C"
