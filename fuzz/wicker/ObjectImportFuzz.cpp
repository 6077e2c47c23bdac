// Object files and object clipboard entries are outside data: the first byte
// picks the reader and the target. Byte % 3 == 0: the rest is a dropped-files
// block read for its first file; 1: the rest is the text of an object file,
// loaded by the load action's reader; 2: the rest is a clipboard entry
// offered under the paste's format name. The targets (byte / 3 % 5) are a
// parameter, a string, a parameter with nested writable metadata, a group
// of both and a writable custom property (read from files as one edit);
// every load runs with and without an applicative type.

#include <cstdint>
#include <string>

#include "Wicker/AppEngine/CObjectDataTransfer.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/ObjectContent.h"
#include "Wicker/DataModel/CObjectsGroup.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/System/CMemClipboard.h"
#include "Wicker/System/DroppedFiles.h"

using namespace Wicker;

namespace {

DataModel::Objects::CCaptureParam* Param(double max, const DataModel::Objects::CMTSharedMetadata* metadata) {
  auto* param = new DataModel::Objects::CCaptureParam;
  param->GetEditableInfo().SetMax(max);
  if (metadata != nullptr)
    param->GetEditableInfo().SetMetadata(metadata);
  return param;
}

/// The model the readers write into, built once: building a skin model per
/// input would take most of the run.
struct SModel {
  AppEngine::CSkinModel model{nullptr, nullptr, nullptr, nullptr};
  SModel() {
    DataModel::Objects::CMTSharedMetadata inner;
    inner.AddLocked(false);
    DataModel::Objects::CParamInfo rangeInfo(0, 0.0, 4.0, 3.0);
    rangeInfo.SetMetadata(&inner);
    DataModel::Objects::CMTSharedMetadata metadata;
    metadata.AddLocked(true);
    metadata.AddLockContext("Preset");
    metadata.AddParam("range", &rangeInfo);
    model.AddParam("gain", Param(10, nullptr), nullptr, true);
    model.AddString("name", static_cast<DataModel::ICaptureString*>(new DataModel::Objects::CCaptureString), nullptr,
                    true);
    model.AddParam("meta", Param(1, &metadata), nullptr, true);
    auto* group = new DataModel::CObjectsGroup;
    group->AddObject("g", model.GetObjects().FindObject("gain"));
    group->AddObject("m", model.GetObjects().FindObject("meta"));
    model.AddObjectsGroup("group", group, nullptr, true);
    model.AddCustomProperty(
        "property", static_cast<DataModel::ICaptureCustomProperty*>(new DataModel::Objects::CCaptureCustomProperty),
        nullptr, true);
  }
  Runtime::IDynamicObject* Target(int index) {
    const char* ids[] = {"gain", "name", "meta", "group", "property"};
    return model.GetObjects().FindObject(ids[index % 5]);
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const std::uint8_t* rest = data + 1;
  const std::size_t length = size - 1;
  const int reader = data[0] % 3;
  if (reader == 0) {
    std::string path;
    System::ParseDroppedFilePath(rest, length, path);
    System::CMemClipboard clipboard;
    if (length > 0)
      clipboard.SetData(rest, static_cast<std::int32_t>(length), System::IClipboard::kFileDropFormat);
    System::GetDroppedFilePath(clipboard, path);
    return 0;
  }
  static SModel model;
  Runtime::IDynamicObject* target = model.Target(data[0] / 3);
  for (const char* type : {"", "Preset"}) {
    if (reader == 1) {
      AppEngine::CObjectFileLoader loader;
      loader.SetObject(target);
      loader.SetApplicativeType(type);
      loader.SetContext(type);
      loader.LoadFromText(reinterpret_cast<const char*>(rest), static_cast<long>(length));
      continue;
    }
    AppEngine::CObjectDataReceiver receiver;
    receiver.SetObject(target);
    receiver.SetApplicativeType(type);
    receiver.SetContext(type);
    std::string format = "_FennickAudio_-[";
    format += type;
    format += "]-{A94BDC9F-2AAA-4E3B-B357-9653AF2678CC}";
    const char* dataType = AppEngine::GetObjectDataType(target);
    format += dataType != nullptr ? dataType : "";
    System::CMemClipboard clipboard;
    if (length > 0)
      clipboard.SetData(rest, static_cast<std::int32_t>(length), format.c_str());
    if (receiver.CanReceive(clipboard))
      receiver.Receive(clipboard);
  }
  return 0;
}
