// bassasio on the ASIO device family (JACK servers on Linux).
#include "bassasio.h"

#include "api/DeviceLibrary.h"
#include "detail/ApiCall.h"
#include "linux/LinuxDevice.h"
#include "linux/SampleConvert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

using namespace platform::bass;
using namespace platform::bass::linux_audio;

namespace {

/// Frames of the preallocated block buffers; a longer period plays silence.
constexpr uint32_t kMaxFrames = 8192;

struct Channel {
  ASIOPROC* proc = nullptr;  ///< set: heads a block
  void* user = nullptr;
  int joinedTo = -1;  ///< head of the block this channel follows, or -1
  DWORD format = BASS_ASIO_FORMAT_FLOAT;
};

/// One block as the driver thread walks it: built on the calling thread, put
/// in place under the driver lock, read by the driver thread under that lock.
struct Block {
  DWORD head = 0;
  std::vector<uint32_t> channels;  ///< head first, then the joined ones in channel order
  SampleFormat format = SampleFormat::Float32;
  ASIOPROC* proc = nullptr;
  void* user = nullptr;
};

SampleFormat sampleFormat(DWORD f) {
  switch (f) {
  case BASS_ASIO_FORMAT_16BIT: return SampleFormat::Int16;
  case BASS_ASIO_FORMAT_24BIT: return SampleFormat::Int24;
  case BASS_ASIO_FORMAT_32BIT: return SampleFormat::Int32;
  default: return SampleFormat::Float32;
  }
}

class AsioDriver final : public detail::DeviceCallback {
public:
  /// Driver thread. Holds off (silence) while a caller holds the lock.
  void process(const float* in, float* out, uint32_t frames) noexcept override {
    const uint32_t inCh = format.inputChannels, outCh = format.outputChannels;
    if (out) std::memset(out, 0, std::size_t(frames) * outCh * sizeof(float));
    if (frames > kMaxFrames || !lock.try_lock()) return;
    if (running) {
      for (const Block& b : inBlocks) runInput(b, in, inCh, frames);
      for (const Block& b : outBlocks) runOutput(b, out, outCh, frames);
    }
    lock.unlock();
  }

  /// Library lock held (it guards the channel settings). Rebuilds the blocks
  /// beside the live ones and swaps them in under `lock`, so the driver
  /// thread never misses a block to an allocation; the old ones are freed
  /// after the swap.
  void rebuild() {
    auto build = [](const std::vector<Channel>& chans, std::vector<Block>& blocks) {
      blocks.clear();
      for (uint32_t h = 0; h < chans.size(); ++h) {
        if (!chans[h].proc || chans[h].joinedTo >= 0) continue;
        Block b;
        b.head = h;
        b.proc = chans[h].proc;
        b.user = chans[h].user;
        // The head's format holds for the whole block, so a block never
        // mixes formats (a channel joined later keeps its own setting
        // for when it heads a block itself).
        b.format = sampleFormat(chans[h].format);
        b.channels.push_back(h);
        for (uint32_t c = 0; c < chans.size(); ++c)
          if (c != h && chans[c].joinedTo == static_cast<int>(h)) b.channels.push_back(c);
        blocks.push_back(std::move(b));
      }
    };
    std::vector<Block> nextIn, nextOut;
    build(inputs, nextIn);
    build(outputs, nextOut);
    std::lock_guard<std::recursive_mutex> g(lock);
    inBlocks.swap(nextIn);
    outBlocks.swap(nextOut);
  }

  std::unique_ptr<detail::OpenDevice> device;
  detail::DeviceFormat format;
  std::vector<std::string> inNames, outNames;
  std::vector<Channel> inputs, outputs;
  std::vector<Block> inBlocks, outBlocks;
  std::recursive_mutex lock;  ///< BASS_ASIO_Lock and every settings change
  bool running = false;       ///< under `lock`
  DWORD initFlags = 0;
  std::string name;
  std::vector<float> gather;
  std::vector<unsigned char> raw;

private:
  void runInput(const Block& b, const float* in, uint32_t inCh, uint32_t frames) noexcept {
    const std::size_t n = b.channels.size();
    for (uint32_t i = 0; i < frames; ++i)
      for (std::size_t k = 0; k < n; ++k) gather[i * n + k] = in ? in[i * inCh + b.channels[k]] : 0.0f;
    fromFloat(gather.data(), raw.data(), frames * n, b.format);
    b.proc(TRUE, b.head, raw.data(), static_cast<DWORD>(frames * n * sampleBytes(b.format)), b.user);
  }

