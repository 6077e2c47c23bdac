// The values of model objects come back from state files and presets
// through the value readers of their dynamic objects. The input is parsed as
// an XML document (the first byte chooses a partial or complete stream) and
// read into a writable parameter, string, curve and surface through the
// IValueDeSerialize each dynamic object offers, then into an object group of
// such members through the group's own reader; what is read is used and
// written again.

#include "FuzzXmlInput.h"
#include "Wicker/DataModel/CObjectsGroup.h"
#include "Wicker/DataModel/CaptureDynamicObjects.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <cstdint>
#include <cstring>
#include <memory>

using namespace Wicker;
using namespace Wicker::DataModel;

namespace {
void Use(const Objects::CCaptureParam& o) { static_cast<void>(o.GetValue() + 1.0); }
void Use(const Objects::CCaptureString& o) { static_cast<void>(std::strlen(o.GetValue() != nullptr ? o.GetValue() : "")); }
void Use(const Objects::CCaptureCurve& o) { static_cast<void>(o.GetValue().Evaluate(0.25)); }
void Use(const Objects::CCaptureSurface& o) { static_cast<void>(o.GetValue().Evaluate(0.25, -0.5)); }

template <class TObject> void ReadInto(Serialization::IReadDataStream& stream) {
  TObject object;
  std::unique_ptr<Runtime::CDynamicObject> dynamic(CreateCaptureDynamicObject(&object, false, 0));
  auto* reader = static_cast<Serialization::IValueDeSerialize*>(
      dynamic->GetInterface(Runtime::TTypeInfo<Serialization::IValueDeSerialize>::GetId()));
  if (reader == nullptr)
    return;
  reader->DeSerialize(&stream);
  Use(object);
  Serialization::CMemDataObject out;
  static_cast<Serialization::IValueSerialize*>(
      dynamic->GetInterface(Runtime::TTypeInfo<Serialization::IValueSerialize>::GetId()))
      ->Serialize(&out);
}
Serialization::IValueDeSerialize* ReaderOf(Runtime::CDynamicObject& dynamic) {
  return static_cast<Serialization::IValueDeSerialize*>(
      dynamic.GetInterface(Runtime::TTypeInfo<Serialization::IValueDeSerialize>::GetId()));
}

void ReadGroup(Serialization::IReadDataStream& stream) {
  Objects::CCaptureParam param;
  Objects::CCaptureString text;
  Objects::CCaptureCurve curve;
  std::unique_ptr<Runtime::CDynamicObject> members[] = {
      std::unique_ptr<Runtime::CDynamicObject>(CreateCaptureDynamicObject(&param, false, 0)),
      std::unique_ptr<Runtime::CDynamicObject>(CreateCaptureDynamicObject(&text, false, 0)),
      std::unique_ptr<Runtime::CDynamicObject>(CreateCaptureDynamicObject(&curve, false, 0))};
  CObjectsGroup group;
  group.AddObject("param", members[0].get());
  group.AddObject("text", members[1].get());
  group.AddObject("curve", members[2].get());
  std::unique_ptr<Runtime::CDynamicObject> dynamic(CreateCaptureDynamicObject(&group, false, 0));
  ReaderOf(*dynamic)->DeSerialize(&stream);
  Use(param);
  Use(text);
  Use(curve);
  Serialization::CMemDataObject out;
  static_cast<Serialization::IValueSerialize*>(
      dynamic->GetInterface(Runtime::TTypeInfo<Serialization::IValueSerialize>::GetId()))
      ->Serialize(&out);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CFuzzXmlInput input;
  if (!input.Parse(data, size))
    return 0;
  Serialization::CXmlDataObject& xml = input.Xml();
  ReadInto<Objects::CCaptureParam>(xml);
  ReadInto<Objects::CCaptureString>(xml);
  ReadInto<Objects::CCaptureCurve>(xml);
  ReadInto<Objects::CCaptureSurface>(xml);
  ReadGroup(xml);
  return 0;
}
