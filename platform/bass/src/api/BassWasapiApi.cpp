// basswasapi on the WASAPI device family (PulseAudio on Linux).
#include "basswasapi.h"

#include "api/DeviceLibrary.h"
#include "detail/ApiCall.h"
#include "linux/LevelMeter.h"
#include "linux/LinuxDevice.h"
#include "linux/PulseConnection.h"
#include "detail/Engine.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

using namespace platform::bass;
using namespace platform::bass::linux_audio;

namespace {

/// Longest time one call waits for the server (a frozen server never answers).
constexpr int kCallBoundMs = 2000;

/// One initialised device: the engine side of its OpenDevice.
class WasapiDevice final : public detail::DeviceCallback {
public:
  WasapiDevice(bool input, WASAPIPROC* proc, void* user, DWORD flags)
      : mInput(input), mProc(proc), mUser(user), mFlags(flags) {}

  // An input block goes whole to the procedure, whose return value is ignored, and is then
  // metered. An output block is filled by produce() and its tail zeroed here. With 480 stereo
  // frames and a procedure that returns 2400 bytes, produce() gives 300 frames and samples 600 to
  // 959 become silence.
  void process(const float* in, float* out, uint32_t frames) noexcept override {
    const uint32_t ch = mInput ? format.inputChannels : format.outputChannels;
    const DWORD bytes = frames * ch * static_cast<DWORD>(sizeof(float));
    if (mInput) {
      mProc(const_cast<float*>(in), bytes, mUser);
      meter.record(in, frames, ch);
      return;
    }
    const uint32_t n = produce(out, frames);
    // What the procedure did not produce plays as silence.
    std::memset(out + std::size_t(n) * ch, 0, std::size_t(frames - n) * ch * sizeof(float));
    // produce() has metered just the frames it got, so the padding is recorded too and the meter's
    // timeline covers the whole block.
    if (n < frames) meter.record(out + std::size_t(n) * ch, frames - n, ch);
  }

  uint32_t produce(float* out, uint32_t frames) noexcept override {
    const uint32_t ch = format.outputChannels;
    const DWORD bytes = frames * ch * static_cast<DWORD>(sizeof(float));
    DWORD n = mInput ? 0 : mProc(out, bytes, mUser);
    // The returned byte count is capped at the block size and rounded down to whole frames: in
    // stereo (8 bytes a frame) 2405 bytes count as 300 frames, and the 5 odd bytes are dropped.
    const uint32_t got = std::min(n, bytes) / (ch * static_cast<DWORD>(sizeof(float)));
    if (got) meter.record(out, got, ch);
    return got;
  }

  // Members are destroyed in reverse order, so left to the destructor this would go after the
  // format and meter that the callbacks use. Free resets it by hand while the record is still
  // whole.
  std::unique_ptr<detail::OpenDevice> device;
  detail::DeviceFormat format;
  LevelMeter meter;
  // Changed by Start and Stop under the library lock. A device that fails later leaves it true, so
  // readers also ask deviceFailed().
  bool started = false;
  bool input() const { return mInput; }
  DWORD flags() const { return mFlags; }

private:
  bool mInput;
  WASAPIPROC* mProc;
  void* mUser;
  DWORD mFlags;
};

struct WasapiErrors {
  static void set(int code) { detail::setError(code); }
};

struct Library : detail::DeviceLibrary<WasapiDevice, WasapiErrors> {
  bool serverSeen = false;  ///< guarded by lock
};

Library& lib() {
  static Library l;
  return l;
}

BOOL fail(int code) { return Library::fail(code); }
BOOL ok() { return Library::ok(); }

detail::DeviceFamily* family() { return detail::deviceFamily(detail::DeviceFamilyKind::Wasapi); }

/// Library lock held. Lists both directions; false when no server answered.
bool refresh(Library& l) {
  detail::DeviceFamily* f = family();
  if (!f) return false;
  auto outputs = f->listDevices(false);
  auto inputs = f->listDevices(true);
  l.table.update(outputs, false);
  l.table.update(inputs, true);
  // Two empty lists count as no answer, even if the server is running but has no devices to list.
  const bool any = !outputs.empty() || !inputs.empty();
  l.serverSeen = l.serverSeen || any;
  return any;
}

bool noSoundInitialised() {
  BASS_DEVICEINFO info{};
  // The nested API call may write this thread's error code; Init sets its own code on each path
  // after it.
  return BASS_GetDeviceInfo(0, &info) && (info.flags & BASS_DEVICE_INIT);
}

}  // namespace

