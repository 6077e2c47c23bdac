#include "detail/Devices.h"

#include "bass.h"
#include "detail/Graph.h"

#include <cstring>

namespace platform::bass::detail {
namespace {
thread_local int tOutput = -1;
thread_local int tInput = -1;

void onRecordChannelFreed(Channel& ch) {
  Devices& d = Devices::instance();
  for (uint32_t i = 0; i < d.count(true); ++i) {
    InputDevice* in = d.input(i);
    if (in->channel == &ch) {
      // Stop before the channel goes: the feeder pushes into it.
      {
        WaitForAudioScope wait;  // the capture thread may be in a DSP calling in
        in->open.reset();
      }
      in->feeder.reset();
      in->channel = nullptr;
    }
  }
}
}  // namespace

void OutputRenderer::process(const float*, float* output, uint32_t frames) noexcept {
  if (!output) return;
  MixerStream* mixer = mDevice.mixer.get();
  uint32_t got = 0;
  if (mixer && mixer->chans) {
    // Edits hold the audio lock for microseconds; half the period is far more
    // than any of them (only a descheduled editor takes longer). Past it the
    // block is skipped, not delayed.
    const int64_t tryNs = int64_t(frames) * 500000000 / std::max<int64_t>(mixer->rate, 1);
    PullGuard lock(tryNs);
    if (lock.locked()) got = mixer->read(output, frames);
    else mixer->skip(frames);
  }
  const uint32_t width = mDevice.width;
  if (got < frames)
    std::memset(output + std::size_t(got) * width, 0, std::size_t(frames - got) * width * sizeof(float));
}

void CaptureFeeder::process(const float* input, float*, uint32_t frames) noexcept {
  if (input) mStream.putFloat(input, frames);
}

Devices& Devices::instance() {
  // Never destroyed: open devices keep running until the process ends, and
  // must not outlive the families or the engine they call.
  static Devices* d = new Devices;
  return *d;
}

Devices::Devices() : mNoSound(makeNoSoundFamily()) {
  auto none = std::make_unique<OutputDevice>();
  none->description.name = "No sound";
  none->description.driver = "";
  none->description.flags = kDeviceEnabled;
  mOutputs.push_back(std::move(none));
  gRecordChannelFreed = &onRecordChannelFreed;
}

std::vector<DeviceDescription> Devices::list(bool input) {
  DeviceFamily* family = deviceFamily(DeviceFamilyKind::DirectSound);
  if (!family) return {};
  std::lock_guard<std::mutex> g(mListing);
  return family->listDevices(input);
}

void Devices::merge(bool input, std::vector<DeviceDescription> list) {
  if (!deviceFamily(DeviceFamilyKind::DirectSound)) return;
  auto update = [&](auto& table, std::size_t first) {
    for (std::size_t i = first; i < table.size(); ++i) table[i]->present = false;
    for (DeviceDescription& d : list) {
      bool found = false;
      for (std::size_t i = first; i < table.size(); ++i) {
        if (table[i]->description.driver == d.driver) {
          table[i]->description = d;
          table[i]->present = true;
          found = true;
          break;
        }
      }
      if (!found) {
        using Entry = typename std::decay_t<decltype(table)>::value_type::element_type;
        auto e = std::make_unique<Entry>();
        e->description = d;
        table.push_back(std::move(e));
      }
    }
  };
  if (input) update(mInputs, 0);
  else update(mOutputs, 1);
}

int Devices::currentOutput() const { return tOutput >= 0 ? tOutput : mLastOutput; }
int Devices::currentInput() const { return tInput >= 0 ? tInput : mLastInput; }
void Devices::selectOutput(int n) { tOutput = n; }
void Devices::selectInput(int n) { tInput = n; }

OutputDevice* Devices::initializedOutput(int n) {
  OutputDevice* d = n >= 0 ? output(uint32_t(n)) : nullptr;
  if (!d || !d->initialized) {
    setError(BASS_ERROR_INIT);
    return nullptr;
  }
  return d;
}

OutputDevice* Devices::usableOutput(int n) {
  OutputDevice* d = initializedOutput(n);
  if (d && d->open && d->open->failed()) {
    setError(BASS_ERROR_REINIT);
    return nullptr;
  }
  return d;
}

int Devices::ensureRunning(uint32_t n) {
  OutputDevice* d = output(n);
  if (!d || !d->initialized) return BASS_ERROR_INIT;
  if (d->open) return 0;
  OpenRequest req;
  req.rate = d->rate;
  req.outputChannels = d->mixer->chans;
  int error = 0;
  d->open = mNoSound->open("nosound", false, req, d->renderer, error);
  if (!d->open) return error ? error : BASS_ERROR_DRIVER;
  d->width = d->open->format().outputChannels;
  const int e = d->open->start();
  if (e) {
    d->open.reset();
    return e;
  }
  return 0;
}

void Devices::closeOutput(uint32_t n) {
  OutputDevice* d = output(n);
  if (!d) return;
  {
    WaitForAudioScope wait;  // joins the device thread, which never waits for us
    d->open.reset();
  }
  d->mixer.reset();
  d->initialized = false;
  if (mLastOutput == int(n)) mLastOutput = -1;
}

}  // namespace platform::bass::detail
