#pragma once

#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/Audio/Plugin/CMIDICCSetting.h"
#include "Wicker/Containers/IConstVector.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/System/CCriticalSection.h"

#include <atomic>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {

/// The plug-in's global preferences, shared by every instance in the
/// process and kept in "global.pref": the default MIDI assignments of the
/// inputs and outputs, the output refresh rate and the program-change
/// channel (-1 none, 0 any, 1 .. 16) and the global skin file. The lists
/// and the skin file are each guarded by their own lock; the rate and the
/// channel are atomics.
class CAudioPluginDefaultSettings : public virtual Serialization::ISerializable {
public:
  explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths);

  /// Sizes the lists to the descriptions and fills them with defaults.
  void SetParamInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                     const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs);
  /// Defaults, then "global.pref" when it can be read.
  void Load();
  /// Writes "global.pref" (through a replacing save: a temporary file
  /// renamed over the old one). False when it could not be written, the old
  /// file then unchanged; true without a preferences path (nothing to do).
  bool Save();

  /// Element-wise copies under the list's lock (no resize).
  void GetInputCCSettings(std::vector<CInputMIDICCSetting>& out) const;
  void GetOutputCCSettings(std::vector<CMIDICCSetting>& out) const;
  void SetInputCCSettings(const std::vector<CInputMIDICCSetting>& in);
  void SetOutputCCSettings(const std::vector<CMIDICCSetting>& in);
  /// Controller numbers 0, 1, ... on channel 0 (below 128 entries) or from
  /// channel 1 on; ranges from the descriptions.
  void ResetInputCCSettings(std::vector<CInputMIDICCSetting>& list) const;
  /// Channel 1, number 1 on, automation and MIDI off.
  void ResetOutputCCSettings(std::vector<CMIDICCSetting>& list) const;

  /// An unequal value is stored and announced; NaN or equal changes nothing.
  void SetOutputRefreshRate(double rate);
  double GetOutputRefreshRate() const { return mRefreshRate.load(); }
  void SetDefaultOutputRefreshRate(double rate) { mDefaultRefreshRate.store(rate); }
  double GetDefaultOutputRefreshRate() const { return mDefaultRefreshRate.load(); }
  void SetProgramChangeChannel(int channel) { mProgramChangeChannel.store(channel); }
  int GetProgramChangeChannel() const { return mProgramChangeChannel.load(); }

  /// The global skin: the skin file every preset without one of its own
  /// shows; the factory default skin until one is set or loaded.
  std::string GetGlobalSkinFile() const;
  void SetGlobalSkinFile(const std::string& path);
  /// The factory default skin of the data paths ("" without paths).
  std::string GetDefaultSkinFile() const;

  Core::IEventProvider* GetInputCCSettingsChangedEvent() { return &mInputChanged; }
  Core::IEventProvider* GetOutputCCSettingsChangedEvent() { return &mOutputChanged; }
  Core::IEventProvider* GetOutputRefreshRateChangedEvent() { return &mRateChanged; }

  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

private:
  void ResetToDefaults();

  const IAudioPluginDataPath* mPaths;
  std::vector<CInputMIDICCSetting> mInputs;
  std::vector<CMIDICCSetting> mOutputs;
  std::vector<DataModel::Objects::CParamInfo> mInputInfos, mOutputInfos;
  std::string mSkinFile;
  mutable System::CCriticalSection mInputLock, mOutputLock, mSkinFileLock;
  std::atomic<int> mProgramChangeChannel{-1};
  std::atomic<double> mRefreshRate{50.0};
  std::atomic<double> mDefaultRefreshRate{50.0};
  System::CMTEventProvider mInputChanged, mOutputChanged, mRateChanged;
};

} // namespace Wicker::Audio::Plugin
