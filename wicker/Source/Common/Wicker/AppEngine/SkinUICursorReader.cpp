// The "cursor" attribute: a system cursor by name or a cursor file.
#include <cstring>
#include <memory>
#include <string>

#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/GUI/CCursor.h"

namespace Wicker::AppEngine {

namespace {

struct SSystemCursor {
  const char* name;
  int kind;
};

// Compared in this order, case-sensitively.
constexpr SSystemCursor kSystemCursors[] = {
    {"normal", 0},        {"hand", 1}, {"cross", 2}, {"size", 5},   {"size_h", 6},   {"size_v", 7}, {"size_up_left", 8},
    {"size_up_right", 9}, {"wait", 3}, {"no", 10},   {"Ibeam", 12}, {"working", 11}, {"up", 4},     {"open_hand", 13},
};

} // namespace

GUI::ICursor* CSkinUIElementsHandler::ReadCursor(const TAttributes& attributes) {
  // Resolution would turn an empty value into the root folder.
  if (const char* given = attributes.GetValue("cursor"); given == nullptr || *given == 0)
    return nullptr;
  std::unique_ptr<char[]> resolved(mParser->GetFileAttribute(attributes, "cursor", nullptr, nullptr));
  if (!resolved || resolved[0] == 0)
    return nullptr;
  const std::string value = resolved.get();
  // The resolution may have put a folder in front of the marker.
  constexpr const char* kMarker = "system::";
  const std::size_t at = value.find(kMarker);
  if (at == std::string::npos) {
    if (GUI::HCURSOR handle = GUI::LoadCursorFile(value.c_str()))
      return new GUI::CCursor(handle);
    mModelFactory.Log(1, "'" + value + "': could not load cursor. Using default cursor instead.");
    return nullptr;
  }
  const std::string name = value.substr(at + std::strlen(kMarker));
  for (const SSystemCursor& row : kSystemCursors)
    if (name == row.name)
      return GUI::CCursor::CreateSystemCursor(row.kind);
  mModelFactory.Log(1, "'" + name + "': unknown system cursor. Using default cursor instead.");
  return nullptr;
}

} // namespace Wicker::AppEngine
