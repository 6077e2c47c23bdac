/*
 * Holds the objects of a skin under string ids and keeps track of what must be disconnected,
 * paused, updated or destroyed with them. The typed add calls, event providers apart, pack their
 * object into an SForm and pass it to AddKind, which registers a dynamic object in mObjects, takes
 * ownership and adds sub-objects. The lists hold raw pointers, so teardown has a fixed order:
 * DisconnectAll breaks the links while the objects still live, then Clear empties the dictionaries
 * and destroys what is owned. A collection item brackets its own additions with MarkLists and
 * GetAddedSince and gives them back through DropAdditions.
 */
#pragma once

#include <list>
#include <string>
#include <unordered_map>

#include "Wicker/AppEngine/CSkinModelExposure.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CDynamicObjectBuilder.h"

namespace Wicker::AppEngine {

/// The skin model: three dictionaries (every object and sub-object; the
/// persistent ones; the exposed ones), four lists (pausables,
/// disconnectables, proxies, owned objects), the metadata watches of the
/// persistent objects and the two id records. Created empty and disabled;
/// no lock: used on the thread its invoker serves.
class CSkinModel : public virtual ISkinModel {
public:
  /// Metadata nesting followed by ".meta." sub-objects and watch chains;
  /// deeper levels are not made (the add does not fail).
  static constexpr int kMaxMetadataDepth = 8;

  /// None owned; factory and log may be null (the log gets refused
  /// duplicate ids).
  CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
             Serialization::IValueSerializerFactory* valueSerializerFactory, Core::IMessageLog* log);
  // Runs DisconnectAll and then Clear, which calls DisconnectAll again; the second pass finds the
  // lists already empty.
  ~CSkinModel() override;
  // A copy would hold the same raw pointers in mOwnedObjects and delete them a second time, and
  // its commands would need to be bound to another model.
  CSkinModel(const CSkinModel&) = delete;
  CSkinModel& operator=(const CSkinModel&) = delete;

  const char* GetName() const override { return mName.c_str(); }
  // Null is stored as an empty name, so GetName never answers null.
  void SetName(const char* name) override { mName = name != nullptr ? name : ""; }
  System::ITimerProvider* GetTimerProvider() const override { return mTimerProvider; }
  System::IThreadInvoker* GetThreadInvoker() const override { return mThreadInvoker; }
  Serialization::IValueSerializerFactory* GetValueSerializerFactory() const override {
    return mObjectBuilder.GetValueSerializerFactory();
  }
  Serialization::IValueSerializerFactory*
  SetValueSerializerFactory(Serialization::IValueSerializerFactory* factory) override {
    return mObjectBuilder.SetValueSerializerFactory(factory);
  }
  DataModel::Objects::ICustomPropertyInitFactory* GetCustomPropertyInitFactory() const override {
    return mObjectBuilder.GetInitFactory();
  }
  /// The builder's: each custom property registered from then on gets its
  /// file loader's and its deserialiser's initialisers from it.
  DataModel::Objects::ICustomPropertyInitFactory*
  SetCustomPropertyInitFactory(DataModel::Objects::ICustomPropertyInitFactory* factory) override {
    // Read before the set, or the new factory would be answered as the previous one.
    DataModel::Objects::ICustomPropertyInitFactory* previous = mObjectBuilder.GetInitFactory();
    mObjectBuilder.SetInitFactory(factory);
    return previous;
  }
  // Swapping the factory leaves an engine that already exists in place; the new factory is used
  // once mScriptEngine is null again, which is the case after Clear.
  IAppScriptEngineFactory* SetScriptEngineFactory(IAppScriptEngineFactory* factory) override;
  // Creates the engine on the first call and puts it in both mDisconnectables and mOwnedObjects.
  // Answers null while there is no factory or when Create gives nothing, and a later call then
  // tries again.
  IAppScriptEngine* GetOrCreateScriptEngine() override;
  // Never creates: null before the first successful GetOrCreateScriptEngine and again after Clear.
  IAppScriptEngine* GetScriptEngine() const override { return mScriptEngine; }
  // Keeps the pointer, not a copy of the attributes, so the context must live until it is
  // replaced. The answer lets a caller put the former context back afterwards.
  const Containers::IConstNamedAttributes* SetStateContext(const Containers::IConstNamedAttributes* context) override {
    const Containers::IConstNamedAttributes* previous = mStateContext;
    mStateContext = context;
    return previous;
  }
  bool StoreState(CModelState& state, const Containers::IConstNamedAttributes* context, int mode) const override;
  /// Ids the model does not hold are looked up in parent (not owned, may
  /// be null), the objects an application shares with its skins.
  void SetParentDictionary(const Runtime::IConstDynamicObjectsDictionary* parent) { mObjects.SetParent(parent); }
  bool RestoreState(const CModelState& state) override;

