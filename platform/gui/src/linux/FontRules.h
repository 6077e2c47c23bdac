// The module's own fontconfig configuration as XML: the system font folders,
// the system caches and our substitutions of the Windows faces the skins and
// dialogs name. Nothing of the user's or the machine's fonts.conf is read.
#pragma once

#include <string>
#include <string_view>

namespace platform::gui::fonts {

struct Substitution {
  std::string_view from;
  std::string_view to;
};

/// Windows and generic names to DejaVu families; unknown names end at DejaVu Sans.
extern const Substitution kSubstitutions[];
extern const std::size_t kSubstitutionCount;
constexpr std::string_view kFallbackFamily = "DejaVu Sans";

/// The whole document for FcConfigParseAndLoadFromMemory.
std::string configurationXml();

} // namespace platform::gui::fonts
