// One hosted plug-in instance behind a bass_vst handle: the host callback's
// answers for it, and the DSP that runs it on a channel's samples.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bass.h"
#include "StereoPlanes.h"
#include "platform/vst2/host/Plugin.h"

namespace platform::bass::vst {

/// Frames per process call at most: the block size the plug-in is told.
inline constexpr uint32_t kBlockFrames = 4096;

/// The channel's format as the DSP sees it.
struct ChannelFormat {
  uint32_t rate = 44100;
  uint32_t channels = 2;
  bool isFloat = true;
};

/// Host answers for one instance. Calls may come from the GUI thread or the
/// processing thread; the fields they read are fixed before loading or atomic.
class InstanceHost : public vst2::host::HostHandler {
 public:
  explicit InstanceHost(const ChannelFormat& format) : mFormat(format) {}
  VstIntPtr onHostCall(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override;

  /// Processing thread, before each block: the position the plug-in may ask for.
  void advance(double framesDone) { mTime.samplePos = framesDone; }
  int requestedWidth() const { return mWidth.load(); }
  int requestedHeight() const { return mHeight.load(); }

 private:
  ChannelFormat mFormat;
  VstTimeInfo mTime{};
  std::atomic<int> mWidth{0};
  std::atomic<int> mHeight{0};
};

class Instance {
 public:
  /// Loads the module for a channel of `format`, sets rate and block size,
  /// offers it the channel's speaker arrangement (format.channels in and out)
  /// and resumes it. Null with `code` set (a BASS error) on failure.
  static std::unique_ptr<Instance> load(const std::string& path, const ChannelFormat& format, int& code);
  ~Instance();

  vst2::host::Plugin& plugin() { return *mPlugin; }
  const ChannelFormat& format() const { return mFormat; }
  InstanceHost& host() { return mHost; }

  /// The DSP: `length` bytes of interleaved samples in the channel's format,
  /// processed in place. Processing thread; no allocation.
  void process(void* buffer, uint32_t length);
  static void CALLBACK_dsp(HDSP, DWORD, void* buffer, DWORD length, void* user);

  DWORD channel = 0;
  HDSP dsp = 0;
  std::vector<float> defaults;   ///< parameter values when made
  std::string programName;       ///< GetProgramName's answer buffer

 private:
  explicit Instance(const ChannelFormat& format);

  ChannelFormat mFormat;
  InstanceHost mHost;  // before mPlugin: it answers until the plug-in is gone
  std::unique_ptr<vst2::host::Plugin> mPlugin;
  /// The block of one 32-bit float or 16-bit channel, `chans` interleaved,
  /// through the planes: de-interleaved in, processed, interleaved back.
  void processBlock(float* f32, int16_t* s16, uint32_t n, uint32_t ins, uint32_t used, uint32_t back);
  /// The usual case in one loop: a stereo float channel through a plug-in of
  /// two inputs and two outputs, `frames` of them.
  void processStereo(float* f32, uint32_t frames);

  // Every plane in one allocation, kPlaneStride floats apart: planes a whole
  // number of pages apart made the plug-in's reads of an input and writes of
  // the output at the same index wait on each other (4K aliasing). The stride
  // is a whole number of cache lines and the first plane starts on one, so
  // no plane's vector loads straddle lines.
  static constexpr std::size_t kPlaneStride = kBlockFrames + 272;
  static constexpr std::size_t kLineFloats = 16;
  static_assert(kPlaneStride % kLineFloats == 0);
  std::vector<float> mPlanes;
  float* mPlaneBase = nullptr;          ///< mPlanes' first line boundary
  StereoPlanes mStereo{};               ///< the copies' form, chosen at load
  std::vector<float*> mInPtr, mOutPtr;  ///< made with the planes; never resized
  std::size_t mInPlanes = 0, mOutPlanes = 0;
  uint32_t mFrameBytes;  ///< one frame of the channel's samples
  int mFrameShift = -1;  ///< log2 of mFrameBytes when it is a power of two
  double mFramesDone = 0;
};

}  // namespace platform::bass::vst
