#include "Wicker/AppEngine/CObjectDataTransfer.h"

#include <cstring>
#include <memory>
#include <span>

#include <platform/gui/ClipboardData.h>

#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/ObjectContent.h"
#include "Wicker/Core/ICapture.h"
#include "Wicker/DataModel/CDataModelPersistencyPolicy.h"
#include "Wicker/DataModel/IFileLoader.h"
#include "Wicker/DataModel/ModelValueSerializers.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/Core/IConstBuffer.h"
#include "Wicker/Serialization/CObjectClipboard.h"
#include "Wicker/Serialization/CXmlDataObject.h"
#include "Wicker/Serialization/IDataStream.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::AppEngine {

namespace {

constexpr const char* kObjectFormatId = "{A94BDC9F-2AAA-4E3B-B357-9653AF2678CC}";
constexpr const char* kContextAttribute = "ApplicativeContext";
constexpr const char* kContentName = "content";

const DataModel::IDataModelPersistencyPolicy* DefaultPolicy() {
  return DataModel::CDataModelPersistencyPolicy::GetDefault();
}

/// The object's content (metadata and value) under "content", as the file
/// and the clipboard entry hold it.
class CContentWriter : public Serialization::ISerialize {
public:
  explicit CContentWriter(Runtime::IDynamicObject* object) : mObject(object) {}
  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    return stream != nullptr && SaveObjectContent(*stream, kContentName, mObject, DefaultPolicy());
  }

private:
  Runtime::IDynamicObject* mObject;
};

class CContentReader : public Serialization::IDeSerialize {
public:
  explicit CContentReader(Runtime::IDynamicObject* object) : mObject(object) {}
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    return stream != nullptr && LoadObjectContent(*stream, kContentName, mObject, DefaultPolicy());
  }

private:
  Runtime::IDynamicObject* mObject;
};

/// While a load or paste writes into the model: the target's gesture is
/// open and the model's alive switch is off, so that watchers can tell the
/// intermediate changes from a user's.
class CLoadBracket {
public:
  CLoadBracket(Runtime::IDynamicObject* target, DataModel::ICaptureParam* alive)
      : mCapture(Runtime::GetInterface<Core::ICapture>(target)), mAlive(alive) {
    if (mCapture != nullptr)
      mCapture->BeginCapture();
    mAliveOff = mAlive != nullptr && mAlive->GetValue() != 0.0;
    if (mAliveOff)
      mAlive->SetValue(0.0);
  }
  ~CLoadBracket() {
    if (mAliveOff)
      mAlive->SetValue(1.0);
    if (mCapture != nullptr)
      mCapture->EndCapture();
  }
  CLoadBracket(const CLoadBracket&) = delete;
  CLoadBracket& operator=(const CLoadBracket&) = delete;

private:
  Core::ICapture* mCapture;
  DataModel::ICaptureParam* mAlive;
  bool mAliveOff = false;
};

/// One name, as the format iterators hand it out.
class COneName : public Containers::IConstValueIterator<const char*> {
public:
  explicit COneName(std::string name) : mName(std::move(name)) {}
  bool IsEnd() const override { return mDone; }
  void SetEnd() override { mDone = true; }
  void First() override { mDone = false; }
  void Next() override { mDone = true; }
  const char* GetValue() const override { return mName.c_str(); }

private:
  std::string mName;
  bool mDone = false;
};

Containers::CNamedAttributes ContextAttributes(const std::string& context) {
  Containers::CNamedAttributes attributes;
  if (!context.empty())
    attributes.SetAttribute(kContextAttribute, context.c_str());
  return attributes;
}

std::string ReadText(const Serialization::IReadDataStream& stream, const char* name, bool& present) {
  char* text = nullptr;
  present = stream.ReadString(name, text) && text != nullptr;
  std::string value = present ? text : "";
  delete[] text;
  return value;
}

bool IsUtf8(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    int extra = *p < 0x80 ? 0 : (*p >> 5) == 6 ? 1 : (*p >> 4) == 14 ? 2 : (*p >> 3) == 30 ? 3 : -1;
    if (extra < 0 || end - p <= extra)
      return extra == 0;
    for (int k = 1; k <= extra; ++k)
      if ((p[k] & 0xC0) != 0x80)
        return false;
    p += extra + 1;
  }
  return true;
}

std::vector<std::string> DroppedPaths(System::IClipboard& data) {
  std::unique_ptr<Core::IConstBuffer> block(data.GetData(System::IClipboard::kFileDropFormat));
  if (!block || block->GetData() == nullptr)
    return {};
  return platform::gui::pathsFromDroppedFiles(
      std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(block->GetData()), std::size_t(block->GetSize())));
}

std::string Extension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : path.substr(dot);
}

} // namespace

