#include "Wicker/AppEngine/SkinFonts.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <platform/gui/Fonts.h>

namespace Wicker::AppEngine {

bool AddSkinFont(const char* path) {
  // Only plain files: a folder means nothing and a pipe would block the
  // font reader for good.
  std::error_code error;
  if (path == nullptr || *path == 0 || !std::filesystem::is_regular_file(path, error))
    return false;
  platform::gui::Fonts& fonts = platform::gui::Fonts::instance();
  fonts.removePrivateFont(path);
  return fonts.addPrivateFont(path);
}

bool RemoveSkinFont(const char* path) {
  return path != nullptr && platform::gui::Fonts::instance().removePrivateFont(path);
}

} // namespace Wicker::AppEngine
