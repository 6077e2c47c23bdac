// Value formats, templates and typed texts come from skins and presets (user
// files). Input: one settings byte, an 8-byte value, then up to four
// zero-separated texts: content, number format, value format, text to parse
// (also used as an enumeration's name list).

#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/Objects/CNumberFormat.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Wicker::DataModel::Objects;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9)
    return 0;
  const std::uint8_t settings = data[0];
  double value = 0;
  std::memcpy(&value, data + 1, sizeof value);
  std::vector<std::string> texts;
  std::string current;
  for (std::size_t i = 9; i < size && texts.size() < 4; ++i) {
    if (data[i] == 0) {
      texts.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  texts.push_back(current);
  texts.resize(4);

  CParamValueToText converter(texts[1].c_str(), (settings & 1) != 0, texts[0].c_str());
  converter.SetDropTrailingZeros((settings & 2) != 0);
  converter.SetAddSpaceAfterValue((settings & 4) != 0);
  converter.SetSignificantDigits(static_cast<int>(settings >> 4) - 4);
  if (settings & 8)
    converter.SetValueFormat(texts[2].c_str());
  (void)IsValidNumberFormat(texts[1].c_str());
  (void)IsValidValueFormat(texts[2].c_str());

  char* text = nullptr;
  converter.ValueToText(value, &text);
  delete[] text;
  double parsed = 0;
  converter.TextToValue(texts[3].c_str(), &parsed);

  CEnumToText names(texts[3].c_str(), static_cast<int>(settings) - 128);
  char* name = nullptr;
  names.ValueToText(value, &name);
  delete[] name;
  names.TextToValue(texts[0].c_str(), &parsed);
  return 0;
}
