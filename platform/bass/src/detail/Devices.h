// The device tables behind BASS_Init / BASS_RecordInit: output 0 is the
// no-sound device, outputs 1.. and inputs 0.. are the DirectSound family's
// devices, numbered in the order first seen. Each initialised output owns an
// internal mixer of the channels played on it; its DeviceCallback renders that
// mixer under the audio lock (PullGuard) and, when it cannot get it in time,
// plays silence and has the mixer skip that block. Everything here runs under
// the graph lock except the callbacks and list(), which asks the family
// without any engine lock (listings take milliseconds).
#pragma once

#include "detail/DeviceDriver.h"
#include "detail/MixerStream.h"
#include "detail/PushStream.h"

#include <mutex>

namespace platform::bass::detail {

struct OutputDevice;

class OutputRenderer final : public DeviceCallback {
public:
  explicit OutputRenderer(OutputDevice& d) : mDevice(d) {}
  void process(const float* input, float* output, uint32_t frames) noexcept override;

private:
  OutputDevice& mDevice;
};

class CaptureFeeder final : public DeviceCallback {
public:
  explicit CaptureFeeder(PushStream& s) : mStream(s) {}
  void process(const float* input, float* output, uint32_t frames) noexcept override;

private:
  PushStream& mStream;
};

struct OutputDevice {
  DeviceDescription description;
  bool present = true;
  bool initialized = false;
  uint32_t rate = 44100;
  uint32_t width = 0;                  ///< channels of the device's blocks; set before start
  std::unique_ptr<MixerStream> mixer;  ///< played channels; no handle
  OutputRenderer renderer{*this};
  std::unique_ptr<OpenDevice> open;    ///< opened at init (family devices) or first play (device 0)
};

struct InputDevice {
  DeviceDescription description;
  bool present = true;
  bool initialized = false;
  PushStream* channel = nullptr;  ///< the recording channel, owned by the channel list
  std::unique_ptr<CaptureFeeder> feeder;
  std::unique_ptr<OpenDevice> open;
};

class Devices {
public:
  static Devices& instance();

  /// No engine lock (its own, so listings do not overlap): the family's list.
  std::vector<DeviceDescription> list(bool input);
  /// Graph lock held: merges a list() into the table (no I/O).
  void merge(bool input, std::vector<DeviceDescription> list);
  /// list() then merge(); for callers that hold the graph lock anyway.
  void refresh(bool input) { merge(input, list(input)); }
  std::size_t count(bool input) const { return input ? mInputs.size() : mOutputs.size(); }
  OutputDevice* output(uint32_t n) { return n < mOutputs.size() ? mOutputs[n].get() : nullptr; }
  InputDevice* input(uint32_t n) { return n < mInputs.size() ? mInputs[n].get() : nullptr; }

  /// The calling thread's current device: its own choice, else the device
  /// initialised last; -1 when none.
  int currentOutput() const;
  int currentInput() const;
  void selectOutput(int n);
  void selectInput(int n);
  void noteOutputInitialized(int n) { mLastOutput = n; }
  void noteInputInitialized(int n) { mLastInput = n; }

  /// Output n initialised; else sets BASS_ERROR_INIT.
  OutputDevice* initializedOutput(int n);
  /// Initialised and not failed; else sets BASS_ERROR_INIT or, for a device
  /// that failed while running, BASS_ERROR_REINIT.
  OutputDevice* usableOutput(int n);
  /// Device 0 opens the clock-paced no-sound device on first play. Returns a BASS error code.
  int ensureRunning(uint32_t n);
  /// Stops and releases output n (channels are the caller's business).
  void closeOutput(uint32_t n);

  DeviceFamily& noSoundFamily() { return *mNoSound; }

private:
  Devices();
  std::vector<std::unique_ptr<OutputDevice>> mOutputs;
  std::vector<std::unique_ptr<InputDevice>> mInputs;
  std::unique_ptr<DeviceFamily> mNoSound;
  std::mutex mListing;
  int mLastOutput = -1;
  int mLastInput = -1;
};

}  // namespace platform::bass::detail