std::string GetObjectClipboardType(Runtime::IDynamicObject* object) {
  const char* dataType = GetObjectDataType(object);
  return dataType != nullptr ? std::string(kObjectFormatId) + dataType : std::string();
}

bool SaveObjectToFile(Runtime::IDynamicObject* object, const char* path, const char* applicativeType,
                      const char* context) {
  if (object == nullptr || path == nullptr)
    return false;
  const Containers::CNamedAttributes attributes = ContextAttributes(context != nullptr ? context : "");
  Serialization::CXmlDataObject xml("Export");
  xml.SetContext(&attributes);
  const char* dataType = GetObjectDataType(object);
  // SaveFile writes beside the target and renames: a failed save leaves the
  // file that was there.
  return xml.WriteString("applicative_type", applicativeType != nullptr ? applicativeType : "") &&
         xml.WriteString("data_type", dataType != nullptr ? dataType : "") &&
         SaveObjectContent(xml, kContentName, object, DefaultPolicy()) && xml.SaveFile(path);
}

bool CObjectFileLoader::LoadFromFile(const char* path) {
  if (mObject == nullptr || path == nullptr)
    return false;
  if (auto* loader = Runtime::GetInterface<DataModel::IFileLoader>(mObject); loader != nullptr && loader->Load(path))
    return true;
  const Containers::CNamedAttributes attributes = ContextAttributes(mContext);
  Serialization::CXmlDataObject xml;
  xml.SetContext(&attributes);
  return xml.LoadFile(path) && LoadDocument(xml);
}

bool CObjectFileLoader::LoadFromText(const char* text, long length) {
  if (mObject == nullptr || text == nullptr)
    return false;
  const Containers::CNamedAttributes attributes = ContextAttributes(mContext);
  Serialization::CXmlDataObject xml;
  xml.SetContext(&attributes);
  return xml.Parse(text, length) && LoadDocument(xml);
}

bool CObjectFileLoader::LoadDocument(Serialization::CXmlDataObject& xml) {
  bool present = false;
  const std::string applicative = ReadText(xml, "applicative_type", present);
  if (present && !mApplicativeType.empty() && applicative != mApplicativeType)
    return false;
  const std::string dataType = ReadText(xml, "data_type", present);
  const char* ownType = GetObjectDataType(mObject);
  if (present && ownType != nullptr && dataType != ownType)
    return false;
  CLoadBracket bracket(mObject, mAlive);
  // A model's writable custom properties carry no value reader (their
  // owner restores them with its own state); a file of one is read into
  // the property as one edit.
  auto* property = Runtime::GetInterface<DataModel::ICaptureCustomProperty>(mObject);
  if (property != nullptr && Runtime::GetInterface<Serialization::IValueDeSerialize>(mObject) == nullptr) {
    DataModel::ModelTypedValueDeSerializer<DataModel::ICaptureCustomProperty> reader(property);
    property->BeginCapture();
    const bool read = ReadObjectValue(xml, kContentName, reader);
    property->EndCapture();
    return read;
  }
  return LoadObjectContent(xml, kContentName, mObject, DefaultPolicy());
}

void CObjectDataProvider::SetApplicativeType(const char* type) {
  mApplicativeType = type != nullptr ? type : "";
  UpdateFormat();
}

void CObjectDataProvider::SetObject(Runtime::IDynamicObject* object) {
  mObject = object;
  UpdateFormat();
}

void CObjectDataProvider::UpdateFormat() {
  mFormat.clear();
  Serialization::CObjectClipboard::GetFormatName(GetObjectClipboardType(mObject).c_str(), mApplicativeType.c_str(),
                                                 mFormat);
}

Containers::IConstValueIterator<const char*>* CObjectDataProvider::GetFormats() {
  return new COneName(mFormat);
}

bool CObjectDataProvider::GetData(System::IClipboard& clipboard, const char* format) {
  if (Runtime::GetInterface<Serialization::IValueSerialize>(mObject) == nullptr ||
      (format != nullptr && mFormat != format))
    return false;
  const Containers::CNamedAttributes attributes = ContextAttributes(mContext);
  Serialization::CObjectClipboard objects(clipboard);
  objects.SetContext(&attributes);
  const std::string type = GetObjectClipboardType(mObject);
  return objects.CopyObject(CContentWriter(mObject), type.c_str(),
                            mApplicativeType.empty() ? nullptr : mApplicativeType.c_str());
}

void CObjectDataReceiver::SetApplicativeType(const char* type) {
  mApplicativeType = type != nullptr ? type : "";
  UpdateFormat();
}

void CObjectDataReceiver::SetObject(Runtime::IDynamicObject* object) {
  mObject = object;
  UpdateFormat();
}

void CObjectDataReceiver::UpdateFormat() {
  mFormat.clear();
  Serialization::CObjectClipboard::GetFormatName(GetObjectClipboardType(mObject).c_str(), mApplicativeType.c_str(),
                                                 mFormat);
}

