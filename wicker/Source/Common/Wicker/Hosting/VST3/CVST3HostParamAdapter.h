#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Hosting/IAudioProcessor.h"
#include "Wicker/System/CMTEventProvider.h"
#include "platform/vst3/Vst3Controller.h"

namespace Wicker::Audio::VST3Host {

class CVST3HostParamAdapter;

/// The parameter type code of a VST3 step count: 1 boolean, 2 or more
/// integer, 0 or less real.
int ParamTypeOfStepCount(std::int32_t stepCount);

/// Maps a plain value to the controller's normalised position and back.
/// Without controller both answer 0.
class CVST3PositionMapper : public virtual DataModel::Objects::IParamPositionMapper {
public:
  explicit CVST3PositionMapper(const CVST3HostParamAdapter* owner) : mOwner(owner) {}
  double ValueToPosition(double value) const override;
  double PositionToValue(double position) const override;
  IParamPositionMapper* Clone() const override { return new CVST3PositionMapper(mOwner); }

private:
  const CVST3HostParamAdapter* mOwner;
};

/// The description of one hosted VST3 parameter: name and comment the
/// title, unit the units (both read once when the list is built), the type
/// by step count, range and default in plain units through the controller.
class CVST3ParamInfoAdapter : public virtual DataModel::Objects::IConstParamInfo,
                              public virtual DataModel::Objects::IParamValueToText {
public:
  CVST3ParamInfoAdapter(const CVST3HostParamAdapter* owner, std::string name, std::string unit);

  const char* GetName() const override { return mName.c_str(); }
  const char* GetComment() const override { return mComment.c_str(); }
  const Runtime::IClonableNamedObjectsFactory* GetMetadata() const override { return nullptr; }
  Core::IEventProvider* GetEventProvider() const override { return &mEvents; }

  int GetType() const override;
  const char* GetUnit() const override { return mUnit.c_str(); }
  const DataModel::Objects::IParamValueToText* GetValueToText() const override { return this; }
  const DataModel::Objects::IParamPositionMapper* GetPositionMapper() const override { return &mMapper; }
  double GetMin() const override;
  double GetDefault() const override;
  double GetMax() const override;

  /// The controller's text for the plain value; when it has none, the
  /// framework's text for the value and type. Without controller no text
  /// (null).
  char* ValueToText(double value, char** text) const override;
  /// The controller parses the text; true with the plain value on success.
  /// False without controller, v unchanged.
  bool TextToValue(const char* text, double* value) const override;
  /// Over the same parameter, with empty texts.
  IParamValueToText* Clone() const override { return new CVST3ParamInfoAdapter(mOwner, {}, {}); }

private:
  const CVST3HostParamAdapter* mOwner;
  std::string mName;
  std::string mComment;
  std::string mUnit;
  mutable Core::CEventProvider mEvents;
  CVST3PositionMapper mMapper;
};

/// One controller parameter as a capture object. Values are plain (the
/// controller's own units); the list keeps the normalised one for the audio
/// processor. The value-changed event fires once per change, whether the
/// change came from SetValue or from the plug-in (performEdit): an edit the
/// controller reports back while SetValue sets it is not counted twice.
/// Events fire on the calling thread; the counters are atomic.
class CVST3HostParamAdapter : public virtual Audio::Plugin::IHostedParam {
public:
  /// valueSlot: where the normalised value is stored; stores: bumped after
  /// each store (the list's count of them).
  CVST3HostParamAdapter(platform::vst3::IEditController* controller, std::int32_t index,
                        const platform::vst3::ParameterInfo& info, std::atomic<double>* valueSlot,
                        std::atomic<std::uint32_t>* stores);
  CVST3HostParamAdapter(const CVST3HostParamAdapter&) = delete;
  CVST3HostParamAdapter& operator=(const CVST3HostParamAdapter&) = delete;