extern "C" {

BOOL BASS_WASAPI_GetDeviceInfo(DWORD device, BASS_WASAPI_DEVICEINFO* info) {
  detail::ApiCall call;
  PulseConnection::CallBudget budget(kCallBoundMs);  // a frozen server answers nothing
  if (!info) return fail(BASS_ERROR_ILLPARAM);
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.lock);
  const bool reachable = refresh(l);
  DeviceTable::Entry* e = l.table.at(device);
  // A number outside a known table is a device error; the WASAPI error is kept for an empty table
  // with no answer from the server.
  if (!e) return fail(reachable || l.table.size() ? BASS_ERROR_DEVICE : BASS_ERROR_WASAPI);
  // Both pointers lead into strings held by the table entry: the caller has nothing to free, and
  // they last no longer than those strings.
  info->name = e->desc.name.c_str();
  info->id = e->desc.driver.c_str();
  info->type = 0;
  // The initialised bit is worked out at each query from the open map, under the same lock, and is
  // not stored in the table.
  info->flags = e->desc.flags | (l.open.count(device) ? BASS_DEVICE_INIT : 0u);
  info->minperiod = 0.003f;
  info->defperiod = 0.010f;
  info->mixfreq = e->desc.defaultRate;
  info->mixchans = e->input ? e->desc.inputChannels : e->desc.outputChannels;
  return ok();
}

BOOL BASS_WASAPI_Init(int device, DWORD freq, DWORD chans, DWORD flags, float buffer, float period, WASAPIPROC* proc,
                      void* user) {
  detail::ApiCall call;
  PulseConnection::CallBudget budget(kCallBoundMs);  // a frozen server answers nothing
  // The engine's decoding channels live on the no-sound device; a device
  // procedure that pulls them needs it.
  if (!noSoundInitialised()) return fail(BASS_ERROR_INIT);
  Library& l = lib();
  std::lock_guard<std::mutex> g(l.lock);
  const bool reachable = refresh(l);
  if (device < 0) {
    // Of the negative numbers, -2 asks for the default input; -1 and the rest take the default
    // output.
    const long d = l.table.defaultDevice(device == -2);
    if (d < 0) return fail(reachable ? BASS_ERROR_DEVICE : BASS_ERROR_WASAPI);
    device = static_cast<int>(d);
  }
  DeviceTable::Entry* e = l.table.at(static_cast<DWORD>(device));
  if (!e) return fail(reachable || l.table.size() ? BASS_ERROR_DEVICE : BASS_ERROR_WASAPI);
  // The library lock is held from this test until adopt(), so two threads cannot both open the
  // same number.
  if (l.open.count(static_cast<DWORD>(device))) return fail(BASS_ERROR_ALREADY);
  if (!proc) return fail(BASS_ERROR_ILLPARAM);
  // With automatic format the given rate and channel count go into the request unchecked;
  // otherwise the rate must be non-zero and the channels 1 to 32.
  if (!(flags & BASS_WASAPI_AUTOFORMAT) && (freq == 0 || chans == 0 || chans > 32)) return fail(BASS_ERROR_FORMAT);
  detail::DeviceFamily* f = family();
  if (!f) return fail(BASS_ERROR_WASAPI);

  // The kept flags, which GetInfo reports, lose the exclusive bit; the request below still takes
  // it from the caller's flags.
  auto dev = std::make_unique<WasapiDevice>(e->input, proc, user, flags & ~DWORD(BASS_WASAPI_EXCLUSIVE));
  detail::OpenRequest req;
  req.rate = freq;
  (e->input ? req.inputChannels : req.outputChannels) = chans;
  req.autoFormat = (flags & BASS_WASAPI_AUTOFORMAT) != 0;
  req.bufferSeconds = buffer > 0 ? buffer : 0.0;
  req.periodSeconds = period > 0 ? period : 0.0;
  req.eventDriven = (flags & BASS_WASAPI_EVENT) != 0;
  req.exclusive = (flags & BASS_WASAPI_EXCLUSIVE) != 0;
  int error = 0;
  // The device is given a reference to the record as its callback. Moving the unique_ptr into the
  // library later leaves the record at the same address, so that reference stays good.
  dev->device = f->open(e->desc.driver, e->input, req, *dev, error);
  if (!dev->device) return fail(error ? error : BASS_ERROR_UNKNOWN);
  // Start reaches a device through the library, so the format the callbacks size their blocks by
  // is filled in before adopt().
  dev->format = dev->device->format();
  l.adopt(static_cast<DWORD>(device), std::move(dev));
  return ok();
}

BOOL BASS_WASAPI_Free(void) {
  detail::ApiCall call;
  PulseConnection::CallBudget budget(kCallBoundMs);  // a frozen server answers nothing
  std::unique_ptr<WasapiDevice> dev = lib().take();
  // take() has already set BASS_ERROR_INIT.
  if (!dev) return FALSE;
  // Closed outside the library lock: closing waits for the device thread,
  // whose procedure may call into this library.
  dev->device.reset();
  return ok();
}

BOOL BASS_WASAPI_SetDevice(DWORD device) {
  detail::ApiCall call;
  // The number is checked against the table as last refreshed; nothing is listed here, and the
  // device must already be initialised.
  return lib().setDevice(device);
}

