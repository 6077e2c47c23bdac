// The derived sub-objects of the skin model: descriptions, change events,
// ranges and texts of a description, capture state and commands, text
// length, action state and the metadata values, each registered under its
// owner's id and a suffix only when the filter wants that id.

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CStringLength.h"
#include "Wicker/CoreUtilities/CEventProviderMux.h"
#include "Wicker/CoreUtilities/TDestroyAdapter.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"

namespace Wicker::AppEngine {

using CoreUtilities::TDestroyAdapter;
using namespace DataModel;
using Objects::CParamInfo;
using Objects::CStringInfo;
using Objects::IConstParamInfo;
using Objects::IConstStringInfo;

namespace {

// A null filter lets every id through. Callers treat an unwanted id as success, so a filtered-out
// sub-object never makes an Add method answer false.
bool Wanted(ISkinModelExposure* filter, const std::string& id) {
  return filter == nullptr || filter->IsExposed(id.c_str());
}

// A missing description or a null name becomes an empty string, so callers can append to it
// freely: an unnamed owner's minimum is then called " Min", with the leading space kept.
std::string OwnerName(const IConstObjectInfo* info) {
  return info != nullptr && info->GetName() != nullptr ? info->GetName() : "";
}

// A boolean state description: type 0, 0..1, default 0, no unit or comment.
void DescribeSwitch(CParamInfo& info, const std::string& name) {
  info.SetType(0);
  info.SetMin(0.0);
  info.SetMax(1.0);
  info.SetDefault(0.0);
  info.SetUnit("");
  info.SetComment("");
  info.SetName(name.c_str());
}

} // namespace

// Answers true both when there is nothing to register and when the registration worked. The
// attempted flag tells the two apart: it is set only once the id has passed the filter and is
// otherwise left as the caller had it, so the caller must initialise it.
bool CSkinModel::AddDescription(const char* id, const char* suffix, const IConstParamInfo* info, TFilter* filter,
                                bool& attempted) {
  const std::string sub = std::string(id) + suffix;
  if (info == nullptr || !Wanted(filter, sub))
    return true;
  attempted = true;
  auto* dynamic = new Runtime::CDynamicObject(1);
  // The cast only drops constness for the call. The interface is published under the const type,
  // so a lookup of this object by type finds the read-only description.
  dynamic->AddInterfaceOf<IConstParamInfo>(const_cast<IConstParamInfo*>(info), false);
  return Register(sub.c_str(), dynamic);
}

// Also run by the sub-object methods below for the wrappers they make, so suffixes stack: the
// minimum of "gain" is "gain.min" and its event is "gain.min.value_changed".
bool CSkinModel::AddValueChanged(const char* id, Core::IValueChangedEventProvider* object, TFilter* filter) {
  const std::string sub = std::string(id) + ".value_changed";
  if (object == nullptr || !Wanted(filter, sub))
    return true;
  return AddEventProvider(sub.c_str(), object->GetValueChangedEvent(), nullptr, false);
}

// Takes over the wrapper whatever happens: it is deleted here when the registration fails and
// handed to mOwnedObjects when it succeeds, so the caller must not touch it afterwards. A false
// answer can also come from the change event alone, in which case the parameter itself stays
// registered.
bool CSkinModel::AddSubParam(const char* id, IConstCaptureParam* wrapper, bool writable, TFilter* filter) {
  // With writable set, the wrapper must really implement ICaptureParam, since a failed cast would
  // hand the builder a null pointer.
  Runtime::CDynamicObject* dynamic = writable ? mObjectBuilder.BuildParam(dynamic_cast<ICaptureParam*>(wrapper), 0)
                                              : mObjectBuilder.BuildConstParam(wrapper, 0);
  if (!Register(id, dynamic)) {
    delete wrapper;
    return false;
  }
  mOwnedObjects.push_back(new TDestroyAdapter<IConstCaptureParam>(wrapper));
  return AddValueChanged(id, wrapper, filter);
}

// The string counterpart of AddSubParam, with the same ownership rule: the wrapper is either
// deleted here or kept in mOwnedObjects, and is gone from the caller's hands either way.
bool CSkinModel::AddSubString(const char* id, IConstCaptureString* wrapper, bool writable, TFilter* filter) {
  Runtime::CDynamicObject* dynamic = writable ? mObjectBuilder.BuildString(dynamic_cast<ICaptureString*>(wrapper), 0)
                                              : mObjectBuilder.BuildConstString(wrapper, 0);
  if (!Register(id, dynamic)) {
    delete wrapper;
    return false;
  }
  mOwnedObjects.push_back(new TDestroyAdapter<IConstCaptureString>(wrapper));
  return AddValueChanged(id, wrapper, filter);
}

// The writable pointer chooses the mode: when it is null the companions only read info, otherwise
// they read and write through it. Names, defaults and the change event are taken from info in both
// modes, so the two pointers are expected to describe the same parameter.
bool CSkinModel::AddParamInfoObjects(const char* id, const IConstParamInfo* info, CParamInfo* writable,
                                     TFilter* filter) {
  if (info == nullptr)
    return true;
  const std::string base = id;
  const std::string owner = OwnerName(info);
  Core::IEventProvider* changed = info->GetEventProvider();
  // One row for each numeric companion. The member pointers let a single loop build all three; get
  // and set serve the writable wrapper, constGet the read-only one.
  struct SBound {
    const char* suffix;
    const char* label;
    double (CParamInfo::*get)() const;
    void (CParamInfo::*set)(double);
    double (IConstParamInfo::*constGet)() const;
  };
  const SBound bounds[] = {
      {".default", " Default", &CParamInfo::GetDefault, &CParamInfo::SetDefault, &IConstParamInfo::GetDefault},
      {".min", " Min", &CParamInfo::GetMin, &CParamInfo::SetMin, &IConstParamInfo::GetMin},
      {".max", " Max", &CParamInfo::GetMax, &CParamInfo::SetMax, &IConstParamInfo::GetMax},
  };
  bool ok = true;
  for (const SBound& b : bounds) {
    const std::string sub = base + b.suffix;
    if (!Wanted(filter, sub))
      continue;
    if (writable != nullptr) {
      // Writable bounds span every finite double: any value may be written.
      auto* w = new TCaptureValueWrapper<CParamInfo, IConstParamInfo, CParamInfo, double, double>(
          writable, b.get, b.set, changed, nullptr);
      CParamInfo& copy = w->GetEditableInfo();
      copy.CopyFrom(info);
      copy.SetName((owner + b.label).c_str());
      copy.SetMin(-DBL_MAX);
      copy.SetMax(DBL_MAX);
      // The default is the bound's value at this moment, not the parameter's own default. For a
      // parameter from -60 to 12, the writable ".max" gets 12 as its default and keeps it when the
      // bound is changed later.
      copy.SetDefault((writable->*b.get)());
      // The call stands before "&& ok" so that it still runs after an earlier failure; swapped,
      // the first failure would skip the remaining companions.
      ok = AddSubParam(sub.c_str(), w, true, filter) && ok;
    } else {
      auto* w = new TConstCaptureValueWrapper<IConstParamInfo, IConstParamInfo, CParamInfo, double>(
          const_cast<IConstParamInfo*>(info), b.constGet, changed, nullptr);
      CParamInfo& copy = w->GetEditableInfo();
      copy.CopyFrom(info);
      copy.SetName((owner + b.label).c_str());
      // A bound's own range is the bound itself.
      if (b.constGet == &IConstParamInfo::GetMin) {
        // CopyFrom already brought in the other end of the range. For a parameter from -60 to 12,
        // ".min" becomes -60 to -60 with default -60, and ".max" becomes 12 to 12 with default 12.
        // The ".default" companion matches neither branch and keeps the copied range and default.
        copy.SetMax(info->GetMin());
        copy.SetDefault(info->GetMin());
      } else if (b.constGet == &IConstParamInfo::GetMax) {
        copy.SetMin(info->GetMax());
        copy.SetDefault(info->GetMax());
      }
      ok = AddSubParam(sub.c_str(), w, false, filter) && ok;
    }
  }
  const std::string unit = base + ".unit";
  if (Wanted(filter, unit)) {
    // The two wrapper templates meet only in IConstCaptureString, which does not give access to
    // the editable description. Both pointers are therefore taken while the concrete type is still
    // known.
    IConstCaptureString* w = nullptr;
    CStringInfo* copy = nullptr;
    if (writable != nullptr) {
      auto* s = new TCaptureValueWrapper<CParamInfo, IConstStringInfo, CStringInfo, const char*, const char*>(
          writable, &CParamInfo::GetUnit, &CParamInfo::SetUnit, changed, nullptr);
      copy = &s->GetEditableInfo();
      w = s;
    } else {
      auto* s = new TConstCaptureValueWrapper<IConstParamInfo, IConstStringInfo, CStringInfo, const char*>(
          const_cast<IConstParamInfo*>(info), &IConstParamInfo::GetUnit, changed, nullptr);
      copy = &s->GetEditableInfo();
      w = s;
    }
    copy->SetName((owner + " Unit").c_str());
    copy->SetDefaultValue(info->GetUnit());
    ok = AddSubString(unit.c_str(), w, writable != nullptr, filter) && ok;
  }
  const std::string name = base + ".name";
  if (Wanted(filter, name)) {
    IConstCaptureString* w = nullptr;
    CStringInfo* copy = nullptr;
    if (writable != nullptr) {
      // The name is reached through the CObjectInfo base rather than CParamInfo, and the read-only
      // branch does the same with IConstObjectInfo.
      auto* s = new TCaptureValueWrapper<CObjectInfo, IConstStringInfo, CStringInfo, const char*, const char*>(
          writable, &CObjectInfo::GetName, &CObjectInfo::SetName, changed, nullptr);
      copy = &s->GetEditableInfo();
      w = s;
    } else {
      auto* s = new TConstCaptureValueWrapper<IConstObjectInfo, IConstStringInfo, CStringInfo, const char*>(
          const_cast<IConstParamInfo*>(info), &IConstObjectInfo::GetName, changed, nullptr);
      copy = &s->GetEditableInfo();
      w = s;
    }
    copy->SetName((owner + " Name").c_str());
    // Uses the owner string instead of asking info again, so a null name gives an empty default.
    copy->SetDefaultValue(owner.c_str());
    ok = AddSubString(name.c_str(), w, writable != nullptr, filter) && ok;
  }
  return ok;
}

// Publishes whether a capture is running as a 0 or 1 parameter. The mux joins the begin and end
// events into one, so listeners hear of both transitions through a single change event.
bool CSkinModel::AddCapturing(const char* id, Core::IConstCapture* capture, const char* ownerName, TFilter* filter) {
  const std::string sub = std::string(id) + ".capturing";
  if (capture == nullptr || !Wanted(filter, sub))
    return true;
  auto* mux = new CoreUtilities::CEventProviderMux(*capture->GetBeginCaptureEvent(), *capture->GetEndCaptureEvent());
  auto* w = new TConstCaptureValueWrapper<Core::IConstCapture, IConstParamInfo, CParamInfo, bool>(
      capture, &Core::IConstCapture::IsCapturing, mux, nullptr);
  // Named after the object's display name, as the other companions are; an
  // object without one lends its published name.
  const bool named = ownerName != nullptr && *ownerName != 0;
  DescribeSwitch(w->GetEditableInfo(), std::string(named ? ownerName : id) + " Capturing");
  // Registers directly instead of through AddSubParam, because a failure here has two objects to
  // free, the wrapper and the mux.
  if (!Register(sub.c_str(), mObjectBuilder.BuildConstParam(w, 0))) {
    delete w;
    delete mux;
    return false;
  }
  // The mux goes first so the wrapper, destroyed later, never reads it.
  mOwnedObjects.push_back(new TDestroyAdapter<CoreUtilities::CEventProviderMux>(mux));
  mOwnedObjects.push_back(new TDestroyAdapter<IConstCaptureParam>(w));
  return AddValueChanged(sub.c_str(), w, filter);
}

// Each command is filtered and registered on its own, so one that fails is deleted and turns the
// answer to false without keeping the other from being published.
bool CSkinModel::AddCaptureCommands(const char* id, Core::ICapture* capture, TFilter* filter) {
  if (capture == nullptr)
    return true;
  struct SCommand {
    const char* suffix;
    const char* name;
    void (Core::ICapture::*run)();
  };
  const SCommand commands[] = {{".BeginCapture", "Begin Capture", &Core::ICapture::BeginCapture},
                               {".EndCapture", "End Capture", &Core::ICapture::EndCapture}};
  bool ok = true;
  for (const SCommand& c : commands) {
    const std::string sub = std::string(id) + c.suffix;
    if (!Wanted(filter, sub))
      continue;
    auto* action = new Objects::CAction(new Core::TCommand<Core::ICapture>(capture, c.run), true);
    action->GetWritableInfo().SetName(c.name);
    if (Register(sub.c_str(), mObjectBuilder.BuildConstAction(action, 0))) {
      mOwnedObjects.push_back(new TDestroyAdapter<Objects::CAction>(action));
    } else {
      delete action;
      ok = false;
    }
  }
  return ok;
}

// The owner's name must not be null here, as it goes straight into a std::string; an empty one is
// fine.
bool CSkinModel::AddLength(const char* id, IConstCaptureString* text, const char* ownerName, TFilter* filter) {
  const std::string sub = std::string(id) + ".length";
  if (text == nullptr || !Wanted(filter, sub))
    return true;
  auto* length = new CStringLength(text);
  // Owned before the registration, whatever it answers.
  mOwnedObjects.push_back(new TDestroyAdapter<CStringLength>(length));
  // The length has no event of its own. It borrows the text's change event, so listeners of the
  // length are notified whenever the text reports a change.
  auto* w = new TConstCaptureValueWrapper<CStringLength, IConstParamInfo, CParamInfo, int>(
      length, &CStringLength::GetLength, text->GetValueChangedEvent(), nullptr);
  CParamInfo& info = w->GetEditableInfo();
  info.SetType(2);
  info.SetMin(0.0);
  info.SetMax(1e16);
  info.SetDefault(0.0);
  info.SetName((std::string(ownerName) + " Length").c_str());
  return AddSubParam(sub.c_str(), w, false, filter);
}

// The action must not be null. Its description may be: the running state is then still published,
// named just " Running", while the name companion is left out.
bool CSkinModel::AddActionObjects(const char* id, Objects::IConstAction* action, TFilter* filter) {
  const Objects::IConstActionInfo* info = action->GetInfo();
  const std::string owner = OwnerName(info);
  bool ok = true;
  const std::string running = std::string(id) + ".running";
  if (Wanted(filter, running)) {
    auto* w = new TConstCaptureValueWrapper<Objects::IConstAction, IConstParamInfo, CParamInfo, bool>(
        action, &Objects::IConstAction::IsRunning, action->GetRunningChangedEvent(), nullptr);
    // The action's name, then " Running".
    DescribeSwitch(w->GetEditableInfo(), owner + " Running");
    ok = AddSubParam(running.c_str(), w, false, filter) && ok;
  }
  const std::string name = std::string(id) + ".name";
  if (info != nullptr && Wanted(filter, name)) {
    auto* s = new TConstCaptureValueWrapper<IConstObjectInfo, IConstStringInfo, CStringInfo, const char*>(
        const_cast<Objects::IConstActionInfo*>(info), &IConstObjectInfo::GetName, info->GetEventProvider(), nullptr);
    s->GetEditableInfo().SetName((owner + " Name").c_str());
    s->GetEditableInfo().SetDefaultValue(owner.c_str());
    ok = AddSubString(name.c_str(), s, false, filter) && ok;
  }
  return ok;
}

namespace {

// Creates the metadata value of name as T; null when M has none of that kind.
template <class T> T* CreateAs(const Runtime::INamedObjectsFactory& metadata, const char* name) {
  // The cast relies on CreateObject answering an object of the very type whose id it was given.
  // The result is a raw pointer, which the caller has to pass on or release.
  return static_cast<T*>(metadata.CreateObject(name, Runtime::TTypeInfo<T>::GetId(), 0));
}

// Copies the names first, so no iterator is open while values are created from the same metadata.
// A null iterator gives an empty list and null names are skipped.
std::vector<std::string> NamesOf(const Runtime::INamedObjectsFactory& metadata) {
  std::vector<std::string> names;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> it(metadata.CreateNamesIterator());
  for (; it && !it->IsEnd(); it->Next())
    if (const char* name = it->GetValue())
      names.emplace_back(name);
  return names;
}

} // namespace

bool CSkinModel::AddMetadata(const char* id, const IConstObjectInfo* info, TFilter* filter) {
  // Metadata may describe itself without end: deeper levels are not made.
  if (info == nullptr || mMetadataDepth >= kMaxMetadataDepth)
    return true;
  const Runtime::IClonableNamedObjectsFactory* metadata = info->GetMetadata();
  if (metadata == nullptr)
    return true;
  bool ok = true;
  // The depth is a member and not an argument, so it also counts levels reached again through the
  // Add methods called below. Nothing may return between here and the decrement, or later calls
  // would start too deep.
  ++mMetadataDepth;
  for (const std::string& name : NamesOf(*metadata)) {
    // A value "color" of the object "gain" is published as "gain.meta.color". The filter is asked
    // before anything is created, so an unwanted value costs only this string.
    const std::string sub = std::string(id) + ".meta." + name;
    if (!Wanted(filter, sub))
      continue;
    const char* n = name.c_str();
    const char* s = sub.c_str();
    // The first kind that can be created wins. Each writable kind is asked for before its const
    // counterpart, because a value that answers both would otherwise be published as read-only.
    if (auto* p = CreateAs<ICaptureParam>(*metadata, n))
      ok = AddParam(s, p, filter, true) && ok;
    else if (auto* cp = CreateAs<IConstCaptureParam>(*metadata, n))
      ok = AddConstParam(s, cp, filter, true) && ok;
    else if (auto* t = CreateAs<ICaptureString>(*metadata, n))
      ok = AddString(s, t, filter, true) && ok;
    else if (auto* ct = CreateAs<IConstCaptureString>(*metadata, n))
      ok = AddConstString(s, ct, filter, true) && ok;
    else if (auto* c = CreateAs<ICaptureCurve>(*metadata, n))
      ok = AddCurve(s, c, filter, true) && ok;
    else if (auto* cc = CreateAs<IConstCaptureCurve>(*metadata, n))
      ok = AddConstCurve(s, cc, filter, true) && ok;
    else if (auto* f = CreateAs<ICaptureSurface>(*metadata, n))
      ok = AddSurface(s, f, filter, true) && ok;
    else if (auto* cf = CreateAs<IConstCaptureSurface>(*metadata, n))
      ok = AddConstSurface(s, cf, filter, true) && ok;
    else if (auto* u = CreateAs<ICaptureCustomProperty>(*metadata, n))
      ok = AddCustomProperty(s, u, filter, true) && ok;
    else if (auto* cu = CreateAs<IConstCaptureCustomProperty>(*metadata, n))
      ok = AddConstCustomProperty(s, cu, filter, true) && ok;
    // A value of no known kind registers nothing and is no failure.
  }
  --mMetadataDepth;
  return ok;
}

} // namespace Wicker::AppEngine
