#pragma once

// The object model of one skin, model file or collection item: every object
// the skin's MODEL part makes, registered under its id with the derived
// sub-objects its id record wants, owned (when asked) until Clear, paused
// while the model is disabled, and saved as the model's "state".

#include <cstddef>
#include <vector>

#include "Wicker/AppEngine/CAppObjectsDictionary.h"
#include "Wicker/AppEngine/CModelState.h"
#include "Wicker/AppEngine/IAppScriptEngine.h"
#include "Wicker/AppEngine/ISkinModelExposure.h"
#include "Wicker/AppEngine/ModelStateInterfaces.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/DataModel/ICaptureObjectWrapper.h"
#include "Wicker/DataModel/ICollection.h"
#include "Wicker/DataModel/IDisconnectAndPause.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/Serialization/ISerializable.h"
#include "Wicker/System/IThreadInvoker.h"
#include "Wicker/System/ITimerProvider.h"

namespace Wicker::Serialization {
class IValueSerializerFactory;
} // namespace Wicker::Serialization

namespace Wicker::AppEngine {

/// Where a model's lists (pausables, disconnectables, proxies, owned
/// objects) stood at one moment: their lengths.
struct SModelListsMark {
  std::size_t pausables = 0;
  std::size_t disconnectables = 0;
  std::size_t proxies = 0;
  std::size_t owned = 0;
  bool operator==(const SModelListsMark&) const = default;
};

/// The list entries a model gained in one stretch (a collection item built
/// into its parent's model), each list in the order of adding.
struct SModelAdditions {
  std::vector<DataModel::IDisconnectAndPause*> pausables;
  std::vector<Core::IDisconnect*> disconnectables;
  std::vector<DataModel::IProxyValueUpdate*> proxies;
  std::vector<Core::IDestroy*> owned;
};

/// The skin model's operations. Every add takes the id, the object, the
/// filter (the id record deciding which ids are registered; null admits
/// all) and whether the model takes ownership; an owned object is destroyed
/// by the next Clear even when the add answers false. False when a wanted
/// registration was refused (a duplicate id); then no sub-object is made.
class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable {
public:
  using TFilter = ISkinModelExposure;

  virtual const char* GetName() const = 0;
  virtual void SetName(const char* name) = 0;
  virtual System::ITimerProvider* GetTimerProvider() const = 0;
  virtual System::IThreadInvoker* GetThreadInvoker() const = 0;
  virtual Serialization::IValueSerializerFactory* GetValueSerializerFactory() const = 0;
  virtual Serialization::IValueSerializerFactory*
  SetValueSerializerFactory(Serialization::IValueSerializerFactory* factory) = 0;
  /// Makes the initialisers that prepare the values of the custom
  /// properties the model registers (not owned, null: none); the setter
  /// answers the previous factory and concerns properties added after it.
  virtual DataModel::Objects::ICustomPropertyInitFactory* GetCustomPropertyInitFactory() const = 0;
  virtual DataModel::Objects::ICustomPropertyInitFactory*
  SetCustomPropertyInitFactory(DataModel::Objects::ICustomPropertyInitFactory* factory) = 0;
  /// Answers the previous factory; an engine already made stays.
  virtual IAppScriptEngineFactory* SetScriptEngineFactory(IAppScriptEngineFactory* factory) = 0;
  /// Made on the first call from the factory (null without one).
  virtual IAppScriptEngine* GetOrCreateScriptEngine() = 0;
  virtual IAppScriptEngine* GetScriptEngine() const = 0;
  /// The context attributes a capture without its own is taken under (not
  /// owned, null: none); answers the previous ones.
  virtual const Containers::IConstNamedAttributes*
  SetStateContext(const Containers::IConstNamedAttributes* context) = 0;
  /// Captures the persistent objects under a stream's context attributes
  /// (null: the state context); mode 1 keeps a partial state.
  virtual bool StoreState(CModelState& state, const Containers::IConstNamedAttributes* context, int mode) const = 0;
  /// Applies state to the persistent objects, the model disabled meanwhile.
  virtual bool RestoreState(const CModelState& state) = 0;

