// bass.h: version, errors, output and recording devices.
#include "ApiResult.h"
#include "bass.h"
#include "detail/Devices.h"
#include "detail/Graph.h"

using namespace platform::bass::detail;

namespace {

// Each entry point opens an ApiCall, takes GraphLock to change state or QueryLock to read it,
// finds its record in the shared Devices instance and reports through ok(), fail() or setError().
// Listing devices is done without a lock, and only the merge of a fresh list runs under GraphLock.
// BASS_Init or BASS_RecordInit must succeed before a device can be selected, freed or recorded
// from, and each also makes its device the current one. Outputs get a mixer and an opened driver
// at init, while an input's driver is opened only by BASS_RecordStart.
void fillInfo(const DeviceDescription& d, bool present, bool initialized, bool failed,
              BASS_DEVICEINFO* info) {
  // These point into the description's own strings, so the caller's pointers are good only while
  // that description keeps them unchanged.
  info->name = d.name.c_str();
  info->driver = d.driver.c_str();
  // The listing's own init bit is dropped; only our initialized state may set it. A device that
  // has vanished or failed loses its enabled bit but stays listed, so the numbers of other devices
  // don't shift.
  DWORD flags = d.flags & ~DWORD(kDeviceInit);
  if (!present || failed) flags &= ~DWORD(kDeviceEnabled);
  if (initialized) flags |= BASS_DEVICE_INIT;
  info->flags = flags;
}

int defaultDevice(bool input) {
  Devices& d = Devices::instance();
  // Output 0 is passed over here and serves only as the last resort. With outputs 0 to 3 and no
  // default flag the answer is 1; with output 0 alone it is 0. Inputs count from 0, and -1 means
  // there are none.
  const uint32_t first = input ? 0 : 1;
  for (uint32_t i = first; i < d.count(input); ++i) {
    const DeviceDescription& desc = input ? d.input(i)->description : d.output(i)->description;
    if (desc.flags & kDeviceDefault) return int(i);
  }
  if (d.count(input) > first) return int(first);
  return input ? -1 : 0;
}

}  // namespace

