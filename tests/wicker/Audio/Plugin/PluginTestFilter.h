#pragma once

// A small filter for the plug-in core's tests: output = gain x input on
// every channel, a settable latency, and a record of what reached it
// (blocks, MIDI events, input values, bypass calls).

#include "WickerTestFilter.h"

#include "Wicker/Audio/DSP/CAudioStream.h"
#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Audio/Plugin/CAudioProcessContext.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/Serialization/IDataStream.h"

#include <vector>

namespace PluginTest {

using namespace Wicker::Audio;

class CGainFilter : public lmx::test::CTestFilter {
public:
  explicit CGainFilter(int params = 0, int inputs = 1, int outputs = 1) : CTestFilter(inputs, outputs) {
    for (int i = 0; i < params; ++i)
      GetInputParamsCollection().Add(Wicker::DataModel::Objects::CParamInfo(2, 0, 1, 0.5, "p"));
    GetOutputParamsCollection().Add(Wicker::DataModel::Objects::CParamInfo(2, 0, 1, 0.0, "level"));
  }
  std::int32_t GetLatency() const override { return latency; }
  void Process(const DSP::CProcessBlock* block) override {
    ++blocks;
    // What the block's movement was: -1 none, else the variation vectors of
    // the parameters and the start values.
    variationSlots = block->Variations != nullptr ? block->Variations->GetVariations(0).GetCount() : -1;
    if (variationSlots > 0)
      firstStep = block->Variations->GetVariations(0).GetItem(0).GetValue(0);
    if (block->Variations != nullptr && block->Variations->GetStartProperties().GetParamsValues().GetCount() > 0)
      startValue = block->Variations->GetStartProperties().GetParamsValues().GetValue(0);
    if (const Plugin::CProcessHostData* d = Plugin::GetProcessHostData(block))
      eventsSeen += d->midiEvents != nullptr ? d->midiEvents->GetCount() : 0;
    if (block->Inputs == nullptr || block->Outputs == nullptr)
      return;
    const int n = block->Inputs->GetCount() < block->Outputs->GetCount() ? block->Inputs->GetCount()
                                                                         : block->Outputs->GetCount();
    for (int c = 0; c < n; ++c) {
      const float* x = block->Inputs->GetItem(c).GetConstSamples();
      float* y = block->Outputs->GetItem(c).GetSamples();
      for (int k = 0; k < block->Count; ++k)
        y[k] = x[k] * gain;
    }
  }
  bool ProcessWithoutInput(const DSP::CProcessBlock* block) override {
    ++silentBlocks;
    if (block->Outputs != nullptr)
      for (int c = 0; c < block->Outputs->GetCount(); ++c)
        DSP::ClearStream(block->Outputs->GetItem(c), block->Count);
    return false;
  }
  void SetInputValues(const DSP::IConstFilterProperties& p) override {
    ++inputCalls;
    CTestFilter::SetInputValues(p);
    lastValues.clear();
    for (int i = 0; i < p.GetParamsValues().GetCount(); ++i)
      lastValues.push_back(p.GetParamsValues().GetValue(i));
  }
  Wicker::Audio::DSP::IFilter* Clone() const override { return new CGainFilter(*this); }
  Wicker::Serialization::ISerializable* GetInternalState() override { return withState ? &state : nullptr; }

  /// An internal state of one int, "counter".
  struct CState : Wicker::Serialization::ISerializable {
    int counter = 0;
    bool Serialize(Wicker::Serialization::IWriteDataStream* s) const override { return s->WriteInt("counter", counter); }
    bool DeSerialize(Wicker::Serialization::IReadDataStream* s) override { return s->ReadInt("counter", counter); }
  } state;
  bool withState = false;
  int variationSlots = -2;
  double firstStep = 0.0;
  double startValue = 0.0;

  float gain = 2.0f;
  std::int32_t latency = 0;
  int blocks = 0;
  int silentBlocks = 0;
  int eventsSeen = 0;
  int inputCalls = 0;
  std::vector<double> lastValues;
};

/// channels x frames of owned buffers as collections.
struct CBuffers {
  std::vector<std::vector<float>> in, out;
  std::vector<DSP::CAudioStream> inStreams, outStreams;
  DSP::CAudioStreams inputs, outputs;
  CBuffers(int channels, int frames)
      : in(channels, std::vector<float>(frames)), out(channels, std::vector<float>(frames)), inStreams(Make(in)),
        outStreams(Make(out)), inputs(channels, inStreams.data(), false), outputs(channels, outStreams.data(), false) {}
  static std::vector<DSP::CAudioStream> Make(std::vector<std::vector<float>>& b) {
    std::vector<DSP::CAudioStream> s;
    for (auto& c : b)
      s.emplace_back(c.data(), static_cast<int>(c.size()), 0, 1, false);
    return s;
  }
  void Fill(float v) {
    for (auto& c : in)
      for (float& x : c)
        x = v;
  }
};

} // namespace PluginTest
