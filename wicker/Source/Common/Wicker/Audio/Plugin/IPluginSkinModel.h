#pragma once

// What the plug-in core and its model need of a skin model. The skin
// engine's model (not part of this library) implements it; until then the
// tests stand in with a small fake. Kept to the operations used here:
// the objects dictionary with its lock, the name, the owned objects, the
// timer provider, the add operation per kind, the watch of a description's
// persistent metadata values, the two change events and the enabled flag,
// and the model's values as one object of a stream.

#include "Wicker/Core/IDestroy.h"
#include "Wicker/Core/IEventProvider.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/ILock.h"
#include "Wicker/DataModel/IConstObjectInfo.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"
#include "Wicker/Serialization/ISerializable.h"
#include "Wicker/System/ITimerProvider.h"

namespace Wicker::Audio::Plugin {

/// The kinds of objects a skin model adds, writable and read-only.
enum class ESkinObjectKind : int {
  kParam,
  kConstParam,
  kCurve,
  kConstCurve,
  kString,
  kConstString,
  kSurface,
  kConstSurface,
  kCustomProperty,
  kConstCustomProperty,
};

class IPluginSkinModel : public virtual Serialization::ISerializable {
public:
  /// May be empty, never null.
  virtual const char* GetName() const = 0;
  virtual Runtime::IDynamicObjectsDictionary& GetObjects() = 0;
  /// The lock under which the model's objects are used from other threads.
  virtual Core::ILock& GetLock() = 0;
  virtual System::ITimerProvider& GetTimerProvider() = 0;
  /// Adds object (of the kind's capture interface, not owned) under id;
  /// false when the id is taken.
  virtual bool AddObject(ESkinObjectKind kind, const char* id, void* object) = 0;
  /// The model deletes object with itself.
  virtual void AddOwnedObject(Core::IDestroy* object) = 0;
  /// first and second (either may be null) run each time a persistent
  /// value of info's metadata (its nested descriptions' too) changes, for as
  /// long as the model lives; what listens belongs to the model.
  virtual void WatchMetadata(const DataModel::IConstObjectInfo& info, Core::ICommand* first,
                             Core::ICommand* second) = 0;
  /// Raised when a value of the model's objects changes, and for the
  /// model's second set of objects.
  virtual Core::IEventProvider& GetValueChangedEvent() = 0;
  virtual Core::IEventProvider& GetSecondChangedEvent() = 0;
  virtual bool IsEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual Core::IEventProvider& GetEnabledChangedEvent() = 0;
  virtual ~IPluginSkinModel() = default;
};

/// Where custom-property values find the process's global skin model.
class IGlobalModelSource {
public:
  /// Null while no global model is loaded.
  virtual IPluginSkinModel* GetGlobalModel() = 0;
  virtual ~IGlobalModelSource() = default;
};

} // namespace Wicker::Audio::Plugin