  /// normalizedParamToPlain of getParamNormalized; 0 without controller.
  double GetValue() const override;
  /// Nothing when the controller's value is already v's: else the slot,
  /// setParamNormalized and one notification.
  void SetValue(double value) override;
  /// The slot and setParamNormalized, without comparison or notification.
  void SetPlainValue(double value);
  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }

  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }
  bool IsCapturing() const override { return mCapturing.load(std::memory_order_acquire) != 0; }
  /// The framework's gesture: nothing is sent to the plug-in; repeated
  /// begins (ends) notify once.
  void BeginCapture() override;
  void EndCapture() override;

  const DataModel::Objects::IConstParamInfo* GetInfo() const override { return mInfo.get(); }

  /// The plug-in changed the value: notify unless SetValue is under way.
  void NotifyChanged();
  /// Forgets controller and slot: from now on 0 and no sets.
  void ReleaseController();

  platform::vst3::IEditController* GetController() const { return mController; }
  platform::vst3::ParamID GetId() const { return mInfoRecord.id; }
  std::int32_t GetIndex() const { return mIndex; }
  std::int32_t GetStepCount() const { return mInfoRecord.stepCount; }
  double GetDefaultNormalized() const { return mInfoRecord.defaultNormalizedValue; }

private:
  void StoreValue(double normalized);

  std::int32_t mIndex;
  platform::vst3::ParameterInfo mInfoRecord;
  platform::vst3::IEditController* mController;
  System::CMTEventProvider mValueChanged;
  System::CMTEventProvider mBeginCapture;
  System::CMTEventProvider mEndCapture;
  std::atomic<int> mCapturing{0};
  std::atomic<int> mGuard{0};
  std::unique_ptr<CVST3ParamInfoAdapter> mInfo;
  std::atomic<double>* mValueSlot;
  std::atomic<std::uint32_t>* mStores;
};

/// All parameters of a hosted VST3 controller, built once: the capture
/// objects run from index 0 to the last parameter that can be automated
/// (none when none can); the normalised values and ids cover every
/// controller parameter. Values are atomic: the plug-in's edits and the
/// framework's sets write them on their threads, the audio processor reads
/// them on its own.
class CVST3HostParamsAdapter : public virtual Containers::IVector<Audio::Plugin::IHostedParam> {
public:
  /// Null controller: an empty list. Holds one reference to the controller.
  explicit CVST3HostParamsAdapter(platform::vst3::IEditController* controller);
  ~CVST3HostParamsAdapter() override;
  CVST3HostParamsAdapter(const CVST3HostParamsAdapter&) = delete;
  CVST3HostParamsAdapter& operator=(const CVST3HostParamsAdapter&) = delete;

  int GetCount() const override { return static_cast<int>(mParams.size()); }
  const Audio::Plugin::IHostedParam& GetItem(int index) const override { return *mParams[index]; }
  Audio::Plugin::IHostedParam& GetItem(int index) override { return *mParams[index]; }
  CVST3HostParamAdapter& operator[](int index) { return *mParams[index]; }

  /// The index of an automatable parameter, -1 for any other id.
  int FindAutomatableIndex(platform::vst3::ParamID id) const;
  /// A normalised value from the plug-in: recorded for every known id,
  /// notified for automatable ones.
  void OnParameterChanged(platform::vst3::ParamID id, double value);
  /// Controller parameter i (any, not only those of the vector).
  std::int32_t GetParamId(int index) const { return mIds[static_cast<std::size_t>(index)]; }
  double GetNormalizedValue(int index) const { return mValues[static_cast<std::size_t>(index)].load(); }
  int GetParamCount() const { return static_cast<int>(mIds.size()); }
  /// How many values were stored so far (wrapping), bumped with release
  /// order after each store: a reader that loads an unchanged count knows no
  /// value changed since it last looked, and after a changed one it sees
  /// every value stored before the bump.
  std::uint32_t GetStoreCount() const { return mStores.load(std::memory_order_acquire); }
  /// Every parameter forgets the controller; the list releases it.
  void ReleaseController();

private:
  platform::vst3::IEditController* mController = nullptr;
  std::vector<std::unique_ptr<CVST3HostParamAdapter>> mParams;
  std::unique_ptr<std::atomic<double>[]> mValues;
  std::atomic<std::uint32_t> mStores{0};
  std::vector<std::int32_t> mIds;
  std::map<platform::vst3::ParamID, int> mAutomatableIds;
  std::map<platform::vst3::ParamID, int> mAllIds;
};

} // namespace Wicker::Audio::VST3Host