  void runOutput(const Block& b, float* out, uint32_t outCh, uint32_t frames) noexcept {
    const std::size_t n = b.channels.size(), bytesPer = sampleBytes(b.format);
    const DWORD want = static_cast<DWORD>(frames * n * bytesPer);
    DWORD got = b.proc(FALSE, b.head, raw.data(), want, b.user);
    if (got > want) got = want;
    const std::size_t samples = got / bytesPer;
    toFloat(raw.data(), gather.data(), samples, b.format);
    // Missing samples play as silence.
    std::fill(gather.begin() + static_cast<long>(samples), gather.begin() + static_cast<long>(frames * n), 0.0f);
    if (!out) return;
    for (uint32_t i = 0; i < frames; ++i)
      for (std::size_t k = 0; k < n; ++k) out[i * outCh + b.channels[k]] = gather[i * n + k];
  }
};

// bassasio's own error slot (BASS_ASIO_ErrorGetCode), per thread.
thread_local detail::ErrorSlot tError;
thread_local std::map<const AsioDriver*, int> tLockDepth;

struct AsioErrors {
  static void set(int code) { tError.set(code); }
};

/// The entry of every bassasio call (detail/ApiCall.h), over its own slot.
class AsioCall : public detail::ErrorScope {
public:
  AsioCall() : detail::ErrorScope(tError) {}
};
using Library = detail::DeviceLibrary<AsioDriver, AsioErrors>;

Library& lib() {
  static Library l;
  return l;
}

BOOL fail(int code) { return Library::fail(code); }
BOOL ok() { return Library::ok(); }

detail::DeviceFamily* family() { return detail::deviceFamily(detail::DeviceFamilyKind::Asio); }

void refresh(Library& l) {
  if (detail::DeviceFamily* f = family()) l.table.update(f->listDevices(false), false);
}

/// Library lock held. The thread's initialised driver, or nullptr with the error set.
AsioDriver* current(Library& l) { return l.current(); }

/// Library lock held. The channel settings of (input, channel), nullptr with the error set.
Channel* channelOf(AsioDriver* d, BOOL input, DWORD channel) {
  auto& v = input ? d->inputs : d->outputs;
  if (channel >= v.size()) {
    tError.set(BASS_ERROR_ILLPARAM);
    return nullptr;
  }
  return &v[channel];
}

void copyName(char* dst, const std::string& src) {
  std::memset(dst, 0, 32);
  std::memcpy(dst, src.data(), std::min<std::size_t>(src.size(), 31));
}

}  // namespace

extern "C" {

DWORD BASS_ASIO_ErrorGetCode(void) { return static_cast<DWORD>(tError.code); }

BOOL BASS_ASIO_SetUnicode(BOOL) {
  AsioCall call;
  return ok();
}

BOOL BASS_ASIO_GetDeviceInfo(DWORD device, BASS_ASIO_DEVICEINFO* info) {
  AsioCall call;
  if (!info) return fail(BASS_ERROR_ILLPARAM);
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.lock);
  refresh(l);
  DeviceTable::Entry* e = l.table.at(device);
  if (!e || !e->present) return fail(BASS_ERROR_DEVICE);
  info->name = e->desc.name.c_str();
  info->driver = e->desc.driver.c_str();
  return ok();
}