  // As in the other forms that go through AddKind, an object passed with owned true belongs to the
  // model even when the answer is false, so the caller must not delete it after a failure. True
  // does not prove that the id is registered: an id the filter does not expose is skipped without
  // failing the add. This overload uses the kind of the concrete class, not that of ICaptureParam.
  bool AddParam(const char* id, DataModel::Objects::CCaptureParam* object, TFilter* filter, bool owned) override;
  bool AddParam(const char* id, DataModel::ICaptureParam* object, TFilter* filter, bool owned) override;
  // The wrapper is registered as a plain ICaptureParam and is also kept as a disconnectable, so
  // DisconnectAll can cut its link.
  bool AddParam(const char* id, DataModel::ICaptureParamWrapper* object, TFilter* filter, bool owned) override;
  bool AddParam(const char* id, DataModel::ICaptureParamProxy* object, TFilter* filter, bool owned) override;
  // Its refresh time becomes an extra interface of the dynamic object. Unlike a plain proxy, it
  // joins mProxies right after registration, so it stays there even if a sub-object fails later.
  bool AddParam(const char* id, DataModel::ICaptureParamTimerProxy* object, TFilter* filter, bool owned) override;
  bool AddConstParam(const char* id, DataModel::IConstCaptureParam* object, TFilter* filter, bool owned) override;
  bool AddConstParam(const char* id, DataModel::IConstCaptureParamWrapper* object, TFilter* filter,
                     bool owned) override;
  bool AddConstParam(const char* id, DataModel::IConstCaptureParamProxy* object, TFilter* filter, bool owned) override;
  bool AddConstParam(const char* id, DataModel::IConstCaptureParamTimerProxy* object, TFilter* filter,
                     bool owned) override;
  bool AddCurve(const char* id, DataModel::ICaptureCurve* object, TFilter* filter, bool owned) override;
  bool AddCurve(const char* id, DataModel::ICaptureCurveProxy* object, TFilter* filter, bool owned) override;
  bool AddCurve(const char* id, DataModel::ICaptureCurveTimerProxy* object, TFilter* filter, bool owned) override;
  bool AddConstCurve(const char* id, DataModel::IConstCaptureCurve* object, TFilter* filter, bool owned) override;
  bool AddConstCurve(const char* id, DataModel::IConstCaptureCurveWrapper* object, TFilter* filter,
                     bool owned) override;
  bool AddConstCurve(const char* id, DataModel::IConstCaptureCurveProxy* object, TFilter* filter, bool owned) override;
  bool AddConstCurve(const char* id, DataModel::IConstCaptureCurveTimerProxy* object, TFilter* filter,
                     bool owned) override;
  bool AddString(const char* id, DataModel::ICaptureString* object, TFilter* filter, bool owned) override;
  bool AddString(const char* id, DataModel::ICaptureStringWrapper* object, TFilter* filter, bool owned) override;
  bool AddString(const char* id, DataModel::ICaptureStringProxy* object, TFilter* filter, bool owned) override;
  bool AddString(const char* id, DataModel::ICaptureStringTimerProxy* object, TFilter* filter, bool owned) override;
  bool AddConstString(const char* id, DataModel::IConstCaptureString* object, TFilter* filter, bool owned) override;
  bool AddConstString(const char* id, DataModel::IConstCaptureStringWrapper* object, TFilter* filter,
                      bool owned) override;
  bool AddConstString(const char* id, DataModel::IConstCaptureStringProxy* object, TFilter* filter,
                      bool owned) override;
  bool AddConstString(const char* id, DataModel::IConstCaptureStringTimerProxy* object, TFilter* filter,
                      bool owned) override;
  bool AddSurface(const char* id, DataModel::ICaptureSurface* object, TFilter* filter, bool owned) override;
  bool AddSurface(const char* id, DataModel::ICaptureSurfaceProxy* object, TFilter* filter, bool owned) override;
  bool AddSurface(const char* id, DataModel::ICaptureSurfaceTimerProxy* object, TFilter* filter, bool owned) override;
  bool AddConstSurface(const char* id, DataModel::IConstCaptureSurface* object, TFilter* filter, bool owned) override;
  bool AddConstSurface(const char* id, DataModel::IConstCaptureSurfaceWrapper* object, TFilter* filter,
                       bool owned) override;
  bool AddConstSurface(const char* id, DataModel::IConstCaptureSurfaceProxy* object, TFilter* filter,
                       bool owned) override;
  bool AddConstSurface(const char* id, DataModel::IConstCaptureSurfaceTimerProxy* object, TFilter* filter,
                       bool owned) override;
  bool AddCustomProperty(const char* id, DataModel::ICaptureCustomProperty* object, TFilter* filter,
                         bool owned) override;
  bool AddCustomProperty(const char* id, DataModel::ICaptureCustomPropertyProxy* object, TFilter* filter,
                         bool owned) override;
  bool AddCustomProperty(const char* id, DataModel::ICaptureCustomPropertyTimerProxy* object, TFilter* filter,
                         bool owned) override;
  bool AddConstCustomProperty(const char* id, DataModel::IConstCaptureCustomProperty* object, TFilter* filter,
                              bool owned) override;
  bool AddConstCustomProperty(const char* id, DataModel::IConstCaptureCustomPropertyProxy* object, TFilter* filter,
                              bool owned) override;
  bool AddConstCustomProperty(const char* id, DataModel::IConstCaptureCustomPropertyTimerProxy* object, TFilter* filter,
                              bool owned) override;
  bool AddAction(const char* id, DataModel::Objects::IConstAction* action, TFilter* filter, bool owned) override;
  bool AddAction(const char* id, DataModel::Objects::IConstActionWrapper* action, TFilter* filter, bool owned) override;
  // Added in the wrapper form, so DisconnectAll also reaches the collection, whose items may then
  // call DropAdditions in the middle of that walk.
  bool AddConstCollection(const char* id, DataModel::IConstCollection* collection, TFilter* filter,
                          bool owned) override;
  bool AddCollection(const char* id, DataModel::ICollection* collection, TFilter* filter, bool owned) override;
  // The filter is ignored and no sub-objects are made. Ownership is handed to the dynamic object
  // instead of mOwnedObjects; with a null id an owned provider is deleted at once.
  bool AddEventProvider(const char* id, Core::IEventProvider* provider, TFilter* filter, bool owned) override;
  bool AddObjectsGroup(const char* id, DataModel::IObjectsGroup* group, TFilter* filter, bool owned) override;
  bool AddConstObjectsGroup(const char* id, DataModel::IConstObjectsGroup* group, TFilter* filter, bool owned) override;