extern "C" {

DWORD BASS_GetVersion(void) {
  ApiCall call;
  setError(BASS_OK);
  return 0x02041000;
}

int BASS_ErrorGetCode(void) { return lastError(); }

BOOL BASS_GetDeviceInfo(DWORD device, BASS_DEVICEINFO* info) {
  ApiCall call;
  Devices& d = Devices::instance();
  if (!info) return fail(BASS_ERROR_ILLPARAM);
  // An enumeration starts at 0 or 1: list afresh then, and when asked past the
  // end. The listing runs before any engine lock; only the merge takes one.
  bool fresh;
  {
    QueryLock q;
    // With 5 outputs known, 0 and 1 list afresh, 2 to 4 reuse the last merge, and 5 lists again in
    // case a device was added. The lock is dropped before listing, so the device is looked up
    // again after the merge.
    fresh = device <= 1 || device >= d.count(false);
  }
  std::vector<DeviceDescription> list;
  if (fresh) list = d.list(false);
  GraphLock g;
  if (fresh) d.merge(false, std::move(list));
  OutputDevice* o = d.output(device);
  if (!o) return fail(BASS_ERROR_DEVICE);
  fillInfo(o->description, o->present, o->initialized, o->open && o->open->failed(), info);
  return ok();
}

BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* window, const void* clsid) {
  ApiCall call;
  (void)flags;
  (void)window;
  (void)clsid;
  Devices& d = Devices::instance();
  if (device < -1) return fail(BASS_ERROR_DEVICE);
  bool fresh;
  {
    QueryLock q;
    // The default is picked from a fresh list, so -1 always lists again. The cast keeps the
    // comparison signed; unsigned, a negative number would look like a huge index.
    fresh = device >= int(d.count(false)) || device == -1;
  }
  std::vector<DeviceDescription> list;
  if (fresh) list = d.list(false);
  GraphLock g;
  if (fresh) d.merge(false, std::move(list));
  if (device == -1) device = defaultDevice(false);
  OutputDevice* o = d.output(uint32_t(device));
  if (!o) return fail(BASS_ERROR_DEVICE);
  if (o->initialized) return fail(BASS_ERROR_ALREADY);
  if (freq == 0) freq = 44100;
  if (freq > 384000) return fail(BASS_ERROR_FREQ);
  // Output 0 opens no driver: it gets a stereo mixer at the requested rate and o->open stays as it
  // was.
  if (device == 0) {
    o->rate = freq;
    o->width = 2;
    o->mixer = std::make_unique<MixerStream>(freq, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
  } else {
    if (!o->present) return fail(BASS_ERROR_DEVICE);
    DeviceFamily* family = deviceFamily(DeviceFamilyKind::DirectSound);
    if (!family) return fail(BASS_ERROR_DEVICE);
    OpenRequest req;
    req.rate = freq;
    req.outputChannels = kDeviceChannels;
    int error = 0;
    auto open = family->open(o->description.driver, false, req, o->renderer, error);
    if (!open) return fail(error ? error : BASS_ERROR_DRIVER);
    const DeviceFormat f = open->format();
    if (f.outputChannels < 1 || f.outputChannels > kMaxChannels || f.rate < 1)
      return fail(BASS_ERROR_FORMAT);
    // The mixer follows the format the driver opened with, not the one asked for: a request for
    // 44100 that opens at 48000 gives a 48000 mixer.
    o->rate = f.rate;
    o->width = f.outputChannels;
    o->mixer = std::make_unique<MixerStream>(f.rate, f.outputChannels,
                                             BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
    o->open = std::move(open);
    // Start comes last, once the mixer and the open device are stored, because callbacks may begin
    // before start() returns.
    const int e = o->open->start();
    if (e) {
      // Undo in reverse, the device before the mixer it plays. The initialized flag is still
      // unset, so BASS_Init can be tried again.
      o->open.reset();
      o->mixer.reset();
      return fail(e);
    }
  }
  o->initialized = true;
  d.noteOutputInitialized(device);
  d.selectOutput(device);
  return ok();
}

BOOL BASS_SetDevice(DWORD device) {
  ApiCall call;
  GraphLock g;
  Devices& d = Devices::instance();
  OutputDevice* o = d.output(device);
  if (!o) return fail(BASS_ERROR_DEVICE);
  if (!o->initialized) return fail(BASS_ERROR_INIT);
  d.selectOutput(int(device));
  return ok();
}

DWORD BASS_GetDevice(void) {
  ApiCall call;
  QueryLock g;
  const int n = Devices::instance().currentOutput();
  if (!Devices::instance().initializedOutput(n)) return DWORD(-1);
  setError(BASS_OK);
  return DWORD(n);
}

BOOL BASS_Free(void) {
  ApiCall call;
  GraphLock g;
  Devices& d = Devices::instance();
  const int n = d.currentOutput();
  OutputDevice* o = d.initializedOutput(n);
  if (!o) return FALSE;
  // Asked before anything is torn down, so a refusal leaves the device running as it was.
  if (refuseDuringPull()) return FALSE;
  // Stop the device first, so no render runs while its channels go. Its
  // thread never waits for this one, and a device that stopped moving is
  // given up on within its stop bound.
  {
    WaitForAudioScope wait;
    o->open.reset();
  }
  // Handles are walked and looked up one by one, and one that no longer resolves to a channel is
  // skipped. Recording channels belong to an input, so freeing an output leaves them alone.
  for (uint32_t h : allChannelHandles()) {
    Channel* c = channelOf(h);
    if (c && c->device == n && c->type != ChannelType::Record) freeChannel(*c);
  }
  d.closeOutput(uint32_t(n));
  return ok();
}

BOOL BASS_RecordGetDeviceInfo(DWORD device, BASS_DEVICEINFO* info) {
  ApiCall call;
  Devices& d = Devices::instance();
  if (!info) return fail(BASS_ERROR_ILLPARAM);
  bool fresh;
  {
    QueryLock q;
    // Inputs are numbered from 0, so only 0 starts an enumeration, where outputs also count 1.
    fresh = device == 0 || device >= d.count(true);
  }
  std::vector<DeviceDescription> list;
  if (fresh) list = d.list(true);
  GraphLock g;
  if (fresh) d.merge(true, std::move(list));
  InputDevice* in = d.input(device);
  if (!in) return fail(BASS_ERROR_DEVICE);
  fillInfo(in->description, in->present, in->initialized, in->open && in->open->failed(), info);
  return ok();
}

BOOL BASS_RecordInit(int device) {
  ApiCall call;
  Devices& d = Devices::instance();
  if (device < -1) return fail(BASS_ERROR_DEVICE);
  bool fresh;
  {
    QueryLock q;
    fresh = device == -1 || device >= int(d.count(true));
  }
  std::vector<DeviceDescription> list;
  if (fresh) list = d.list(true);
  GraphLock g;
  if (fresh) d.merge(true, std::move(list));
  if (device == -1) device = defaultDevice(true);
  // defaultDevice(true) gives -1 when there are no inputs; the sign check keeps that from being
  // cast to a large index.
  InputDevice* in = device >= 0 ? d.input(uint32_t(device)) : nullptr;
  if (!in || !in->present) return fail(BASS_ERROR_DEVICE);
  if (in->initialized) return fail(BASS_ERROR_ALREADY);
  // No driver is opened here, so a device that can't capture is first noticed in BASS_RecordStart.
  in->initialized = true;
  d.noteInputInitialized(device);
  d.selectInput(device);
  return ok();
}

BOOL BASS_RecordSetDevice(DWORD device) {
  ApiCall call;
  GraphLock g;
  Devices& d = Devices::instance();
  InputDevice* in = d.input(device);
  if (!in) return fail(BASS_ERROR_DEVICE);
  if (!in->initialized) return fail(BASS_ERROR_INIT);
  d.selectInput(int(device));
  return ok();
}

DWORD BASS_RecordGetDevice(void) {
  ApiCall call;
  QueryLock g;
  Devices& d = Devices::instance();
  const int n = d.currentInput();
  InputDevice* in = n >= 0 ? d.input(uint32_t(n)) : nullptr;
  if (!in || !in->initialized) {
    setError(BASS_ERROR_INIT);
    return DWORD(-1);
  }
  setError(BASS_OK);
  return DWORD(n);
}

BOOL BASS_RecordFree(void) {
  ApiCall call;
  GraphLock g;
  Devices& d = Devices::instance();
  const int n = d.currentInput();
  InputDevice* in = n >= 0 ? d.input(uint32_t(n)) : nullptr;
  if (!in || !in->initialized) return fail(BASS_ERROR_INIT);
  if (refuseDuringPull()) return FALSE;
  if (in->channel) freeChannel(*in->channel);  // stops the capture first
  in->initialized = false;
  return ok();
}

// Has no success path: BASS_ERROR_INIT without an initialized current input, BASS_ERROR_ILLPARAM
// with one.
BOOL BASS_RecordSetInput(int input, DWORD flags, float volume) {
  ApiCall call;
  (void)input;
  (void)flags;
  (void)volume;
  GraphLock g;
  Devices& d = Devices::instance();
  const int n = d.currentInput();
  InputDevice* in = n >= 0 ? d.input(uint32_t(n)) : nullptr;
  if (!in || !in->initialized) return fail(BASS_ERROR_INIT);
  // Capture devices here have no selectable input lines.
  return fail(BASS_ERROR_ILLPARAM);
}

HRECORD BASS_RecordStart(DWORD freq, DWORD chans, DWORD flags, RECORDPROC* proc, void* user) {
  ApiCall call;
  (void)user;
  GraphLock g;
  Devices& d = Devices::instance();
  const int n = d.currentInput();
  InputDevice* in = n >= 0 ? d.input(uint32_t(n)) : nullptr;
  if (!in || !in->initialized) return fail(BASS_ERROR_INIT);
  if (proc) return fail(BASS_ERROR_NOTAVAIL);  // recording channels are read by pulling
  if (!validFormat(freq ? freq : 44100, chans)) return 0;
  // One recording per input: the channel pointer doubles as the busy mark and is set only after
  // the capture has started.
  if (in->channel) return fail(BASS_ERROR_BUSY);
  if (refuseDuringPull()) return 0;
  DeviceFamily* family = deviceFamily(DeviceFamilyKind::DirectSound);
  if (!family) return fail(BASS_ERROR_DEVICE);
  OpenRequest req;
  req.rate = freq;
  req.inputChannels = chans;
  int error = 0;
  std::unique_ptr<PushStream> ch;
  std::unique_ptr<CaptureFeeder> feeder;
  // The device's rate is known only after open, so open with a forwarding
  // callback that starts feeding once the channel of that rate is in place.
  struct Forward final : DeviceCallback {
    std::atomic<CaptureFeeder*> target{nullptr};
    void process(const float* i, float* o, uint32_t f) noexcept override {
      // Until a target is stored, captured blocks are dropped. The acquire load pairs with the
      // release store below, so a feeder seen here is fully built.
      if (CaptureFeeder* t = target.load(std::memory_order_acquire)) t->process(i, o, f);
    }
  };
  // Declared before `open`, so on every early return the device is destroyed first and its
  // callback after it.
  auto forward = std::make_unique<Forward>();
  auto open = family->open(in->description.driver, true, req, *forward, error);
  if (!open) return fail(error ? error : BASS_ERROR_DRIVER);
  const DeviceFormat f = open->format();
  // The channel count must match exactly, while the rate may differ from the request. Asking for 1
  // channel and getting 2 fails; asking for 44100 and getting 48000 goes on at 48000.
  if (f.inputChannels != chans || f.rate < 1 || f.rate > 384000) return fail(BASS_ERROR_FORMAT);
  ch = std::make_unique<PushStream>(ChannelType::Record, f.rate, chans, flags & BASS_SAMPLE_FLOAT, 2.0);
  ch->device = -1;
  // Registering moves the pointer away, so the raw one is kept for the feeder, the input record
  // and the failure path.
  PushStream* raw = ch.get();
  const uint32_t h = registerChannel(std::move(ch));
  if (!h) return 0;
  feeder = std::make_unique<CaptureFeeder>(*raw);
  forward->target.store(feeder.get(), std::memory_order_release);
  const int e = open->start();
  if (e) {
    // The device goes before the channel, so that no callback is still feeding the channel while
    // it is freed.
    open.reset();
    freeChannel(*raw);
    return fail(e);
  }
  in->channel = raw;
  in->feeder = std::move(feeder);
  // The forwarding callback must outlive the device: keep it with the feeder.
  struct Owned final : OpenDevice {
    std::unique_ptr<DeviceCallback> callback;
    std::unique_ptr<OpenDevice> inner;
    // The inner device is closed while the callback member still exists; the other methods just
    // pass through to it.
    ~Owned() override { inner.reset(); }
    DeviceFormat format() const override { return inner->format(); }
    int start() override { return inner->start(); }
    void stop() override { inner->stop(); }
    std::vector<std::string> channelNames(bool input) const override { return inner->channelNames(input); }
    bool failed() const override { return inner->failed(); }
  };
  auto owned = std::make_unique<Owned>();
  owned->callback = std::move(forward);
  owned->inner = std::move(open);
  in->open = std::move(owned);
  setError(BASS_OK);
  return h;
}

}  // extern "C"