Containers::IConstValueIterator<const char*>* CObjectDataReceiver::GetFormats() {
  return new COneName(mFormat);
}

bool CObjectDataReceiver::CanReceive(System::IClipboard& data) {
  if (Runtime::GetInterface<Serialization::IValueDeSerialize>(mObject) == nullptr)
    return false;
  const Containers::CNamedAttributes attributes = ContextAttributes(mContext);
  Serialization::CObjectClipboard objects(data);
  objects.SetContext(&attributes);
  return objects.CanPaste(GetObjectClipboardType(mObject).c_str(), mApplicativeType.c_str());
}

bool CObjectDataReceiver::Receive(System::IClipboard& data) {
  if (Runtime::GetInterface<Serialization::IValueDeSerialize>(mObject) == nullptr)
    return false;
  const Containers::CNamedAttributes attributes = ContextAttributes(mContext);
  Serialization::CObjectClipboard objects(data);
  objects.SetContext(&attributes);
  CLoadBracket bracket(mObject, mAlive);
  CContentReader reader(mObject);
  return objects.PasteObject(reader, GetObjectClipboardType(mObject).c_str(),
                             mApplicativeType.empty() ? nullptr : mApplicativeType.c_str());
}

Containers::IConstValueIterator<const char*>* CObjectFileDataReceiver::GetFormats() {
  return new COneName(System::IClipboard::kFileDropFormat);
}

bool CObjectFileDataReceiver::AcceptsFile(const std::string& path) const {
  if (mFileTypes.empty() || mFileTypes == "*.*")
    return true;
  // Built by appending: "*" + a temporary made GCC's Release build warn of an
  // overlapping copy (-Wrestrict) that cannot happen.
  std::string pattern = "*";
  pattern.append(Extension(path));
  std::size_t start = 0;
  while (start <= mFileTypes.size()) {
    const std::size_t end = std::min(mFileTypes.find(',', start), mFileTypes.size());
    if (mFileTypes.compare(start, end - start, pattern) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

bool CObjectFileDataReceiver::CanReceive(System::IClipboard& data) {
  if (!data.IsFormatAvailable(System::IClipboard::kFileDropFormat))
    return false;
  const std::vector<std::string> paths = DroppedPaths(data);
  // Files from other programs are named only once they are dropped: until
  // then the offer is taken, and the drop itself checks the file's type.
  if (paths.empty())
    return true;
  return AcceptsFile(paths.front());
}

std::pair<std::string, int> CObjectFileDataReceiver::RelativeToRoots(const std::string& path,
                                                                     const std::vector<std::string>& roots) {
  for (std::size_t i = 0; i < roots.size(); ++i) {
    std::string root = roots[i];
    if (root.empty())
      continue;
    if (root.back() != '/')
      root += '/';
    if (path.compare(0, root.size(), root) == 0)
      return {path.substr(root.size()), int(i)};
  }
  return {path, -1};
}

bool CObjectFileDataReceiver::Receive(System::IClipboard& data) {
  const std::vector<std::string> paths = DroppedPaths(data);
  // Of many files dropped at once, the first is the one loaded.
  if (paths.empty() || !IsUtf8(paths.front()) || !AcceptsFile(paths.front()))
    return false;
  const std::string& path = paths.front();
  if (!mLoader.LoadFromFile(path.c_str()))
    return false;
  if (mPathString != nullptr || mRootIndex != nullptr) {
    const auto [relative, index] = RelativeToRoots(path, mRootPaths);
    if (mRootIndex != nullptr) {
      mRootIndex->BeginCapture();
      mRootIndex->SetValue(double(index));
      mRootIndex->EndCapture();
    }
    if (mPathString != nullptr)
      mPathString->SetValue(relative.c_str());
  }
  if (mNameString != nullptr) {
    const std::size_t slash = path.rfind('/');
    mNameString->SetValue((slash == std::string::npos ? path : path.substr(slash + 1)).c_str());
  }
  return true;
}

void CObjectResetCommand::Execute() {
  const bool enabled = mModel != nullptr && mModel->IsEnabled();
  if (mModel != nullptr)
    mModel->SetEnabled(false);
  if (auto* param = Runtime::GetInterface<DataModel::ICaptureParam>(mObject))
    param->SetValue(param->GetInfo()->GetDefault());
  else if (auto* text = Runtime::GetInterface<DataModel::ICaptureString>(mObject)) {
    const char* initial = text->GetInfo() != nullptr ? text->GetInfo()->GetDefaultValue() : nullptr;
    text->SetValue(initial != nullptr ? initial : "");
  }
  if (enabled)
    mModel->SetEnabled(true);
}

} // namespace Wicker::AppEngine
