#pragma once
// A plug-in's MIDI control for the editor tests: a few parameters with
// their assignments, a last message the test writes (as the audio thread
// would) and a guard that counts its locks.

#include "Wicker/Core/TValue.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/PluginGUI/IMIDIControllerService.h"

#include <string>
#include <vector>

namespace Wicker::Testing {

class CParamInfoList : public Containers::IConstVector<DataModel::Objects::IConstParamInfo> {
public:
  int GetCount() const override { return static_cast<int>(infos.size()); }
  const DataModel::Objects::IConstParamInfo& GetItem(int index) const override {
    return infos[static_cast<std::size_t>(index)];
  }
  std::vector<DataModel::Objects::CParamInfo> infos;
};

class CFakeMIDIController : public Audio::Plugin::IMIDIControllerService {
public:
  /// inputs named "In 0" … (0 .. 10 "dB"), outputs "Out 0" … (0 .. 1).
  CFakeMIDIController(int inputCount, int outputCount) : inputs(inputCount), outputs(outputCount) {
    for (int i = 0; i < inputCount; ++i)
      inputInfos.infos.emplace_back(DataModel::Objects::kParamTypeReal, 0, 10, 5, ("In " + std::to_string(i)).c_str(),
                                    "dB");
    for (int i = 0; i < outputCount; ++i)
      outputInfos.infos.emplace_back(DataModel::Objects::kParamTypeReal, 0, 1, 0, ("Out " + std::to_string(i)).c_str());
  }
  void Lock() override {
    ++locks;
    ++depth;
  }
  void Unlock() override { --depth; }
  std::vector<Audio::Plugin::CInputMIDICCSetting>& GetInputSettings() override { return inputs; }
  std::vector<Audio::Plugin::CMIDICCSetting>& GetOutputSettings() override { return outputs; }
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamInfos() const override {
    return inputInfos;
  }
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamInfos() const override {
    return outputInfos;
  }
  const Audio::Plugin::IConstMIDICCMessage* GetLastMessage() const override {
    return hasLastMessage ? &message : nullptr;
  }
  Core::TIValue<bool>* GetInputsUseGlobal() override { return withUseGlobal ? &inputsUseGlobal : nullptr; }
  Core::TIValue<bool>* GetOutputsUseGlobal() override { return withUseGlobal ? &outputsUseGlobal : nullptr; }

  std::vector<Audio::Plugin::CInputMIDICCSetting> inputs;
  std::vector<Audio::Plugin::CMIDICCSetting> outputs;
  CParamInfoList inputInfos, outputInfos;
  Audio::Plugin::CMIDICCMessage message;
  /// False: the service offers no last-message source.
  bool hasLastMessage = true;
  int locks = 0, depth = 0;
  /// The preset's use-global switches, when the plug-in has them.
  bool withUseGlobal = false;
  Core::TValue<bool> inputsUseGlobal{false}, outputsUseGlobal{false};
};

} // namespace Wicker::Testing
