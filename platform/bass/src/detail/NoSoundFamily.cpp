// The clock-paced no-sound device: a thread that calls process() once per
// period, discarding output and delivering silent input.
#include "detail/DeviceDriver.h"
#include "detail/PullFpuState.h"

#include <thread>

namespace platform::bass::detail {
namespace {

// Lists one endpoint per direction and opens it as a device whose own thread drives the callback.
// open() settles every field of the format first, since that format sizes the buffers and sets the
// clock's period. Whether the thread is joinable tells a running device from a stopped one, so
// repeated start() or stop() calls do nothing.
constexpr const char* kNoSoundDriver = "nosound";

class NoSoundDevice final : public OpenDevice {
public:
  NoSoundDevice(const DeviceFormat& format, DeviceCallback& callback)
      : mFormat(format), mCallback(callback),
        mInput(std::size_t(format.periodFrames) * format.inputChannels, 0.0f),
        mOutput(std::size_t(format.periodFrames) * format.outputChannels, 0.0f) {}
  ~NoSoundDevice() override { stop(); }

  DeviceFormat format() const override { return mFormat; }

  int start() override {
    if (mThread.joinable()) return 0;
    // Cleared before the thread exists: a flag left set by an earlier stop() would end run() at
    // its first wait.
    mStop.store(false, std::memory_order_release);
    mThread = std::thread([this] { run(); });
    return 0;
  }

  void stop() override {
    if (!mThread.joinable()) return;
    mStop.store(true, std::memory_order_release);
    // Blocks until a sleeping or processing period ends, so no process() call follows stop(). It
    // must not be called from within process(), where the thread would join itself.
    mThread.join();
  }

private:
  void run() {
    keepPullFpuState();  // the thread only pulls (PullFpuState.h)
    PeriodClock clock(mFormat.rate, mFormat.periodFrames);
    while (clock.waitNextPeriod(&mStop)) {
      // A direction without channels has an empty buffer and is passed as null.
      mCallback.process(mInput.empty() ? nullptr : mInput.data(),
                        mOutput.empty() ? nullptr : mOutput.data(), mFormat.periodFrames);
    }
  }

  DeviceFormat mFormat;
  DeviceCallback& mCallback;
  std::vector<float> mInput;
  std::vector<float> mOutput;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

class NoSoundFamily final : public DeviceFamily {
public:
  const char* familyName() const override { return "No sound"; }

  std::vector<DeviceDescription> listDevices(bool input) override {
    DeviceDescription d;
    d.name = "No sound";
    d.driver = kNoSoundDriver;
    d.flags = kDeviceEnabled | (input ? kDeviceInput : 0u);
    d.inputChannels = input ? 8 : 0;
    d.outputChannels = input ? 0 : 8;
    d.defaultRate = 44100;
    return {d};
  }

  std::unique_ptr<OpenDevice> open(const std::string& driver, bool input,
                                   const OpenRequest& request, DeviceCallback& callback,
                                   int& error) override {
    if (driver != kNoSoundDriver) {
      error = 23;
      return nullptr;
    }
    DeviceFormat f;
    f.rate = request.rate ? request.rate : 44100;
    auto channels = [](uint32_t c) { return c == kDeviceChannels ? 2u : c; };
    f.inputChannels = input ? channels(request.inputChannels) : 0;
    f.outputChannels = input ? 0 : channels(request.outputChannels);
    const double period = request.periodSeconds > 0 ? request.periodSeconds : 0.01;
    // Rounds down: 22050 Hz at 0.01 s is 220.5, so 220 frames. A period shorter than one frame
    // gives 0 and is raised to 1 below.
    f.periodFrames = static_cast<uint32_t>(f.rate * period);
    if (f.periodFrames == 0) f.periodFrames = 1;
    f.latencyFrames = f.periodFrames;
    error = 0;
    return std::make_unique<NoSoundDevice>(f, callback);
  }
};

}  // namespace

std::unique_ptr<DeviceFamily> makeNoSoundFamily() { return std::make_unique<NoSoundFamily>(); }

}  // namespace platform::bass::detail
