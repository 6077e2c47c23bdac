#include "Wicker/Hosting/VST3/CVST3AudioProcessor.h"

#include <algorithm>

namespace Wicker::Audio::VST3Host {

using namespace platform::vst3;

namespace {

int AudioChannels(IComponent* component, BusDirection direction) {
  int channels = 0;
  const std::int32_t buses = component->getBusCount(kAudio, direction);
  for (std::int32_t i = 0; i < buses; ++i) {
    BusInfo bus{};
    if (component->getBusInfo(kAudio, direction, i, bus) == kResultOk && bus.channelCount > 0)
      channels += bus.channelCount;
  }
  return channels;
}

constexpr std::uint32_t kInfiniteTail = 0xFFFFFFFFu;

} // namespace

CVST3AudioProcessor::CVST3AudioProcessor(platform::vst3::IAudioProcessor* processor, IComponent* component,
                                         IEditController* controller)
    : mParams(controller), mProcessor(Ptr<platform::vst3::IAudioProcessor>::share(processor)),
      mComponent(Ptr<IComponent>::share(component)),
      mProcessInfo(AudioChannels(component, kInput), AudioChannels(component, kOutput)) {
  mIOConfiguration = mProcessInfo;
}

CVST3AudioProcessor::~CVST3AudioProcessor() {
  ReleasePlugin();
}

int CVST3AudioProcessor::GetTailSize() {
  if (!mProcessor)
    return 0;
  const std::uint32_t tail = mProcessor->getTailSamples();
  return tail == kInfiniteTail ? -1 : static_cast<int>(std::min<std::uint32_t>(tail, 0x7FFFFFFF));
}

int CVST3AudioProcessor::GetLatency() {
  return mProcessor ? static_cast<int>(std::min<std::uint32_t>(mProcessor->getLatencySamples(), 0x7FFFFFFF)) : 0;
}

void CVST3AudioProcessor::Init(double sampleRate, const Audio::Plugin::InitParams& params) {
  if (!mProcessor)
    return;
  Stop();
  ProcessSetup setup{};
  setup.processMode = kRealtime;
  setup.symbolicSampleSize = kSample32;
  setup.maxSamplesPerBlock = params.maxBlockSize > 0 ? params.maxBlockSize : 1024;
  setup.sampleRate = sampleRate;
  mProcessor->setupProcessing(setup);
  Start();
}

void CVST3AudioProcessor::Start() {
  if (mActive || !mComponent)
    return;
  mActive = true;
  mComponent->setActive(1);
  mProcessor->setProcessing(1);
}

void CVST3AudioProcessor::Process(const Audio::Plugin::ProcessContext& context) {
  (void)context;
}

void CVST3AudioProcessor::Stop() {
  if (!mActive || !mComponent)
    return;
  mActive = false;
  mProcessor->setProcessing(0);
  mComponent->setActive(0);
}

void CVST3AudioProcessor::SetParameter(int index, double value) {
  if (index < 0 || index >= mParams.GetCount())
    return;
  mParams[index].SetPlainValue(value);
}

void CVST3AudioProcessor::ReleasePlugin() {
  Stop();
  mParams.ReleaseController();
  mProcessor.reset();
  mComponent.reset();
}

} // namespace Wicker::Audio::VST3Host