  // An object added while the model is disabled, as it is at first, is paused on the spot. Null is
  // ignored.
  void AddPausable(DataModel::IDisconnectAndPause* object, bool owned) override;
  void AddDisconnectable(Core::IDisconnect* object, bool owned) override;
  // Removes each occurrence of the pointer but leaves ownership alone: an object added with owned
  // true is still destroyed by Clear.
  void RemoveDisconnectable(Core::IDisconnect* object) override;
  void AddOwnedObject(Core::IDestroy* object) override;
  // The mark is just the four list sizes. With 5 owned objects at the mark and 3 added later,
  // GetAddedSince answers the last 3; entries held at the mark must therefore not leave in
  // between, or the tail would be counted too short.
  SModelListsMark MarkLists() const override;
  SModelAdditions GetAddedSince(const SModelListsMark& mark) const override;
  // Disconnects disconnectables, then pausables, forgets the proxies and finally deletes the owned
  // objects, each list newest first. The dictionaries are not touched, so ids the item registered
  // need their own RemoveObject.
  void DropAdditions(const SModelAdditions& additions) override;
  ISkinModelExposure& GetRequiredObjects() override { return mRequiredIds; }
  ISkinModelExposure& GetExposedIds() override { return mExposedIds; }
  /// With no proxies: true (nothing refused the switch).
  bool EnableProxyUpdates(bool enable) override;
  bool AddPersistentObject(const char* id, Runtime::IDynamicObject* object, bool notify) override;
  // A null object means the one registered under id. False comes from a null id or an id that is
  // not found.
  bool AddExposedObject(const char* id, Runtime::IDynamicObject* object) override;
  const IConstAppObjectsDictionary& GetExposedObjects() const override { return mExposedObjects; }
  IAppObjectsDictionary& GetExposedObjects() override { return mExposedObjects; }
  const IConstAppObjectsDictionary& GetPersistentObjects() const override { return mPersistentObjects; }
  IAppObjectsDictionary& GetPersistentObjects() override { return mPersistentObjects; }
  const IConstAppObjectsDictionary& GetObjects() const override { return mObjects; }
  IAppObjectsDictionary& GetObjects() override { return mObjects; }
  // Stops the metadata watch first, then removes the entry under whatever ids the exposed and
  // persistent dictionaries use for it, and last from mObjects. An entry "a" exposed as "b" thus
  // loses both. The lists stay as they are, so an owned object behind the entry lives on until
  // Clear or DropAdditions.
  bool RemoveObject(const char* id) override;
  Core::IEventProvider* GetObjectChangedEvent() override { return &mObjectChangedEvent; }
  Core::IEventProvider* GetStateChangedEvent() override { return &mStateChangedEvent; }
  // Disables the model, ends the metadata watches, then disconnects pausables before
  // disconnectables. Dictionaries and owned objects remain, so ids can still be found afterwards,
  // but without their links.
  void DisconnectAll() override;
  // The dictionaries go before the owned objects because their entries refer to those objects. The
  // name, the factories, the parent dictionary and the state context survive.
  void Clear() override;

