// What a resolved Font shares: the cairo face over one FreeType face, the
// description it answers and its metrics. Made by the fontconfig side
// (src/linux/Fonts.cpp), read by the cairo side (src/Font.cpp).
#pragma once

#include "platform/gui/Fonts.h"

namespace platform::gui::detail {

struct FontFace {
  FontDescription description;
  std::string family;
  std::string file;
  FontMetrics metrics;
  cairo_antialias_t antialias = CAIRO_ANTIALIAS_GRAY;
  cairo_font_face_t* face = nullptr; ///< one reference, ours

  FontFace() = default;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace() {
    if (face) {
      cairo_font_face_destroy(face);
    }
  }
};

} // namespace platform::gui::detail