DWORD BASS_WASAPI_GetDevice(void) {
  detail::ApiCall call;
  return Library::getDevice();
}

BOOL BASS_WASAPI_GetInfo(BASS_WASAPI_INFO* info) {
  detail::ApiCall call;
  if (!info) return fail(BASS_ERROR_ILLPARAM);
  Library::Locked d(lib());
  if (!d) return FALSE;
  const uint32_t ch = d->input() ? d->format.inputChannels : d->format.outputChannels;
  info->initflags = d->flags();
  info->freq = d->format.rate;
  info->chans = ch;
  info->format = 5;
  // Frames become bytes of float samples: 960 frames in stereo give 960 * 2 * 4 = 7680.
  info->buflen = d->format.latencyFrames * ch * 4;
  info->period = d->format.periodFrames * ch * 4;
  return ok();
}

BOOL BASS_WASAPI_Start(void) {
  detail::ApiCall call;
  PulseConnection::CallBudget budget(kCallBoundMs);  // a frozen server answers nothing
  Library::Locked d(lib());
  if (!d) return FALSE;
  if (deviceFailed(d->device.get())) return fail(BASS_ERROR_DRIVER);
  if (const int rc = d->device->start()) return fail(rc);
  // Reached only after a successful start, so a failed one leaves the flag as it was.
  d->started = true;
  return ok();
}

BOOL BASS_WASAPI_Stop(BOOL reset) {
  detail::ApiCall call;
  PulseConnection::CallBudget budget(kCallBoundMs);  // a frozen server answers nothing
  (void)reset;
  Library::Locked d(lib());
  if (!d) return FALSE;
  d->device->stop();
  d->started = false;
  return ok();
}

BOOL BASS_WASAPI_IsStarted(void) {
  detail::ApiCall call;
  Library::Locked d(lib());
  if (!d) return FALSE;
  // Not running is an answer, not a failure: FALSE with code 0 means stopped or failed, FALSE with
  // BASS_ERROR_INIT means the thread has no device.
  detail::setError(0);
  return d->started && !deviceFailed(d->device.get());
}

BOOL BASS_WASAPI_GetLevelEx(float* levels, float length, DWORD flags) {
  detail::ApiCall call;
  // Written as a negated comparison so that NaN is refused too; the accepted range is above 0 and
  // up to 1 second.
  if (!levels || !(length > 0.0f) || length > 1.0f) return fail(BASS_ERROR_ILLPARAM);
  Library::Locked d(lib());
  if (!d) return FALSE;
  if (!d->started) return fail(BASS_ERROR_START);
  if (deviceFailed(d->device.get())) {
    // The server went away: no level, not the last one measured.
    const uint32_t n = (flags & BASS_LEVEL_MONO) ? 1u
                       : (flags & BASS_LEVEL_STEREO)
                           ? 2u
                           : std::min<uint32_t>(d->input() ? d->format.inputChannels : d->format.outputChannels,
                                                LevelMeter::kMaxChannels);
    std::fill(levels, levels + n, 0.0f);
    return fail(BASS_ERROR_START);
  }
  // Capped to the size of the array below; channels beyond it are not reported.
  const uint32_t ch =
      std::min<uint32_t>(d->input() ? d->format.inputChannels : d->format.outputChannels, LevelMeter::kMaxChannels);
  float per[LevelMeter::kMaxChannels] = {};
  // Seconds to frames, rounded down: 0.5 s at 48000 Hz reads 24000 frames.
  const auto frames = static_cast<uint32_t>(length * static_cast<float>(d->format.rate));
  if (!d->meter.read(per, ch, frames, (flags & BASS_LEVEL_RMS) != 0)) {
    std::memset(per, 0, sizeof per);  // nothing moved yet: silence
  }
  // Mono is tested first and wins if both layout bits are set. It takes the loudest channel, not
  // the average: 0.2 and 0.6 give 0.6.
  if (flags & BASS_LEVEL_MONO) {
    float m = 0.0f;
    for (uint32_t c = 0; c < ch; ++c) m = std::max(m, per[c]);
    levels[0] = m;
  } else if (flags & BASS_LEVEL_STEREO) {
    float left = 0.0f, right = 0.0f;
    // Even channels count as left and odd ones as right, the loudest of each side winning: 0.1,
    // 0.5, 0.3, 0.2 give left 0.3 and right 0.5.
    for (uint32_t c = 0; c < ch; ++c) (c % 2 ? right : left) = std::max(c % 2 ? right : left, per[c]);
    levels[0] = left;
    // A one-channel device has no odd channel, so its level is repeated on the right.
    levels[1] = ch > 1 ? right : left;
  } else {
    // Without a layout flag the caller's array needs room for one float per channel, up to the
    // meter's limit.
    std::memcpy(levels, per, ch * sizeof(float));
  }
  return ok();
}

}  // extern "C"
