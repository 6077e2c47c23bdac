/*
 * Converts between a toolkit font description and a heap-allocated native font. CreateFontHandle
 * fills a native description and has the platform resolve it, ReadFontHandle copies the fields
 * back through setters, and each created handle ends in DeleteFontHandle.
 */
#include "Wicker/Graphics/FontHandles.h"

#include "platform/gui/Fonts.h"

#include <cstdlib>
#include <string>

namespace Wicker::Graphics {

namespace {

constexpr std::size_t kMaxFaceName = 31; // LOGFONT's lfFaceName without its zero

// Values outside 1 to 3 fall back to Default.
platform::gui::FontQuality QualityOf(int quality) {
  switch (quality) {
  case 1:
    return platform::gui::FontQuality::Antialiased;
  case 2:
    return platform::gui::FontQuality::ClearType;
  case 3:
    return platform::gui::FontQuality::NonAntialiased;
  default:
    return platform::gui::FontQuality::Default;
  }
}

} // namespace

HFONT CreateFontHandle(const IFontDescription& d) {
  platform::gui::FontDescription native;
  const char* face = d.GetFaceName() != nullptr ? d.GetFaceName() : "";
  native.face = std::string(face).substr(0, kMaxFaceName);
  // The sign carries the unit, as in LOGFONT: size 12 with unit 1 becomes -12, a character height,
  // while other units keep 12, a cell height.
  native.height = d.GetSizeUnit() == 1 ? -d.GetSize() : d.GetSize();
  native.weight = d.GetWeight();
  native.italic = d.IsItalic();
  native.underline = d.IsUnderline();
  native.strikeOut = d.IsStrikeOut();
  native.quality = QualityOf(d.GetQuality());
  // Absurd heights resolve at the default height (the platform's rule).
  return new platform::gui::Font(platform::gui::Fonts::instance().resolve(native));
}

void ReadFontHandle(HFONT font, IFontDescription& d) {
  // Without a usable font the description keeps its previous values.
  if (font == nullptr || font->isNull())
    return;
  const platform::gui::FontDescription& native = font->description();
  d.SetFaceName(native.face.c_str());
  d.SetSize(std::abs(native.height), native.height <= 0 ? 1 : 0);
  // The plain cast relies on the platform's enumerators having the numbers QualityOf maps from.
  d.SetQuality(int(native.quality));
  d.SetWeight(native.weight);
  d.SetItalic(native.italic);
  d.SetUnderline(native.underline);
  d.SetStrikeOut(native.strikeOut);
}

void DeleteFontHandle(HFONT font) {
  delete font;
}

} // namespace Wicker::Graphics
