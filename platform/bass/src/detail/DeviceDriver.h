// Internal device-driver interface: how a sound-device family (ALSA for the
// BASS core's "DirectSound" devices, PulseAudio for basswasapi, JACK for
// bassasio) plugs into the BASS engine. Only platform/bass/ includes this file.
//
// Model. A family lists devices and opens one of them as a duplex-capable
// OpenDevice that runs its own thread and calls DeviceCallback::process()
// once per period with interleaved 32-bit float frames. The engine supplies
// the callback: for an output it renders the device's playing channels into
// `output`; for a capture it pushes `input` into the recording channel's ring.
// Families never see handles, channels or the engine lock.
//
// Device numbering (engine side, for the families' information):
//  - BASS_GetDeviceInfo(0) is the no-sound device (driver "", not a family
//    device); BASS_GetDeviceInfo(n >= 1) is the n-th output of the DirectSound
//    family. BASS_RecordGetDeviceInfo(n >= 0) is its n-th input.
//  - The engine numbers devices in the order it first saw them (by `driver`)
//    and keeps a number for the life of the process; a device that vanished
//    keeps its number without kDeviceEnabled.
//  - BASS_Init(n) opens output n at once: open(driver, false, {rate,
//    outputChannels = kDeviceChannels}), then start(); format() must give 1..32
//    output channels (else BASS_ERROR_FORMAT); the callback renders every
//    channel played on n, resampled to format().rate. BASS_Init(0) opens nothing
//    until a channel is played on it, then uses the no-sound family below.
//  - BASS_RecordInit(n) only marks n initialised; BASS_RecordStart(rate, chans)
//    opens input n with {rate, inputChannels = chans} and starts it; format()
//    must keep `chans` (else BASS_ERROR_FORMAT), its rate becomes the recording
//    channel's rate; the callback pushes into that channel (2 s queue, oldest
//    dropped). BASS_RecordFree stops and
//    destroys it.
//  - BASS_SetDevice(n) / BASS_RecordSetDevice(n) only select the calling
//    thread's current device among initialised ones (error 8 otherwise, 23 for
//    a number never listed). The Wasapi and Asio libraries number their
//    families' devices from 0 the same way.
//
// Stability: this interface only grows (new virtuals with default bodies,
// new fields with defaults at the end of structs). Nothing is renamed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::bass::detail {

/// Which public library a family serves. The numbering of devices is per kind.
enum class DeviceFamilyKind {
  DirectSound,  ///< BASS_Init / BASS_RecordInit devices (Linux: ALSA PCMs)
  Wasapi,       ///< BASS_WASAPI_* devices (Linux: PulseAudio sinks and sources)
  Asio,         ///< BASS_ASIO_* drivers (Linux: one JACK server per driver)
};

/// Device flag bits as the public device-info records report them
/// (BASS_DEVICE_* and BASS_DEVICE_TYPE values of the public headers).
enum DeviceFlag : uint32_t {
  kDeviceEnabled = 0x1,   ///< present and usable
  kDeviceDefault = 0x2,   ///< the system default of its direction
  kDeviceInit = 0x4,      ///< opened by this process (set by the engine, never by a family)
  kDeviceLoopback = 0x8,  ///< a capture of an output (PulseAudio monitor source)
  kDeviceInput = 0x10,    ///< a capture device
};

/// One listed device.
struct DeviceDescription {
  /// Text shown to the user (UTF-8). Not empty.
  std::string name;
  /// Stable identifier across runs and across listings (ALSA PCM name, PulseAudio
  /// sink/source name, JACK server name), UTF-8. Becomes an INI section and key
  /// suffix, so it never contains '=', '[' or ']' and never starts with ';'
  /// (escape or rename raw names; see sanitizeDriverString()). Not empty.
  std::string driver;
  /// DeviceFlag bits; never kDeviceInit.
  uint32_t flags = kDeviceEnabled;
  /// Channels the device offers in its direction (for an Asio/JACK device: the
  /// capture ports in inputChannels and the playback ports in outputChannels).
  /// 0 when unknown until opened.
  uint32_t inputChannels = 0;
  uint32_t outputChannels = 0;
  /// The device's own rate in Hz, 0 when unknown until opened.
  uint32_t defaultRate = 0;
};

