/*
 * Builds a font by copying each field of a plain font description value into the new font's own
 * description, then returns the font by value.
 */
#include "Wicker/AppEngine/ScopeFont.h"

namespace Wicker::AppEngine {

Graphics::CFont ScopeFont(const Graphics::FontDescriptionValue& value) {
  Graphics::CFont font;
  Graphics::IFontDescription& d = *font.GetDescription();
  d.SetFaceName(value.faceName.c_str());
  d.SetSize(value.size, value.sizeUnit);
  d.SetQuality(value.quality);
  d.SetWeight(value.weight);
  d.SetItalic(value.italic);
  d.SetUnderline(value.underline);
  d.SetStrikeOut(value.strikeOut);
  return font;
}

} // namespace Wicker::AppEngine
