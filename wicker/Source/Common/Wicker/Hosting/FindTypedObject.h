#pragma once

#include <cstdint>

#include "Wicker/Core/CTextHash.h"
#include "Wicker/Core/IMessageLog.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/Runtime/CDynamicObject.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"
#include "Wicker/Runtime/INamedObjectsFactory.h"

namespace Wicker::GUI {
class IWidget;
/// The interface id under which an object offers its widget.
inline constexpr const char* kWidgetInterfaceId = "{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}";
} // namespace Wicker::GUI

namespace Wicker::Audio::PluginHost {

/// The interface id each lookup asks for. Only the seven interfaces that skin
/// actions resolve have one, so FindTypedObject exists for them alone.
template <class I> struct TLookupInterface;
template <class I> struct TLookupTypeInfo {
  static const char* Id() { return Runtime::TTypeInfo<I>::GetId(); }
};
template <> struct TLookupInterface<DataModel::ICaptureParam> : TLookupTypeInfo<DataModel::ICaptureParam> {};
template <> struct TLookupInterface<DataModel::IConstCaptureParam> : TLookupTypeInfo<DataModel::IConstCaptureParam> {};
template <> struct TLookupInterface<DataModel::ICaptureString> : TLookupTypeInfo<DataModel::ICaptureString> {};
template <> struct TLookupInterface<DataModel::ICaptureCustomProperty>
    : TLookupTypeInfo<DataModel::ICaptureCustomProperty> {};
template <> struct TLookupInterface<DataModel::IConstCaptureCustomProperty>
    : TLookupTypeInfo<DataModel::IConstCaptureCustomProperty> {};
template <> struct TLookupInterface<Runtime::INamedObjectsFactory> {
  static const char* Id() { return Runtime::kNamedObjectsFactoryId; }
};
template <> struct TLookupInterface<GUI::IWidget> {
  static const char* Id() { return GUI::kWidgetInterfaceId; }
};

/// The untyped step: the interface faceId of the object registered under id
/// in dictionary (not null), or null. With a log, an unknown id adds the error
/// (severity 0, detail level 0) id + ": Unknown identifier (object does not
/// exist).", an object without the interface id + ": Unknown " + kind +
/// " identifier (wrong object type)."; nothing is logged on success. A null
/// id is looked up as the empty id.
void* FindObjectInterface(const Runtime::IConstDynamicObjectsDictionary* dictionary, const char* id,
                          Core::IMessageLog* log, const char* kind, const char* faceId);

/// The object of id in dictionary seen as I, or null (reported to log, which
/// may be null, as FindObjectInterface does). kind is the caller's word for
/// what it looked for ("object", "parameter", "writable parameter", ...). The
/// result stays owned by the dictionary's owner. Reads only; takes no lock.
template <class I> I* FindTypedObject(const Runtime::IConstDynamicObjectsDictionary* dictionary, const char* id,
                                      Core::IMessageLog* log, const char* kind) {
  return static_cast<I*>(FindObjectInterface(dictionary, id, log, kind, TLookupInterface<I>::Id()));
}

} // namespace Wicker::Audio::PluginHost
