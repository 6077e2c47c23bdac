// Files dropped by other programs and persistent sub-skin data from presets
// are outside data. The first byte picks the reader: even, the rest is a
// dropped-files block offered to a file receiver with file types and roots
// (its object absent, so no file is opened); odd, the rest is the XML text
// of a sub-skin's stored data.

#include <cstdint>
#include <span>
#include <string>

#include "Wicker/AppEngine/CObjectDataTransfer.h"
#include "Wicker/AppEngine/CSubSkinPersistentData.h"
#include "Wicker/Serialization/CXmlDataObject.h"
#include "Wicker/System/CMemClipboard.h"

using namespace Wicker;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if ((data[0] & 1) == 0) {
    System::CMemClipboard clipboard;
    if (!rest.empty())
      clipboard.SetData(rest.data(), static_cast<std::int32_t>(rest.size()), System::IClipboard::kFileDropFormat);
    const char* types[] = {"", "*.*", "*.preset,*.fxp", "*"};
    AppEngine::CObjectFileDataReceiver receiver;
    receiver.SetFileTypes(types[(data[0] >> 1) & 3]);
    receiver.SetRootPaths({"/tmp", "presets", "/", ""});
    if (receiver.CanReceive(clipboard))
      receiver.Receive(clipboard);
    return 0;
  }
  Serialization::CXmlDataObject xml;
  if (!xml.Parse(reinterpret_cast<const char*>(rest.data()), static_cast<long>(rest.size())))
    return 0;
  AppEngine::CSubSkinPersistentData value;
  if (value.DeSerialize(&xml)) {
    Serialization::CXmlDataObject out;
    value.Serialize(&out);
  }
  return 0;
}