/// What the engine asks of an open.
struct OpenRequest {
  /// Frames per second. 0 = the device's own rate.
  uint32_t rate = 0;
  /// Interleaved channels delivered to process(); 0 = none in that direction,
  /// kDeviceChannels = as many as the device has. A family honours a non-zero
  /// count exactly (converting or opening a plug layer as needed) unless
  /// autoFormat is set.
  uint32_t inputChannels = 0;
  uint32_t outputChannels = 0;
  /// When set the family may choose rate and channel counts itself (the device's
  /// own format, basswasapi's auto-format); OpenDevice::format() reports them.
  bool autoFormat = false;
  /// Wanted period (frames per process() call) and total buffering, in seconds;
  /// 0 = the family's default (about 10 ms period, 3 periods of buffer).
  double periodSeconds = 0.0;
  double bufferSeconds = 0.0;
  /// Drive process() from the server's own wake-ups when it has them
  /// (PulseAudio request callbacks); otherwise a family timer thread.
  bool eventDriven = false;
  /// basswasapi exclusive mode; a family without it may open shared.
  bool exclusive = false;
};
inline constexpr uint32_t kDeviceChannels = 0xFFFFFFFFu;

/// The format an OpenDevice delivers. Fixed for the life of the OpenDevice.
struct DeviceFormat {
  uint32_t rate = 0;            ///< frames per second, > 0
  uint32_t inputChannels = 0;   ///< channels of process()'s input block
  uint32_t outputChannels = 0;  ///< channels of process()'s output block
  uint32_t periodFrames = 0;    ///< usual frames per process() call (calls may be shorter)
  uint32_t latencyFrames = 0;   ///< frames between process() and the speaker/ADC, best known
};

/// Implemented by the engine. The family calls it on the device's own thread.
class DeviceCallback {
public:
  virtual ~DeviceCallback() = default;
  /// Device thread, one call at a time per OpenDevice. `input` holds `frames`
  /// interleaved frames of format().inputChannels (nullptr when 0 channels);
  /// `output` has room for `frames` frames of format().outputChannels
  /// (nullptr when 0) and is completely written on return.
  /// Never blocks, never allocates, never takes the graph lock: the engine
  /// tries its audio lock for a bounded time (edits hold it only briefly) and
  /// skips the block when it cannot get it, so a family may call process()
  /// while another thread holds the graph lock and waits in
  /// OpenDevice::stop() for this thread (no deadlock).
  virtual void process(const float* input, float* output, uint32_t frames) noexcept = 0;
  /// An output block as process() fills it, but only as far as the engine has
  /// audio: returns how many leading frames of `output` it wrote (the rest is
  /// unwritten). A family whose server keeps a buffer of its own writes only
  /// those, so a source that is late plays on from the server's buffer and
  /// resumes there, instead of being replaced by silence. Same threading rules.
  virtual uint32_t produce(float* output, uint32_t frames) noexcept {
    process(nullptr, output, frames);
    return frames;
  }
};

/// An opened device. Created stopped; process() runs only between start() and stop().
class OpenDevice {
public:
  /// Stops (as stop()) and releases the device.
  virtual ~OpenDevice() = default;
  virtual DeviceFormat format() const = 0;
  /// Starts the device thread. Returns 0 or a BASS error code (3 driver, 46 busy).
  /// Calling start() on a started device returns 0 and changes nothing.
  virtual int start() = 0;
  /// Stops the thread; when it returns, process() is not running and will not be
  /// called again until start(). Any thread but the device thread; may be called
  /// with the engine lock held. Stopping a stopped device does nothing.
  virtual void stop() = 0;
  /// Names of the device's channels in a direction (JACK port short names,
  /// at most 32 bytes each); empty when the family has none.
  virtual std::vector<std::string> channelNames(bool input) const { (void)input; return {}; }
  /// Any thread, no lock. True once the device stopped by itself after a
  /// failure (server gone or frozen, PCM without progress); process() is then
  /// no longer called until the device is opened again.
  virtual bool failed() const { return false; }
};

