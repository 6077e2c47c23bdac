#pragma once

#include "Wicker/AppEngine/CObjectFinder.h"
#include "Wicker/Core/IMessageLog.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"

namespace Wicker::AppEngine {

/// Read side of a skin model's dictionary, with the log duplicates go to.
class IConstAppObjectsDictionary : public virtual Runtime::IConstDynamicObjectsDictionary {
public:
  /// Returns the previous log.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  virtual Core::IMessageLog* GetMessageLog() const = 0;

  /// The object of id seen as TKind, or null. With report on and a log,
  /// a missing id logs "<id>: Unknown identifier (object does not exist)."
  /// and an object of another kind "<id>: Unknown <word> identifier (wrong
  /// object type)." (errors, the kind words of TSourceKind); looking up the
  /// dynamic object itself never meets a wrong kind.
  template <class TKind> TKind* GetTypedObject(const char* id, bool report) const {
    return CObjectFinder(this, GetMessageLog()).template Find<TKind>(id, report);
  }
};

class IAppObjectsDictionary : public virtual IConstAppObjectsDictionary,
                              public virtual Runtime::IDynamicObjectsDictionary {};

/// A skin model's dictionary: the plain dictionary, reporting a refused
/// duplicate id to its message log (not owned, may be null) as an error.
/// An id it does not hold is looked up in its parent dictionary, when it
/// has one (the objects an application shares with its skins); iterating
/// and the events cover its own entries only.
class CAppObjectsDictionary : public virtual IAppObjectsDictionary {
public:
  explicit CAppObjectsDictionary(Core::IMessageLog* log = nullptr) : mLog(log) {}

  Runtime::IDynamicObject* FindObject(const char* id) const override {
    Runtime::IDynamicObject* found = mInner.FindObject(id);
    return found != nullptr || mParent == nullptr ? found : mParent->FindObject(id);
  }
  void* FindObjectInterface(const char* id, const char* faceId, std::uint64_t faceHash,
                            Runtime::IDynamicObject** object) const override {
    void* face = mInner.FindObjectInterface(id, faceId, faceHash, object);
    if (*object == nullptr && mParent != nullptr)
      face = mParent->FindObjectInterface(id, faceId, faceHash, object);
    return face;
  }
  /// Not owned; it must outlive this dictionary's lookups. Null: none.
  void SetParent(const Runtime::IConstDynamicObjectsDictionary* parent) { mParent = parent; }
  const Runtime::IConstDynamicObjectsDictionary* GetParent() const { return mParent; }
  Containers::IIterator<Runtime::IDynamicObject>* CreateIterator() const override { return mInner.CreateIterator(); }
  Containers::IConstIterator<Runtime::IDynamicObject>* CreateConstIterator() const override {
    return mInner.CreateConstIterator();
  }
  Containers::IConstValueIterator<const char*>* CreateIdIterator() const override { return mInner.CreateIdIterator(); }
  Core::TIArgEventProvider<Entry>& GetObjectAddedEvent() override { return mInner.GetObjectAddedEvent(); }
  Core::TIArgEventProvider<Entry>& GetObjectRemovedEvent() override { return mInner.GetObjectRemovedEvent(); }
  void Clear() override { mInner.Clear(); }
  bool AddObject(const char* id, Runtime::IDynamicObject* object, int ownership) override;
  void RemoveObject(const char* id) override { mInner.RemoveObject(id); }
  virtual Runtime::IDynamicObject* DetachObject(const char* id, int& ownership) {
    return mInner.DetachObject(id, ownership);
  }

  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = mLog;
    mLog = log;
    return previous;
  }
  Core::IMessageLog* GetMessageLog() const override { return mLog; }

private:
  Runtime::CDynamicObjectsDictionary mInner;
  Core::IMessageLog* mLog;
  const Runtime::IConstDynamicObjectsDictionary* mParent = nullptr;
};

} // namespace Wicker::AppEngine