  /// Writes the object "state".
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// Reads the object "state" and restores it; a partial stream keeps what
  /// it does not carry. False (and, for a full stream, nothing changed) when
  /// the stream has no readable "state".
  bool DeSerialize(Serialization::IReadDataStream* stream) override;
  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnabledChangedEvent; }
  void SetEnabled(bool enabled) override;

  /// Replaces the log of the all-objects dictionary.
  void SetLog(Core::IMessageLog* log) { mObjects.SetMessageLog(log); }

  /// How one add reaches the shared algorithm: the destroy adapter of an
  /// owned object and the faces the lists keep.
  struct SForm {
    // Null when the object is not owned. AddKind uses it up on each path, so a form serves one
    // call.
    Core::IDestroy* ownerAdapter;
    // Set by the wrapper forms; stored only if the id is exposed and the sub-objects succeeded.
    Core::IDisconnect* disconnect;
    DataModel::IProxyValueUpdate* proxy;
    // Set by the timer proxy forms; being non-null also changes the flag given to the kind's Build
    // and the moment the proxy is listed.
    Core::IRefreshTime* refreshTime;
  };

private:
  // The kind table (SkinModelKinds.h) drives the sub-object steps.
  template <class> friend struct SKinds;
  template <class, bool> friend struct SValueKinds;
  template <class, bool> friend struct SStringKinds;
  template <class, bool> friend struct SGroupKinds;
  friend struct SAxes;

  // Order matters: register, describe, take ownership, then add sub-objects. A refused
  // registration skips the description and the sub-objects but not the ownership step. With an id
  // the filter hides, description and sub-objects are still attempted under the same filter.
  template <class TKind> bool AddKind(const char* id, TKind* object, TFilter* filter, bool owned, const SForm& form);
  // Takes over dynamic even when the id is refused, so callers must not use or delete it after a
  // false answer.
  bool Register(const char* id, Runtime::CDynamicObject* dynamic);
  bool AddDescription(const char* id, const char* suffix, const DataModel::Objects::IConstParamInfo* info,
                      TFilter* filter, bool& attempted);
  bool AddValueChanged(const char* id, Core::IValueChangedEventProvider* object, TFilter* filter);
  bool AddParamInfoObjects(const char* id, const DataModel::Objects::IConstParamInfo* info,
                           DataModel::Objects::CParamInfo* writable, TFilter* filter);
  bool AddCapturing(const char* id, Core::IConstCapture* capture, const char* ownerName, TFilter* filter);
  bool AddCaptureCommands(const char* id, Core::ICapture* capture, TFilter* filter);
  bool AddLength(const char* id, DataModel::IConstCaptureString* text, const char* ownerName, TFilter* filter);
  bool AddActionObjects(const char* id, DataModel::Objects::IConstAction* action, TFilter* filter);
  bool AddMetadata(const char* id, const DataModel::IConstObjectInfo* info, TFilter* filter);
  bool AddSubParam(const char* id, DataModel::IConstCaptureParam* wrapper, bool writable, TFilter* filter);
  bool AddSubString(const char* id, DataModel::IConstCaptureString* wrapper, bool writable, TFilter* filter);

  void Watch(Runtime::IDynamicObject* object, bool notify);
  void Unwatch(Runtime::IDynamicObject* object);
  Core::IDestroy* BuildWatchChain(const DataModel::IConstObjectInfo* info, bool notify, int depth);
  // Target of mObjectChangedCommand; turns a change in one object into the model's single event.
  void OnObjectChanged() { mObjectChangedEvent.Notify(); }
  void OnStateChanged() { mStateChangedEvent.Notify(); }

  std::list<DataModel::IDisconnectAndPause*> mPausables;
  // A linked list on purpose: DropAdditions may erase later entries while DisconnectAll iterates,
  // and the iterator at the current entry stays valid, which a vector would not promise.
  std::list<Core::IDisconnect*> mDisconnectables;
  std::list<DataModel::IProxyValueUpdate*> mProxies;
  // Oldest first. Clear deletes from the back, since a sub-object may still refer to its owner,
  // which was added earlier.
  std::list<Core::IDestroy*> mOwnedObjects;
  // Owns the chains. An object must be unwatched before it is destroyed, or its key would dangle
  // here.
  std::unordered_map<const Runtime::IDynamicObject*, Core::IDestroy*> mMetadataWatches;
  System::ITimerProvider* mTimerProvider;
  System::IThreadInvoker* mThreadInvoker;
  CAppObjectsDictionary mPersistentObjects;
  CAppObjectsDictionary mExposedObjects;
  CAppObjectsDictionary mObjects;
  std::string mName;
  Core::CEventProvider mStateChangedEvent;
  Core::CEventProvider mObjectChangedEvent;
  Core::CEventProvider mEnabledChangedEvent;
  Core::TCommand<CSkinModel> mObjectChangedCommand;
  Core::TCommand<CSkinModel> mStateChangedCommand;
  bool mEnabled = false;
  CSkinModelExposure mRequiredIds;
  CSkinModelExposure mExposedIds;
  IAppScriptEngineFactory* mScriptEngineFactory = nullptr;
  // A second pointer to an engine that mOwnedObjects destroys; Clear resets it after the deletion.
  IAppScriptEngine* mScriptEngine = nullptr;
  DataModel::CDynamicObjectBuilder mObjectBuilder;
  int mMetadataDepth = 0;
  const Containers::IConstNamedAttributes* mStateContext = nullptr;
};

} // namespace Wicker::AppEngine
