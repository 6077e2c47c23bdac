#pragma once
// The value of one data-model object carried between widgets, editors and
// files: a provider writes it to a clipboard (a drag's data), a receiver
// reads it back into another object, a file receiver loads it from a
// dropped file, and a reset command puts it back to its default after a
// move. The object's value travels under "content", tagged with an
// applicative type that keeps unrelated data apart and the object's data
// type.

#include <string>
#include <vector>

#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/GUI/IDragDrop.h"
#include "Wicker/Runtime/IDynamicObject.h"

namespace Wicker::Serialization {
class CXmlDataObject;
}

namespace Wicker::AppEngine {

class ISkinModel;

/// The clipboard type of an object: the object format id followed by the
/// type id of the object's kind (parameter, string, curve, surface, custom
/// property); empty for other objects.
std::string GetObjectClipboardType(Runtime::IDynamicObject* object);

/// Writes the object's value to path as an "Export" document with its
/// applicative type and data type. False when the object has no value
/// writer or the file cannot be written.
bool SaveObjectToFile(Runtime::IDynamicObject* object, const char* path, const char* applicativeType,
                      const char* context);

/// Reads a file written by SaveObjectToFile into target: refused (false,
/// target untouched) when the file's applicative type differs from a
/// non-empty applicativeType, or its data type from the target's.
class CObjectFileLoader {
public:
  void SetApplicativeType(const char* type) { mApplicativeType = type != nullptr ? type : ""; }
  void SetContext(const char* context) { mContext = context != nullptr ? context : ""; }
  void SetObject(Runtime::IDynamicObject* object) { mObject = object; }
  /// The model's alive switch: off while the value is read, so that the
  /// model does not react to half-loaded values.
  void SetAlive(DataModel::ICaptureParam* alive) { mAlive = alive; }
  Runtime::IDynamicObject* GetObject() const { return mObject; }
  bool LoadFromFile(const char* path);
  /// As LoadFromFile, from the text of a file (length bytes; -1: up to a
  /// zero), for targets without a file reader of their own.
  bool LoadFromText(const char* text, long length);

private:
  bool LoadDocument(Serialization::CXmlDataObject& xml);
  std::string mApplicativeType;
  std::string mContext;
  Runtime::IDynamicObject* mObject = nullptr;
  DataModel::ICaptureParam* mAlive = nullptr;
};

/// Offers the object's value under its one format name.
class CObjectDataProvider : public GUI::IClipboardDataProvider {
public:
  void SetContext(const char* context) { mContext = context != nullptr ? context : ""; }
  void SetApplicativeType(const char* type);
  void SetObject(Runtime::IDynamicObject* object);
  const std::string& GetFormatName() const { return mFormat; }

  Containers::IConstValueIterator<const char*>* GetFormats() override;
  /// format null: the provider's own; another name: false.
  bool GetData(System::IClipboard& clipboard, const char* format) override;

private:
  void UpdateFormat();
  std::string mContext;
  std::string mApplicativeType;
  Runtime::IDynamicObject* mObject = nullptr;
  std::string mFormat;
};

/// Reads an object's value written by a provider of the same data type and
/// (when its own is not empty) the same applicative type.
class CObjectDataReceiver : public GUI::IClipboardDataReceiver {
public:
  void SetContext(const char* context) { mContext = context != nullptr ? context : ""; }
  void SetApplicativeType(const char* type);
  void SetObject(Runtime::IDynamicObject* object);
  void SetAlive(DataModel::ICaptureParam* alive) { mAlive = alive; }

  Containers::IConstValueIterator<const char*>* GetFormats() override;
  bool CanReceive(System::IClipboard& data) override;
  bool Receive(System::IClipboard& data) override;

private:
  void UpdateFormat();
  std::string mContext;
  std::string mApplicativeType;
  Runtime::IDynamicObject* mObject = nullptr;
  DataModel::ICaptureParam* mAlive = nullptr;
  std::string mFormat;
};

/// Files dropped on a widget: the first file loads the object when its
/// extension is among the file types; its path below the first matching
/// root and its name go into two strings. Roots and names are compared
/// byte for byte with "/" separators (a root without a trailing "/" gets
/// one).
class CObjectFileDataReceiver : public GUI::IClipboardDataReceiver {
public:
  CObjectFileLoader& GetLoader() { return mLoader; }
  /// "," separated "*.ext" patterns; empty or "*.*" accepts any file.
  void SetFileTypes(const char* types) { mFileTypes = types != nullptr ? types : ""; }
  void SetRootPaths(std::vector<std::string> roots) { mRootPaths = std::move(roots); }
  void SetPathString(DataModel::ICaptureString* path) { mPathString = path; }
  void SetNameString(DataModel::ICaptureString* name) { mNameString = name; }
  void SetRootIndexParam(DataModel::ICaptureParam* index) { mRootIndex = index; }

  Containers::IConstValueIterator<const char*>* GetFormats() override;
  /// Files not named yet (another program's drag before its drop) are
  /// taken; named ones by the first file's extension.
  bool CanReceive(System::IClipboard& data) override;
  /// The first file, when its extension is among the file types.
  bool Receive(System::IClipboard& data) override;
  bool AcceptsFile(const std::string& path) const;

  /// path below the first root that holds it, and that root's index; the
  /// full path and -1 when none does.
  static std::pair<std::string, int> RelativeToRoots(const std::string& path, const std::vector<std::string>& roots);

private:
  CObjectFileLoader mLoader;
  std::string mFileTypes;
  std::vector<std::string> mRootPaths;
  DataModel::ICaptureString* mPathString = nullptr;
  DataModel::ICaptureString* mNameString = nullptr;
  DataModel::ICaptureParam* mRootIndex = nullptr;
};

/// After a move: the object back to its default, with the model disabled
/// meanwhile so that the reset is not taken for a user's change.
class CObjectResetCommand : public Core::ICommand {
public:
  CObjectResetCommand(ISkinModel* model, Runtime::IDynamicObject* object) : mModel(model), mObject(object) {}
  void Execute() override;

private:
  ISkinModel* mModel;
  Runtime::IDynamicObject* mObject;
};

} // namespace Wicker::AppEngine
