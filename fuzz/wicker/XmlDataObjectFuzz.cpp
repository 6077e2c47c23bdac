// XML documents (presets, settings, state chunks, clipboard texts) are
// outside data. The input is parsed as a document and read by the readers
// of the memory object, the model state and plain values of every kind.

#include "Wicker/AppEngine/CModelState.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <cstdint>
#include <string>

using namespace Wicker;
using namespace Wicker::Serialization;

namespace {
struct CQuietLog : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  const bool partial = (data[0] & 1) != 0;
  CQuietLog log;
  CXmlDataObject xml("Preset", data[0] >> 1 & 3);
  xml.SetMessageLog(&log);
  if (!xml.Parse(reinterpret_cast<const char*>(data + 1), static_cast<long>(size - 1)))
    return 0;
  xml.SetPartial(partial);

  CMemDataObject memory;
  memory.DeSerialize(&xml);
  xml.ReadObject("state", memory);
  AppEngine::CModelState state;
  xml.ReadObject("state", state);
  state.DeSerialize(&xml);

  std::int32_t i = 0;
  std::int64_t l = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  char* text = nullptr;
  void* bytes = nullptr;
  std::int32_t byteCount = 0;
  xml.ReadInt("a", i);
  xml.ReadInt64("a", l);
  xml.ReadFloat("a", f);
  xml.ReadDouble("a", d);
  xml.ReadBool("a", b);
  if (xml.ReadString("a", text))
    delete[] text;
  if (xml.ReadData("a", bytes, byteCount))
    delete[] static_cast<std::uint8_t*>(bytes);
  std::uint64_t need = 0;
  if (xml.ReadDataInto("a", nullptr, need) && need <= 1 << 20) {
    std::string buffer(need, '\0');
    xml.ReadDataInto("a", buffer.data(), need);
  }
  // What was read writes back out.
  CXmlDataObject out("Root");
  out.WriteObject("memory", memory);
  out.WriteObject("state", state);
  char* printed = nullptr;
  out.ToText(printed);
  delete[] printed;
  return 0;
}
