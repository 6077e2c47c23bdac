#pragma once

#include <string>
#include <type_traits>

#include "Wicker/Core/IMessageLog.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/ICollection.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"

namespace Wicker::AppEngine {

/// The word that names a kind of source in binding errors.
template <class Source> struct TSourceKind;
#define WICKER_SOURCE_KIND(type, word)                                                                                 \
  template <> struct TSourceKind<type> { static constexpr const char* kWord = word; };
WICKER_SOURCE_KIND(DataModel::ICaptureParam, "parameter")
WICKER_SOURCE_KIND(DataModel::IConstCaptureParam, "read only parameter")
WICKER_SOURCE_KIND(DataModel::ICaptureString, "string")
WICKER_SOURCE_KIND(DataModel::IConstCaptureString, "read only string")
WICKER_SOURCE_KIND(DataModel::ICaptureCurve, "curve")
WICKER_SOURCE_KIND(DataModel::IConstCaptureCurve, "read only curve")
WICKER_SOURCE_KIND(DataModel::ICaptureSurface, "surface")
WICKER_SOURCE_KIND(DataModel::IConstCaptureSurface, "read only surface")
WICKER_SOURCE_KIND(DataModel::ICaptureCustomProperty, "custom property")
WICKER_SOURCE_KIND(DataModel::IConstCaptureCustomProperty, "read only custom property")
WICKER_SOURCE_KIND(DataModel::Objects::IConstAction, "action")
WICKER_SOURCE_KIND(Runtime::IDynamicObject, "object")
WICKER_SOURCE_KIND(Core::IEventProvider, "event")
WICKER_SOURCE_KIND(DataModel::Objects::IConstParamInfo, "parameter info")
WICKER_SOURCE_KIND(DataModel::IConstCollection, "read only collection")
#undef WICKER_SOURCE_KIND

/// Finds a model's objects by identifier and interface, reporting failures
/// as errors (severity 0) to the message log (not owned, may be null). The
/// dictionary (not owned) outlives the finder.
class CObjectFinder {
public:
  CObjectFinder(const Runtime::IConstDynamicObjectsDictionary* objects, Core::IMessageLog* log)
      : mObjects(objects), mLog(log) {}

  /// The object of id offering Source, or null (logged when report is on).
  /// A null id finds nothing.
  template <class Source> Source* Find(const char* id, bool report) const {
    Runtime::IDynamicObject* object = nullptr;
    Source* face = nullptr;
    if (id != nullptr && mObjects != nullptr) {
      if constexpr (std::is_same_v<Source, Runtime::IDynamicObject>)
        face = object = mObjects->FindObject(id);
      else
        face = static_cast<Source*>(mObjects->FindObjectInterface(id, Runtime::TTypeInfo<Source>::GetId(),
                                                                  Runtime::TTypeInfo<Source>::GetIdHash(), &object));
    }
    if (object == nullptr) {
      if (report)
        Report(id, ": Unknown identifier (object does not exist).");
      return nullptr;
    }
    if (face == nullptr && report)
      Report(id, (std::string(": Unknown ") + TSourceKind<Source>::kWord + " identifier (wrong object type).").c_str());
    return face;
  }
  Core::IMessageLog* GetLog() const { return mLog; }

private:
  void Report(const char* id, const char* tail) const {
    if (mLog != nullptr)
      mLog->Log(0, (std::string(id != nullptr ? id : "") + tail).c_str(), 0);
  }

  const Runtime::IConstDynamicObjectsDictionary* mObjects;
  Core::IMessageLog* mLog;
};

} // namespace Wicker::AppEngine