BOOL BASS_ASIO_Init(int device, DWORD flags) {
  AsioCall call;
  Library& l = lib();
  if (device < 0) device = 0;
  const auto index = static_cast<DWORD>(device);
  std::string driver, name;
  detail::DeviceFamily* f = nullptr;
  {
    std::lock_guard<std::mutex> g(l.lock);
    refresh(l);
    DeviceTable::Entry* e = l.table.at(index);
    if (!e || !e->present) return fail(BASS_ERROR_DEVICE);
    if (l.open.count(index) || l.opening.count(index)) return fail(BASS_ERROR_ALREADY);
    f = family();
    if (!f) return fail(BASS_ERROR_DRIVER);
    driver = e->desc.driver;
    name = e->desc.name;
    l.opening.insert(index);
  }
  // Outside the library lock: opening talks to the server, which may be
  // frozen (the family bounds the open); other threads' calls go on meanwhile.
  auto d = std::make_unique<AsioDriver>();
  detail::OpenRequest req;
  req.inputChannels = detail::kDeviceChannels;
  req.outputChannels = detail::kDeviceChannels;
  int error = 0;
  d->device = f->open(driver, false, req, *d, error);
  if (d->device) {
    d->format = d->device->format();
    d->inNames = d->device->channelNames(true);
    d->outNames = d->device->channelNames(false);
    d->inputs.resize(d->format.inputChannels);
    d->outputs.resize(d->format.outputChannels);
    d->initFlags = flags;
    d->name = name;
    const std::size_t maxCh = std::max<uint32_t>({d->format.inputChannels, d->format.outputChannels, 1u});
    d->gather.assign(kMaxFrames * maxCh, 0.0f);
    d->raw.assign(kMaxFrames * maxCh * 4, 0);
  }
  std::lock_guard<std::mutex> g(l.lock);
  l.opening.erase(index);
  if (!d->device) return fail(error ? error : BASS_ERROR_DRIVER);
  l.adopt(index, std::move(d));
  return ok();
}

BOOL BASS_ASIO_Free(void) {
  AsioCall call;
  std::unique_ptr<AsioDriver> d = lib().take();
  if (!d) return FALSE;
  // Outside the library lock: closing waits for the driver thread.
  d->device.reset();
  tLockDepth.erase(d.get());
  return ok();
}

BOOL BASS_ASIO_SetDevice(DWORD device) {
  AsioCall call;
  return lib().setDevice(device);
}

DWORD BASS_ASIO_GetDevice(void) {
  AsioCall call;
  return Library::getDevice();
}

BOOL BASS_ASIO_GetInfo(BASS_ASIO_INFO* info) {
  AsioCall call;
  if (!info) return fail(BASS_ERROR_ILLPARAM);
  Library::Locked d(lib());
  if (!d) return FALSE;
  std::memset(info, 0, sizeof *info);
  copyName(info->name, d->name);
  info->version = 2;
  info->inputs = d->format.inputChannels;
  info->outputs = d->format.outputChannels;
  info->bufpref = info->bufmin = info->bufmax = d->format.periodFrames;
  info->bufgran = 0;
  info->initflags = d->initFlags;
  return ok();
}

BOOL BASS_ASIO_ChannelGetInfo(BOOL input, DWORD channel, BASS_ASIO_CHANNELINFO* info) {
  AsioCall call;
  if (!info) return fail(BASS_ERROR_ILLPARAM);
  Library::Locked d(lib());
  if (!d) return FALSE;
  Channel* c = channelOf(d, input, channel);
  if (!c) return FALSE;
  const auto& names = input ? d->inNames : d->outNames;
  info->group = 0;
  info->format = c->format;
  copyName(info->name, channel < names.size() ? names[channel] : std::string());
  return ok();
}

double BASS_ASIO_GetRate(void) {
  AsioCall call;
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.lock);
  AsioDriver* d = current(l);
  if (!d) return -1.0;
  tError.set(0);
  return d->format.rate;
}

BOOL BASS_ASIO_SetRate(double rate) {
  AsioCall call;
  Library::Locked d(lib());
  if (!d) return FALSE;
  return std::fabs(rate - d->format.rate) < 0.5 ? ok() : fail(BASS_ERROR_FORMAT);
}

BOOL BASS_ASIO_ControlPanel(void) {
  AsioCall call;
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.lock);
  if (!current(l)) return FALSE;
  return fail(BASS_ERROR_NOTAVAIL);
}

BOOL BASS_ASIO_SetDSD(BOOL dsd) {
  AsioCall call;
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.lock);
  if (!current(l)) return FALSE;
  return dsd ? fail(BASS_ERROR_NOTAVAIL) : ok();
}

BOOL BASS_ASIO_Lock(BOOL lockIt) {
  AsioCall call;
  AsioDriver* d;
  {
    Library& l = lib();
    std::lock_guard<std::mutex> g(l.lock);
    d = current(l);
    if (!d) return FALSE;
  }
  int& depth = tLockDepth[d];
  if (lockIt) {
    d->lock.lock();
    ++depth;
  } else {
    // An unlock without a lock of this thread is refused, never undefined.
    if (depth == 0) return fail(BASS_ERROR_ILLPARAM);
    --depth;
    d->lock.unlock();
  }
  return ok();
}

