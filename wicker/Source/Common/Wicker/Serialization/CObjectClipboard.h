#pragma once

#include <string>

#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Serialization/IDataStream.h"
#include "Wicker/System/IClipboard.h"

namespace Wicker::Serialization {

/// Copies serialisable objects to a clipboard and pastes them back, as the
/// text of an XML document (root "ClipboardData": "DataType", the class id,
/// and the object's values under "Data") stored under the format
/// "_FennickAudio_-[" + category + "]-" + type.
class IObjectClipboard {
public:
  virtual bool Empty() = 0;
  virtual bool CopyObject(const ISerialize& object, const char* type, const char* category) = 0;
  /// Also writes "DataType"; a null type names the format by the object's id.
  virtual bool CopyTypedObject(const ITypeSerializable& object, const char* type, const char* category) = 0;
  /// A null category accepts any; a null type any type.
  virtual bool CanPaste(const char* type, const char* category) = 0;
  virtual bool CanCreateObject(const char* type, const char* category) = 0;
  virtual bool PasteObject(IDeSerialize& object, const char* type, const char* category) = 0;
  virtual ~IObjectClipboard() = default;
};

/// The object clipboard over a clipboard (not owned), for one copy or paste
/// on the GUI thread. Clipboard content is outside data: it is parsed with
/// its stored length (it need not end with a zero) and any damage gives
/// false.
class CObjectClipboard : public virtual IObjectClipboard {
public:
  static constexpr const char* kPrefix = "_FennickAudio_-[";

  explicit CObjectClipboard(System::IClipboard& clipboard) : mClipboard(clipboard) {}

  /// Appends the format name of (type, category) to name.
  static void GetFormatName(const char* type, const char* category, std::string& name);
  /// Attributes every XML data object built here answers as its context.
  void SetContext(const Containers::IConstNamedAttributes* context) { mContext = context; }

  bool Empty() override { return mClipboard.Empty(); }
  bool CopyObject(const ISerialize& object, const char* type, const char* category) override;
  bool CopyTypedObject(const ITypeSerializable& object, const char* type, const char* category) override;
  bool CanPaste(const char* type, const char* category) override;
  bool CanCreateObject(const char* type, const char* category) override;
  bool PasteObject(IDeSerialize& object, const char* type, const char* category) override;

  /// A new object of the class named by the first serving format's
  /// "DataType", created as interface I and filled from the clipboard; null
  /// when that fails. Owned by the caller.
  template <class I> I* CreateObject(const char* category) {
    const char* wanted = Runtime::GetInterfaceIdOf<I>();
    std::string classId;
    if (!FindDataType(wanted, category, classId))
      return nullptr;
    I* object = static_cast<I*>(Runtime::CreateObject(classId.c_str(), wanted));
    IDeSerialize* reader = dynamic_cast<IDeSerialize*>(object);
    if (object != nullptr && (reader == nullptr || !PasteObject(*reader, wanted, category))) {
      delete object;
      return nullptr;
    }
    return object;
  }

private:
  /// The type part of a qualifying format name, or false.
  static bool Qualifies(const char* format, const char* category, std::string& type);
  static bool Serves(const std::string& formatType, const char* wanted);
  bool Store(const ISerialize& object, const char* dataType, const char* type, const char* category);
  /// The first format that qualifies and serves type; false when none.
  bool FindFormat(const char* type, const char* category, std::string& format, std::string& formatType);
  bool FindDataType(const char* wanted, const char* category, std::string& classId);

  System::IClipboard& mClipboard;
  const Containers::IConstNamedAttributes* mContext = nullptr;
};

} // namespace Wicker::Serialization