  virtual bool AddParam(const char* id, DataModel::Objects::CCaptureParam* object, TFilter* filter, bool owned) = 0;
  virtual bool AddParam(const char* id, DataModel::ICaptureParam* object, TFilter* filter, bool owned) = 0;
  virtual bool AddParam(const char* id, DataModel::ICaptureParamWrapper* object, TFilter* filter, bool owned) = 0;
  virtual bool AddParam(const char* id, DataModel::ICaptureParamProxy* object, TFilter* filter, bool owned) = 0;
  virtual bool AddParam(const char* id, DataModel::ICaptureParamTimerProxy* object, TFilter* filter, bool owned) = 0;
  virtual bool AddConstParam(const char* id, DataModel::IConstCaptureParam* object, TFilter* filter, bool owned) = 0;
  virtual bool AddConstParam(const char* id, DataModel::IConstCaptureParamWrapper* object, TFilter* filter,
                             bool owned) = 0;
  virtual bool AddConstParam(const char* id, DataModel::IConstCaptureParamProxy* object, TFilter* filter,
                             bool owned) = 0;
  virtual bool AddConstParam(const char* id, DataModel::IConstCaptureParamTimerProxy* object, TFilter* filter,
                             bool owned) = 0;
  virtual bool AddCurve(const char* id, DataModel::ICaptureCurve* object, TFilter* filter, bool owned) = 0;
  virtual bool AddCurve(const char* id, DataModel::ICaptureCurveProxy* object, TFilter* filter, bool owned) = 0;
  virtual bool AddCurve(const char* id, DataModel::ICaptureCurveTimerProxy* object, TFilter* filter, bool owned) = 0;
  virtual bool AddConstCurve(const char* id, DataModel::IConstCaptureCurve* object, TFilter* filter, bool owned) = 0;
  virtual bool AddConstCurve(const char* id, DataModel::IConstCaptureCurveWrapper* object, TFilter* filter,
                             bool owned) = 0;
  virtual bool AddConstCurve(const char* id, DataModel::IConstCaptureCurveProxy* object, TFilter* filter,
                             bool owned) = 0;
  virtual bool AddConstCurve(const char* id, DataModel::IConstCaptureCurveTimerProxy* object, TFilter* filter,
                             bool owned) = 0;
  virtual bool AddString(const char* id, DataModel::ICaptureString* object, TFilter* filter, bool owned) = 0;
  virtual bool AddString(const char* id, DataModel::ICaptureStringWrapper* object, TFilter* filter, bool owned) = 0;
  virtual bool AddString(const char* id, DataModel::ICaptureStringProxy* object, TFilter* filter, bool owned) = 0;
  virtual bool AddString(const char* id, DataModel::ICaptureStringTimerProxy* object, TFilter* filter, bool owned) = 0;
  virtual bool AddConstString(const char* id, DataModel::IConstCaptureString* object, TFilter* filter, bool owned) = 0;
  virtual bool AddConstString(const char* id, DataModel::IConstCaptureStringWrapper* object, TFilter* filter,
                              bool owned) = 0;
  virtual bool AddConstString(const char* id, DataModel::IConstCaptureStringProxy* object, TFilter* filter,
                              bool owned) = 0;
  virtual bool AddConstString(const char* id, DataModel::IConstCaptureStringTimerProxy* object, TFilter* filter,
                              bool owned) = 0;
  virtual bool AddSurface(const char* id, DataModel::ICaptureSurface* object, TFilter* filter, bool owned) = 0;
  virtual bool AddSurface(const char* id, DataModel::ICaptureSurfaceProxy* object, TFilter* filter, bool owned) = 0;
  virtual bool AddSurface(const char* id, DataModel::ICaptureSurfaceTimerProxy* object, TFilter* filter,
                          bool owned) = 0;
  virtual bool AddConstSurface(const char* id, DataModel::IConstCaptureSurface* object, TFilter* filter,
                               bool owned) = 0;
  virtual bool AddConstSurface(const char* id, DataModel::IConstCaptureSurfaceWrapper* object, TFilter* filter,
                               bool owned) = 0;
  virtual bool AddConstSurface(const char* id, DataModel::IConstCaptureSurfaceProxy* object, TFilter* filter,
                               bool owned) = 0;
  virtual bool AddConstSurface(const char* id, DataModel::IConstCaptureSurfaceTimerProxy* object, TFilter* filter,
                               bool owned) = 0;
  virtual bool AddCustomProperty(const char* id, DataModel::ICaptureCustomProperty* object, TFilter* filter,
                                 bool owned) = 0;
  virtual bool AddCustomProperty(const char* id, DataModel::ICaptureCustomPropertyProxy* object, TFilter* filter,
                                 bool owned) = 0;
  virtual bool AddCustomProperty(const char* id, DataModel::ICaptureCustomPropertyTimerProxy* object, TFilter* filter,
                                 bool owned) = 0;
  virtual bool AddConstCustomProperty(const char* id, DataModel::IConstCaptureCustomProperty* object, TFilter* filter,
                                      bool owned) = 0;
  virtual bool AddConstCustomProperty(const char* id, DataModel::IConstCaptureCustomPropertyProxy* object,
                                      TFilter* filter, bool owned) = 0;
  virtual bool AddConstCustomProperty(const char* id, DataModel::IConstCaptureCustomPropertyTimerProxy* object,
                                      TFilter* filter, bool owned) = 0;
  virtual bool AddAction(const char* id, DataModel::Objects::IConstAction* action, TFilter* filter, bool owned) = 0;
  virtual bool AddAction(const char* id, DataModel::Objects::IConstActionWrapper* action, TFilter* filter,
                         bool owned) = 0;
  virtual bool AddConstCollection(const char* id, DataModel::IConstCollection* collection, TFilter* filter,
                                  bool owned) = 0;
  virtual bool AddCollection(const char* id, DataModel::ICollection* collection, TFilter* filter, bool owned) = 0;
  /// The filter is not consulted.
  virtual bool AddEventProvider(const char* id, Core::IEventProvider* provider, TFilter* filter, bool owned) = 0;
  virtual bool AddObjectsGroup(const char* id, DataModel::IObjectsGroup* group, TFilter* filter, bool owned) = 0;
  virtual bool AddConstObjectsGroup(const char* id, DataModel::IConstObjectsGroup* group, TFilter* filter,
                                    bool owned) = 0;

