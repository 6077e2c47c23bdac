#include "Wicker/AppEngine/AttributeReaders.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include <platform/os/ClassicLocale.h>

#include "Wicker/AppEngine/SkinPaths.h"

namespace Wicker::AppEngine {

namespace {

int RoundedToInt(double value) {
  if (!(value == value))
    return 0;
  const double held = std::clamp(value, -1.0e9, 1.0e9);
  return static_cast<int>(held < 0 ? held - 0.5 : held + 0.5);
}

} // namespace

int UnitsToPixels(double units, double scale) {
  return RoundedToInt(units * scale);
}

int PixelsToUnits(int pixels, double scale) {
  if (!(scale > 0.0))
    return 0;
  return RoundedToInt(pixels / scale);
}

bool AttributeEquals(const Containers::IConstNamedAttributes& attributes, const char* name, const char* text) {
  const char* value = attributes.GetValue(name);
  return value != nullptr && text != nullptr && std::strcmp(value, text) == 0;
}

int GetIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue) {
  const char* value = attributes.GetValue(name);
  if (value == nullptr)
    return defaultValue;
  char* end = nullptr;
  const long number = platform::os::parseLongClassic(value, &end, 10);
  return end == value ? defaultValue : static_cast<int>(number);
}

double GetDoubleAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, double defaultValue) {
  const char* value = attributes.GetValue(name);
  if (value == nullptr)
    return defaultValue;
  char* end = nullptr;
  const double number = platform::os::parseDoubleClassic(value, &end);
  return end == value ? defaultValue : number;
}

float GetFloatAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, float defaultValue) {
  const char* value = attributes.GetValue(name);
  if (value == nullptr)
    return defaultValue;
  char* end = nullptr;
  const double number = platform::os::parseDoubleClassic(value, &end);
  return end == value ? defaultValue : static_cast<float>(number);
}

CRGBColor GetColorAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                            CRGBColor defaultValue) {
  const char* value = attributes.GetValue(name);
  if (value == nullptr || std::strchr(value, '#') == nullptr || value[0] == 0)
    return defaultValue;
  // The text after the first character, as the value is expected to begin
  // with "#".
  char* end = nullptr;
  const unsigned long n = static_cast<unsigned long>(platform::os::parseLongClassic(value + 1, &end, 16)) & 0xFFFFFFul;
  CRGBColor color;
  color.red = static_cast<unsigned char>(n >> 16 & 0xFF);
  color.green = static_cast<unsigned char>(n >> 8 & 0xFF);
  color.blue = static_cast<unsigned char>(n & 0xFF);
  return color;
}

char* GetPathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, const char* baseFolder) {
  const char* value = attributes.GetValue(name);
  if (value == nullptr)
    return nullptr;
  const std::string path = SkinPaths::MakeAbsolute(value, baseFolder != nullptr ? baseFolder : "");
  char* result = new char[path.size() + 1];
  std::memcpy(result, path.c_str(), path.size() + 1);
  return result;
}

void CopyAttributesWithPrefix(const Containers::IConstNamedAttributes& attributes, Containers::INamedAttributes& target,
                              const char* prefix) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes.CreateNameIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.CreateValueIterator());
  if (!names || !values)
    return;
  const std::size_t length = prefix != nullptr ? std::strlen(prefix) : 0;
  for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next()) {
    const char* key = names->GetValue();
    if (length == 0)
      target.SetAttribute(key, values->GetValue());
    else if (std::strncmp(key, prefix, length) == 0)
      target.SetAttribute(key + length, values->GetValue());
  }
}

} // namespace Wicker::AppEngine
