/*
 * Cuts a system cursor's kind name out of a skin's cursor value and maps such a name to its number
 * by a linear search.
 */
#include "Wicker/GUI/SystemCursorNames.h"

#include <utility>

namespace Wicker::GUI {

namespace {

// In the order skins' names are compared.
constexpr std::pair<std::string_view, int> kNames[] = {
    {"normal", 0},        {"hand", 1}, {"cross", 2}, {"size", 5},   {"size_h", 6},   {"size_v", 7}, {"size_up_left", 8},
    {"size_up_right", 9}, {"wait", 3}, {"no", 10},   {"Ibeam", 12}, {"working", 11}, {"up", 4},     {"open_hand", 13},
};

} // namespace

bool FindSystemCursorName(std::string_view value, std::string_view& name) {
  const std::size_t at = value.find(kSystemCursorPrefix);
  if (at == std::string_view::npos)
    return false;
  // A view into value's own characters: "cursors/system::hand" matches at 8, and the name starts
  // at 16.
  name = value.substr(at + kSystemCursorPrefix.size());
  return true;
}

int SystemCursorKindOf(std::string_view name) {
  for (const auto& [text, kind] : kNames)
    if (text == name)
      return kind;
  return -1;
}

} // namespace Wicker::GUI
