#pragma once

// A stand-in for the skin engine's model in the plug-in's tests: it
// records what is added under which kind, owns what it is given, and runs
// its timers only when the test ticks them.

#include "Wicker/Audio/Plugin/IPluginSkinModel.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"
#include "Wicker/System/CCriticalSection.h"
#include "WickerManualTimers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PluginTest {

using CManualTimers = Wicker::Testing::CManualTimers;

class CFakeSkinModel : public Wicker::Audio::Plugin::IPluginSkinModel {
public:
  struct Added {
    Wicker::Audio::Plugin::ESkinObjectKind kind;
    void* object;
  };
  ~CFakeSkinModel() override {
    // The objects made over the timers go first, newest first.
    while (!owned.empty())
      owned.pop_back();
  }
  const char* GetName() const override { return name.c_str(); }
  Wicker::Runtime::IDynamicObjectsDictionary& GetObjects() override { return objects; }
  Wicker::Core::ILock& GetLock() override { return lock; }
  Wicker::System::ITimerProvider& GetTimerProvider() override { return timers; }
  bool AddObject(Wicker::Audio::Plugin::ESkinObjectKind kind, const char* id, void* object) override {
    return added.emplace(id, Added{kind, object}).second;
  }
  void AddOwnedObject(Wicker::Core::IDestroy* object) override { owned.emplace_back(object); }
  void WatchMetadata(const Wicker::DataModel::IConstObjectInfo& info, Wicker::Core::ICommand* first,
                     Wicker::Core::ICommand* second) override {
    watched.push_back({&info, first, second});
  }
  Wicker::Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
  Wicker::Core::IEventProvider& GetSecondChangedEvent() override { return secondChanged; }
  bool IsEnabled() const override { return enabled; }
  void SetEnabled(bool e) override {
    if (e != enabled) {
      enabled = e;
      enabledChanged.Notify();
    }
  }
  Wicker::Core::IEventProvider& GetEnabledChangedEvent() override { return enabledChanged; }
  bool Serialize(Wicker::Serialization::IWriteDataStream* s) const override { return s->WriteDouble("value", value); }
  bool DeSerialize(Wicker::Serialization::IReadDataStream* s) override {
    enabledAtLastRead = enabled;
    const bool ok = s->ReadDouble("value", value);
    if (!ok && !s->IsPartial())
      value = 0.0; // back to the model file's default
    return ok;
  }
  template <class I> I* Get(const std::string& id) const {
    auto it = added.find(id);
    return it == added.end() ? nullptr : static_cast<I*>(it->second.object);
  }

  /// One metadata watch asked for: the description and the two callbacks.
  struct Watched {
    const Wicker::DataModel::IConstObjectInfo* info;
    Wicker::Core::ICommand* first;
    Wicker::Core::ICommand* second;
  };

  std::string name;
  double value = 0.0;
  std::vector<Watched> watched;
  bool enabled = true;
  bool enabledAtLastRead = true;
  std::map<std::string, Added> added;
  CManualTimers timers;
  Wicker::Runtime::CDynamicObjectsDictionary objects;
  Wicker::System::CCriticalSection lock;
  Wicker::Core::CEventProvider valueChanged, secondChanged, enabledChanged;
  std::vector<std::unique_ptr<Wicker::Core::IDestroy>> owned;
};

} // namespace PluginTest