  /// Paused at once while the model is disabled.
  virtual void AddPausable(DataModel::IDisconnectAndPause* object, bool owned) = 0;
  virtual void AddDisconnectable(Core::IDisconnect* object, bool owned) = 0;
  /// Every occurrence; nothing is destroyed.
  virtual void RemoveDisconnectable(Core::IDisconnect* object) = 0;
  virtual void AddOwnedObject(Core::IDestroy* object) = 0;
  /// The lists' lengths now, for GetAddedSince.
  virtual SModelListsMark MarkLists() const = 0;
  /// The entries added after mark (nothing of a list shorter than at mark).
  virtual SModelAdditions GetAddedSince(const SModelListsMark& mark) const = 0;
  /// Takes the entries of additions still in the lists out of them: the
  /// pausables and disconnectables disconnected, then the owned objects
  /// destroyed, newest first. Entries already gone (a Clear since) are
  /// skipped; everything else in the lists stays.
  virtual void DropAdditions(const SModelAdditions& additions) = 0;
  virtual ISkinModelExposure& GetRequiredObjects() = 0;
  virtual ISkinModelExposure& GetExposedIds() = 0;
  virtual bool EnableProxyUpdates(bool enable) = 0;
  /// object null: the one registered under id. Watched from then on.
  virtual bool AddPersistentObject(const char* id, Runtime::IDynamicObject* object, bool notify) = 0;
  virtual bool AddExposedObject(const char* id, Runtime::IDynamicObject* object) = 0;
  virtual const IConstAppObjectsDictionary& GetExposedObjects() const = 0;
  virtual IAppObjectsDictionary& GetExposedObjects() = 0;
  virtual const IConstAppObjectsDictionary& GetPersistentObjects() const = 0;
  virtual IAppObjectsDictionary& GetPersistentObjects() = 0;
  virtual const IConstAppObjectsDictionary& GetObjects() const = 0;
  virtual IAppObjectsDictionary& GetObjects() = 0;
  virtual bool RemoveObject(const char* id) = 0;
  virtual Core::IEventProvider* GetObjectChangedEvent() = 0;
  virtual Core::IEventProvider* GetStateChangedEvent() = 0;

  /// Disables the model, stops watching, disconnects every disconnectable
  /// and pausable and forgets the lists.
  virtual void DisconnectAll() = 0;
  /// DisconnectAll, then empties the dictionaries, destroys the owned
  /// objects and empties the id records. Name, factories and listeners stay.
  virtual void Clear() = 0;
};

} // namespace Wicker::AppEngine
