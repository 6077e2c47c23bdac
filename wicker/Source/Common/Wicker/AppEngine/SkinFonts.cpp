#include "Wicker/AppEngine/SkinFonts.h"

#include <string>

#include <platform/gui/Fonts.h>

namespace Wicker::AppEngine {

bool AddSkinFont(const char* path) {
  if (path == nullptr || *path == 0)
    return false;
  platform::gui::Fonts& fonts = platform::gui::Fonts::instance();
  fonts.removePrivateFont(path);
  return fonts.addPrivateFont(path);
}

bool RemoveSkinFont(const char* path) {
  return path != nullptr && platform::gui::Fonts::instance().removePrivateFont(path);
}

} // namespace Wicker::AppEngine
