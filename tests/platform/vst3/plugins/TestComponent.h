// The test module's processor: one stereo audio input and output bus that
// accept 1 to 8 channels each, one event input; output = input delayed by
// kLatency and scaled by the gain parameter (not scaled when bypassed).
#pragma once

#include <string>

#include "StateBlob.h"
#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3Processor.h"

namespace lmx::vst3test {

using namespace platform::vst3;

class TestComponent final : public Object<IComponent, IAudioProcessor, IConnectionPoint> {
public:
  /// name: the log prefix ("gain", "synth"); withBypass: the controller
  /// offers a bypass parameter.
  TestComponent(std::string name, bool withBypass);

  tresult initialize(FUnknown* context) override;
  tresult terminate() override;

  tresult getControllerClassId(TUID classId) override;
  tresult setIoMode(IoMode mode) override;
  int32_t getBusCount(MediaType type, BusDirection dir) override;
  tresult getBusInfo(MediaType type, BusDirection dir, int32_t index, BusInfo& bus) override;
  tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
  tresult activateBus(MediaType type, BusDirection dir, int32_t index, TBool state) override;
  tresult setActive(TBool state) override;
  tresult setState(IBStream* state) override;
  tresult getState(IBStream* state) override;

  tresult setBusArrangements(SpeakerArrangement* inputs, int32_t numIns, SpeakerArrangement* outputs,
                             int32_t numOuts) override;
  tresult getBusArrangement(BusDirection dir, int32_t index, SpeakerArrangement& arr) override;
  tresult canProcessSampleSize(int32_t symbolicSampleSize) override;
  uint32_t getLatencySamples() override;
  tresult setupProcessing(ProcessSetup& setup) override;
  tresult setProcessing(TBool state) override;
  tresult process(ProcessData& data) override;
  uint32_t getTailSamples() override;

  tresult connect(IConnectionPoint* other) override;
  tresult disconnect(IConnectionPoint* other) override;
  tresult notify(IMessage* message) override;

protected:
  void* queryExtra(const TUID iid) override;

private:
  ~TestComponent() override;
  void log(const std::string& what) const;
  float delayed(int channel, float in);

  std::string mName;
  bool mWithBypass;
  Ptr<FUnknown> mHost;
  Ptr<IConnectionPoint> mPeer;
  SpeakerArrangement mInArrangement = speaker::kStereo;
  SpeakerArrangement mOutArrangement = speaker::kStereo;
  ComponentState mState;
  // The delay line of every channel the buses may carry; a fixed array, so
  // processing allocates nothing.
  float mDelay[8][64] = {};
  int32_t mDelayPos = 0;
};

} // namespace lmx::vst3test