BOOL BASS_ASIO_ChannelEnable(BOOL input, DWORD channel, ASIOPROC* proc, void* user) {
  AsioCall call;
  Library::Locked d(lib());
  if (!d) return FALSE;
  Channel* c = channelOf(d, input, channel);
  if (!c) return FALSE;
  c->proc = proc;
  c->user = user;
  c->joinedTo = -1;
  if (!proc) {
    // The channels that followed it leave the block with it.
    for (auto& other : input ? d->inputs : d->outputs)
      if (other.joinedTo == static_cast<int>(channel)) other.joinedTo = -1;
  }
  d->rebuild();
  return ok();
}

BOOL BASS_ASIO_ChannelJoin(BOOL input, DWORD channel, int channel2) {
  AsioCall call;
  Library::Locked d(lib());
  if (!d) return FALSE;
  Channel* c = channelOf(d, input, channel);
  if (!c) return FALSE;
  const auto& v = input ? d->inputs : d->outputs;
  if (channel2 >= 0 && (static_cast<DWORD>(channel2) >= v.size() || static_cast<DWORD>(channel2) == channel))
    return fail(BASS_ERROR_ILLPARAM);
  c->joinedTo = channel2 < 0 ? -1 : channel2;
  d->rebuild();
  return ok();
}

BOOL BASS_ASIO_ChannelSetFormat(BOOL input, DWORD channel, DWORD format) {
  AsioCall call;
  if (format < BASS_ASIO_FORMAT_16BIT || format > BASS_ASIO_FORMAT_FLOAT) return fail(BASS_ERROR_FORMAT);
  Library::Locked d(lib());
  if (!d) return FALSE;
  Channel* c = channelOf(d, input, channel);
  if (!c) return FALSE;
  c->format = format;
  d->rebuild();
  return ok();
}

DWORD BASS_ASIO_ChannelGetFormat(BOOL input, DWORD channel) {
  AsioCall call;
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.lock);
  AsioDriver* d = current(l);
  if (!d) return static_cast<DWORD>(-1);
  Channel* c = channelOf(d, input, channel);
  if (!c) return static_cast<DWORD>(-1);
  tError.set(0);
  return c->format;
}

BOOL BASS_ASIO_ChannelSetRate(BOOL input, DWORD channel, double rate) {
  AsioCall call;
  Library::Locked d(lib());
  if (!d) return FALSE;
  if (!channelOf(d, input, channel)) return FALSE;
  // No resampling: a channel runs at the server's rate.
  return rate == 0.0 || std::fabs(rate - d->format.rate) < 0.5 ? ok() : fail(BASS_ERROR_FORMAT);
}

double BASS_ASIO_ChannelGetRate(BOOL input, DWORD channel) {
  AsioCall call;
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.lock);
  AsioDriver* d = current(l);
  if (!d || !channelOf(d, input, channel)) return -1.0;
  tError.set(0);
  return d->format.rate;
}

BOOL BASS_ASIO_Start(DWORD buflen, DWORD threads) {
  AsioCall call;
  (void)buflen;
  (void)threads;
  Library::Locked d(lib());
  if (!d) return FALSE;
  const bool lost = deviceFailed(d->device.get());
  {
    std::lock_guard<std::recursive_mutex> dl(d->lock);
    // A driver whose server went away is not started, whatever was asked
    // before: starting it again reports the server's failure.
    if (d->running && !lost) return fail(BASS_ERROR_ALREADY);
    if (d->inBlocks.empty() && d->outBlocks.empty()) return fail(BASS_ERROR_NOCHAN);
    d->running = true;
  }
  if (lost) d->device->stop();
  if (const int rc = d->device->start()) {
    std::lock_guard<std::recursive_mutex> dl(d->lock);
    d->running = false;
    return fail(rc);
  }
  return ok();
}

BOOL BASS_ASIO_Stop(void) {
  AsioCall call;
  Library::Locked d(lib());
  if (!d) return FALSE;
  {
    std::lock_guard<std::recursive_mutex> dl(d->lock);
    if (!d->running) return fail(BASS_ERROR_START);
    d->running = false;
  }
  d->device->stop();
  return ok();
}

BOOL BASS_ASIO_IsStarted(void) {
  AsioCall call;
  Library::Locked d(lib());
  if (!d) return FALSE;
  tError.set(0);
  std::lock_guard<std::recursive_mutex> dl(d->lock);
  return d->running && !deviceFailed(d->device.get());
}

}  // extern "C"