/// One device family. Calls come from non-device threads and may block briefly
/// (server round trips): open() under the engine's graph lock (never its audio
/// lock), listDevices() without any engine lock, one listing at a time.
class DeviceFamily {
public:
  virtual ~DeviceFamily() = default;
  /// "ALSA", "PulseAudio", "JACK", "No sound".
  virtual const char* familyName() const = 0;
  /// Current devices of a direction (inputs have kDeviceInput; an Asio/JACK
  /// family lists each server once, in both calls, with both channel counts).
  /// The engine keeps its own numbering across calls (matched by `driver`), so
  /// the order need not be stable; an absent device is simply not listed.
  virtual std::vector<DeviceDescription> listDevices(bool input) = 0;
  /// Opens the device whose DeviceDescription::driver is `driver`, with `callback`
  /// (not owned; it outlives the OpenDevice). On failure returns nullptr and sets
  /// `error` to a BASS code: 23 no such device, 46 busy/in use, 6 format refused,
  /// 3 driver/server failure, 5000 server unavailable (Wasapi).
  virtual std::unique_ptr<OpenDevice> open(const std::string& driver, bool input,
                                           const OpenRequest& request,
                                           DeviceCallback& callback, int& error) = 0;
};

/// Installs `family` as the one family of `kind`, replacing the one before (and
/// destroying it; no device of it may be open). Thread-safe. A family registered
/// by a caller before the first deviceFamily() call (a test's fake) is kept when
/// installPlatformFamilies() later registers the platform's family of that kind;
/// the other kinds still get the platform's families.
void registerDeviceFamily(DeviceFamilyKind kind, std::unique_ptr<DeviceFamily> family);

/// The family of `kind`, or nullptr when none is installed. On its first call the
/// engine calls installPlatformFamilies() once. The pointer stays valid until the
/// family is replaced.
DeviceFamily* deviceFamily(DeviceFamilyKind kind);

/// Defined by the platform's family code (platform/bass/src/linux/): registers the
/// families it builds. When no family code is linked a no-op default is used.
void installPlatformFamilies();

/// Replaces '=', '[' and ']' by '_' and a leading ';' by '_', so a raw name
/// (ALSA "hw:CARD=PCH,DEV=0") can serve as DeviceDescription::driver.
std::string sanitizeDriverString(std::string raw);

/// The clock-paced no-sound family: one device (driver "nosound"), any rate and
/// channel count, process() called every period by a thread paced by
/// CLOCK_MONOTONIC with absolute deadlines (never drifting, never bursting more
/// than one period late). It backs BASS device 0 when a channel is played on it.
std::unique_ptr<DeviceFamily> makeNoSoundFamily();

/// Period pacing for families whose device is not clocked (ALSA file/null PCMs
/// whose avail is unbounded): call waitNextPeriod() once per period on the device
/// thread. Uses CLOCK_MONOTONIC absolute deadlines; when the thread falls more
/// than one period behind it resynchronises instead of bursting.
class PeriodClock {
public:
  PeriodClock(uint32_t rate, uint32_t periodFrames);
  /// Resets the schedule so that the next period ends one period from now.
  void restart();
  /// Sleeps until the current period's deadline, then advances it. Returns false
  /// when `stopFlag` reads true before or after the wait (the wait itself is at
  /// most one period, so a stop is seen within one period).
  bool waitNextPeriod(const std::atomic<bool>* stopFlag = nullptr);
  uint32_t periodFrames() const { return mPeriodFrames; }

private:
  uint32_t mRate;
  uint32_t mPeriodFrames;
  int64_t mNextDeadlineNs = 0;
  int64_t mPeriodNs;
};

}  // namespace platform::bass::detail
