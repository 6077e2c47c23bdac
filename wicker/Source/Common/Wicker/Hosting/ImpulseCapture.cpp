/*
 * Feeds a hosted processor silence and then a single unit sample, block by block, and stores what
 * comes out as a WAV file. CaptureValueAsImpulse sets this up: it serializes the value, reads the
 * state into a second value with its own plug-in instance, chooses a file name and hands that
 * instance's processor to CaptureImpulseResponse. The next file number and the path of a
 * header-only file are kept in function statics shared by successive captures. They have no lock,
 * so captures have to run on one thread.
 */
#include "Wicker/Hosting/ImpulseCapture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "Wicker/Audio/CAudioData.h"
#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Audio/WriteWavFile.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/System/PathFunctions.h"

namespace Wicker::Audio::PluginHost {

namespace {

void SetError(std::string* error, const std::string& text) {
  if (error != nullptr)
    *error = text;
}

/// Streams over blocks of the caller's memory (one per channel).
class CBlockStreams {
public:
  // The members are declared in the order samples, array, streams because mStreams is built from
  // mArray's pointer. Destruction runs in reverse, so the streams go before the memory they point
  // into. With 0 channels the array is null and the loop does nothing.
  CBlockStreams(int channels, std::int32_t length)
      : mSamples(static_cast<std::size_t>(channels), std::vector<float>(static_cast<std::size_t>(length), 0.0f)),
        mArray(channels > 0 ? new DSP::CAudioStream[channels] : nullptr), mStreams(channels, mArray.get(), false) {
    for (int c = 0; c < channels; ++c)
      Stream(c).Borrow(mSamples[c].data(), length);
  }
  DSP::CAudioStreams& Streams() { return mStreams; }
  std::vector<float>& Samples(int channel) { return mSamples[channel]; }
  /// Back to our own zeros: a processor may have flagged or repointed nothing
  /// else, the samples are what the next block reads.
  void Silence() {
    for (int c = 0; c < static_cast<int>(mSamples.size()); ++c) {
      std::fill(mSamples[c].begin(), mSamples[c].end(), 0.0f);
      Stream(c).Borrow(mSamples[c].data(), static_cast<std::int32_t>(mSamples[c].size()));
    }
  }

private:
  DSP::CAudioStream& Stream(int c) { return mArray[c]; }
  std::vector<std::vector<float>> mSamples;
  std::unique_ptr<DSP::CAudioStream[]> mArray;
  DSP::CAudioStreams mStreams;
};

/// Copies one processed block into the capture at frame; true when every
/// copied sample is at or below the silence threshold.
bool TakeBlock(DSP::CAudioStreams& outputs, std::vector<std::vector<float>>& capture, std::int64_t frame,
               std::int32_t length) {
  // Stays true until one sample in one channel exceeds the threshold, so a single sounding output
  // makes the whole block count as sound.
  bool silent = true;
  for (int c = 0; c < outputs.GetCount(); ++c) {
    const DSP::IAudioStream& stream = outputs.GetItem(c);
    float* target = capture[c].data() + frame;
    const float* samples = stream.GetConstSamples();
    // A stream shorter than the block is padded with zeros: with a length of 512 and a stream of
    // 500, the last 12 frames become 0.
    const std::int32_t count = std::min(length, stream.GetLength());
    if (stream.IsSilent() || samples == nullptr || count <= 0) {
      std::fill(target, target + length, 0.0f);
      continue;
    }
    const std::int32_t stride = stream.GetStride();
    for (std::int32_t i = 0; i < count; ++i) {
      // With a stride of 2 this reads samples 0, 2, 4 and so on; the index is widened to 64 bits
      // before the multiplication.
      target[i] = samples[static_cast<std::int64_t>(i) * stride];
      if (std::fabs(target[i]) > kImpulseSilence)
        silent = false;
    }
    std::fill(target + count, target + length, 0.0f);
  }
  return silent;
}

} // namespace

bool CaptureImpulseResponse(Plugin::IAudioProcessor& processor, double sampleRate, std::int32_t maxBlockSize,
                            const std::string& path, std::string* error) {
  // Written as a negated comparison so that a NaN rate, for which every comparison is false, is
  // refused as well.
  if (!(sampleRate > 0.0) || !std::isfinite(sampleRate)) {
    SetError(error, "The sample rate must be above 0");
    return false;
  }
  const std::int32_t block = maxBlockSize > 0 ? maxBlockSize : 4096;
  DSP::IIOConfiguration& io = processor.GetIOConfiguration();
  const int inputs = io.GetInputs().GetCount();
  const int outputs = io.GetOutputs().GetCount();
  if (outputs <= 0) {
    SetError(error, "The plug-in has no outputs");
    return false;
  }
  CBlockStreams in(inputs, block);
  CBlockStreams out(outputs, block);
  Plugin::ProcessContext context;
  context.inputs = &in.Streams();
  context.outputs = &out.Streams();
  context.length = block;

  processor.Start();
  // One second in whole blocks, rounded to nearest: 48000 / 4096 is 11.7, so 12 blocks. It is both
  // the length of the lead-in and the run of silent blocks that ends the capture. A block longer
  // than two seconds gives 0, and then only the impulse's own block is recorded.
  const std::int64_t second = static_cast<std::int64_t>(sampleRate / block + 0.5);
  for (std::int64_t i = 0; i < second; ++i) {
    processor.Process(context);
    out.Silence();
  }
  const int latency = std::max(0, processor.GetLatency());
  // At 48000 Hz with blocks of 4096 and no latency this is 1440000 / 4096 = 351.6, so 352 blocks.
  std::int64_t blocks = static_cast<std::int64_t>((kImpulseCaptureSeconds * sampleRate + latency) / block + 0.5);
  // At least the impulse's own block, and no more than the sample cap allows.
  const std::int64_t capBlocks = std::max<std::int64_t>(1, kMaxImpulseCaptureSamples / (std::int64_t{outputs} * block));
  // Two outputs at 4096 frames allow 8192 blocks, so 352 stands; 64 outputs allow 256, which cuts
  // the capture to about 22 seconds at 48000 Hz. The cap is at least 1, as std::clamp needs a
  // lower bound no greater than the upper one.
  blocks = std::clamp<std::int64_t>(blocks, 1, capBlocks);
  std::vector<std::vector<float>> capture(static_cast<std::size_t>(outputs),
                                          std::vector<float>(static_cast<std::size_t>(blocks * block), 0.0f));

  for (int c = 0; c < inputs; ++c)
    in.Samples(c)[0] = 1.0f;
  processor.Process(context);
  TakeBlock(out.Streams(), capture, 0, block);
  // Without this the impulse would be fed again with each following block.
  in.Silence();
  out.Silence();
  // Counts silent blocks in a row; a block with sound sets it back to 0, so a pause between echoes
  // shorter than a second does not end the capture.
  std::int64_t quiet = 0;
  for (std::int64_t k = 1; quiet < second && k < blocks; ++k) {
    processor.Process(context);
    quiet = TakeBlock(out.Streams(), capture, k * block, block) ? quiet + 1 : 0;
    out.Silence();
  }
  processor.Stop();

  // Becomes the frame after the last audible one in any channel. If channel 0 ends at frame 99 and
  // channel 1 at frame 149, it goes from 100 to 150; a later channel is searched only down to the
  // length already found.
  std::int64_t length = 0;
  for (const auto& channel : capture)
    for (std::int64_t i = static_cast<std::int64_t>(channel.size()) - 1; i >= length; --i)
      if (std::fabs(channel[static_cast<std::size_t>(i)]) > kImpulseSilence) {
        length = i + 1;
        break;
      }
  // Silence from the first block still writes its file, with the headers
  // and no samples: the user finds what the plug-in gave.
  int channels = 1;
  // One channel that differs from the first keeps them all. The comparison is exact and covers
  // only the frames that will be written.
  for (int c = 1; c < outputs && channels == 1; ++c)
    if (!std::equal(capture[c].begin(), capture[c].begin() + length, capture[0].begin()))
      channels = outputs;

  CAudioData data;
  data.SetSampleRate(std::trunc(sampleRate));
  data.SetLength(length);
  data.GetChannels().Resize(channels);
  for (int c = 0; c < channels; ++c)
    data.GetChannels()[c].Borrow(capture[c].data(), static_cast<std::int32_t>(length));
  const bool written = WriteWavFile(path.c_str(), data);
  if (length == 0) {
    SetError(error, "The plug-in gave no sound");
    return false;
  }
  if (!written) {
    SetError(error, "Could not write \"" + path + "\"");
    return false;
  }
  return true;
}

// With number at 3 and files 3 and 4 present, returns the path for 5 and leaves number at 5. The
// link itself is tested, not its target, so a dangling symbolic link also counts as taken.
std::string NextImpulseCaptureFile(const std::string& folder, int& number) {
  number = std::max(number, 1);
  for (;; ++number) {
    std::string file = folder + "/IRCapture" + std::to_string(number) + ".wav";
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
      return file;
  }
}

int& ImpulseCaptureCounter() {
  static int counter = 1;
  return counter;
}

namespace {

/// The file a silent capture left with its headers only, which the next
/// capture takes over (UI thread, as the counter).
std::string& HeaderOnlyFile() {
  static std::string file;
  return file;
}

/// The next capture's file: the one a silent capture left, while the
/// counter still names it; else the next free number's.
std::string CaptureFile(const std::string& folder, int& number) {
  // The whole path is compared, so a changed folder or counter falls through to the search. On a
  // match the existing file is reused, which the search would have skipped.
  const std::string left = folder + "/IRCapture" + std::to_string(number) + ".wav";
  if (left == HeaderOnlyFile())
    return left;
  return NextImpulseCaptureFile(folder, number);
}

} // namespace

bool CaptureValueAsImpulse(const IAudioPluginPropertyValue& value, const AudioConfig& config,
                           Plugin::IPluginSkinModel* preferences, std::string* writtenFile, std::string* error) {
  return CaptureValueAsImpulse(
      value, config,
      [&](DataModel::Objects::IDynamicPropertyValue& copy) {
        Plugin::InitCustomPropertyValue(&copy, nullptr, preferences, &config);
      },
      writtenFile, error);
}

bool CaptureValueAsImpulse(const IAudioPluginPropertyValue& value, const AudioConfig& config,
                           const std::function<void(DataModel::Objects::IDynamicPropertyValue& copy)>& prepare,
                           std::string* writtenFile, std::string* error) {
  if (value.GetPlugin() == nullptr) {
    SetError(error, "No plug-in is loaded");
    return false;
  }
  Serialization::CMemDataObject state;
  if (!value.Serialize(&state)) {
    SetError(error, "The plug-in's state could not be written");
    return false;
  }
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(
      Runtime::CreateObjectAs<DataModel::Objects::IDynamicPropertyValue>(value.GetTypeId()));
  if (!copy) {
    SetError(error, "No value of the plug-in's type can be made");
    return false;
  }
  if (prepare)
    prepare(*copy);
  // Whether the plug-in loaded is judged by the interface query below.
  copy->DeSerialize(&state);
  auto* plugin = static_cast<Plugin::IAudioPlugin*>(copy->GetInterface(HostedValueInterfaces::kAudioPlugin));
  if (plugin == nullptr) {
    SetError(error, "The copy of the plug-in did not load");
    return false;
  }
  const std::string folder = System::GetUserDocumentsFolder();
  if (folder.empty() || !System::CreateFolderRecursive(folder.c_str())) {
    SetError(error, "The documents folder is not available");
    return false;
  }
  // A local copy, so the shared counter moves only at the places below that store it back.
  int number = ImpulseCaptureCounter();
  const std::string file = CaptureFile(folder, number);
  if (!CaptureImpulseResponse(plugin->GetAudioProcessor(), config.sampleRate, config.maxBlockSize, file, error)) {
    // A failed capture keeps the number; one that left its header-only
    // file lets the next capture overwrite it rather than skip past it.
    std::error_code ignored;
    // Files already present may have pushed number past the counter: with 1 to 3 taken, a silent
    // capture leaves file 4 and the counter becomes 4, so that CaptureFile finds the same path
    // next time.
    if (std::filesystem::is_regular_file(file, ignored)) {
      HeaderOnlyFile() = file;
      ImpulseCaptureCounter() = number;
    }
    return false;
  }
  HeaderOnlyFile().clear();
  ImpulseCaptureCounter() = number + 1;
  if (writtenFile != nullptr)
    *writtenFile = file;
  return true;
}

} // namespace Wicker::Audio::PluginHost
