#pragma once

// A plug-in's model (instance, shared or global) as the plug-in core sees
// it, over a skin model built from the plug-in's model files.

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/Audio/Plugin/IPluginSkinModel.h"
#include "Wicker/System/CCriticalSection.h"

namespace Wicker::AppEngine {

/// Runs on the model thread whose timers and invoker it is given (not
/// owned; the invoker may be null). Values changes of persistent objects
/// raise the value-changed event; the enabled state is the skin model's.
class CPluginSkinModel : public virtual Audio::Plugin::IPluginSkinModel {
public:
  explicit CPluginSkinModel(System::ITimerProvider& timers, System::IThreadInvoker* invoker = nullptr);
  ~CPluginSkinModel() override;
  CPluginSkinModel(const CPluginSkinModel&) = delete;
  CPluginSkinModel& operator=(const CPluginSkinModel&) = delete;

  const char* GetName() const override { return mModel.GetName(); }
  Runtime::IDynamicObjectsDictionary& GetObjects() override { return mModel.GetObjects(); }
  Core::ILock& GetLock() override { return mLock; }
  System::ITimerProvider& GetTimerProvider() override { return mTimers; }
  /// Not owned; the kind says which capture interface object is.
  bool AddObject(Audio::Plugin::ESkinObjectKind kind, const char* id, void* object) override;
  void AddOwnedObject(Core::IDestroy* object) override { mModel.AddOwnedObject(object); }
  void WatchMetadata(const DataModel::IConstObjectInfo& info, Core::ICommand* first, Core::ICommand* second) override;
  Core::IEventProvider& GetValueChangedEvent() override { return *mModel.GetStateChangedEvent(); }
  Core::IEventProvider& GetSecondChangedEvent() override { return mSecondChanged; }
  bool IsEnabled() const override { return mModel.IsEnabled(); }
  void SetEnabled(bool enabled) override { mModel.SetEnabled(enabled); }
  Core::IEventProvider& GetEnabledChangedEvent() override { return *mModel.GetEnabledChangedEvent(); }
  bool Serialize(Serialization::IWriteDataStream* stream) const override { return mModel.Serialize(stream); }
  bool DeSerialize(Serialization::IReadDataStream* stream) override { return mModel.DeSerialize(stream); }

  CSkinModel& GetSkinModel() { return mModel; }

private:
  System::ITimerProvider& mTimers;
  System::CCriticalSection mLock;
  Core::CEventProvider mSecondChanged;
  CSkinModel mModel;
};

} // namespace Wicker::AppEngine
