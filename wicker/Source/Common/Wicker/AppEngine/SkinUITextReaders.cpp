// Fonts, text layout, edit boxes and tooltips from attributes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <platform/gui/controls/Control.h>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ScopeFont.h"
#include "Wicker/GUI/Widgets/CTextEditBoxBase.h"
#include "Wicker/GUI/Widgets/CTooltipBase.h"
#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/CTextDrawer.h"

namespace Wicker::AppEngine {

namespace {

/// The leading base-10 integer (sign allowed) of text; false without one.
/// Digits past the range of a long saturate, so 10^30 still reads as huge.
bool LeadingInteger(const char* text, double& value) {
  // value is written only on success, so a caller's earlier number survives a false return.
  if (text == nullptr)
    return false;
  const char* p = text;
  while (*p == ' ' || *p == '\t')
    ++p;
  const char* digits = p;
  if (*digits == '+' || *digits == '-')
    ++digits;
  // One sign is looked past here while p still points at it, so strtoll reads "-3" as -3. Text
  // such as "+-3" or "px" is refused; "12px" gives 12.
  if (*digits < '0' || *digits > '9')
    return false;
  value = static_cast<double>(std::strtoll(p, nullptr, 10));
  return true;
}

/// Held to the extent the layout keeps, then rounded halves away from zero.
int RoundSize(double size) {
  // The clamp must come before the cast, because converting a double outside the range of int is
  // undefined. 2.4 becomes 2.9 and gives 2, 2.5 gives 3, and -2.5 gives -3.
  const double held =
      std::clamp(size, -double(CSkinUIElementsHandler::kMaxExtent), double(CSkinUIElementsHandler::kMaxExtent));
  return static_cast<int>(held >= 0.0 ? held + 0.5 : held - 0.5);
}

// Swaps the outer bytes and leaves green in place: 0x0000ff, pure red on the stack, becomes
// 0xff0000.
std::uint32_t RGBOf(unsigned bgr) {
  // The stacks hold red in the low byte; the controls take 0xRRGGBB.
  return ((bgr & 0xffu) << 16) | (bgr & 0xff00u) | ((bgr >> 16) & 0xffu);
}

// Takes and returns 0xRRGGBB. The default is split into channels for GetColorAttribute and the
// answer is packed again, so bits above the low 24 of rgb are dropped.
std::uint32_t ColorAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, std::uint32_t rgb) {
  const CRGBColor fallback{static_cast<unsigned char>((rgb >> 16) & 0xff),
                           static_cast<unsigned char>((rgb >> 8) & 0xff), static_cast<unsigned char>(rgb & 0xff)};
  const CRGBColor c = GetColorAttribute(attributes, name, fallback);
  return (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | std::uint32_t(c.blue);
}

} // namespace

// Starts from a copy of the scope's font. sizeMode must match the font's unit at the start, since
// ReadFontAttributes compares it with the requested mode to detect a mix of units.
CSkinUIElementsHandler::SFontHolder CSkinUIElementsHandler::MakeFontHolder() const {
  SFontHolder holder;
  holder.font = GetCurrentFont();
  holder.sizeMode = holder.font.sizeUnit;
  return holder;
}

// Edits the font already in the holder: an attribute that is absent or not recognised leaves the
// inherited value, so the holder must be filled before the call.
void CSkinUIElementsHandler::ReadFontAttributes(SFontHolder& holder, const TAttributes& attributes) {
  Graphics::FontDescriptionValue& font = holder.font;
  if (const char* face = attributes.GetValue("font_face"))
    font.faceName = face;
  // Only "character" switches the mode, to 1. Any other word, or none, keeps the mode of the
  // holder.
  const int mode = AttributeEquals(attributes, "font_size_mode", "character") ? 1 : holder.sizeMode;
  const char* name = "font_size";
  double n = 0.0;
  // font_height is a fallback, read only when font_size has no leading integer. The second
  // LeadingInteger call also proves text is not null before strchr searches it.
  if (!LeadingInteger(attributes.GetValue(name), n))
    name = "font_height";
  const char* text = attributes.GetValue(name);
  if (LeadingInteger(text, n)) {
    const int absolute = RoundSize(n * GetPixelScale());
    // A sign anywhere in the text makes the size relative, and that is tested before the percent
    // sign, so "+10%" adds 10 scaled units and not a tenth.
    const bool relative = std::strchr(text, '+') != nullptr || std::strchr(text, '-') != nullptr;
    const bool percent = std::strchr(text, '%') != nullptr;
    if (!relative && !percent) {
      font.size = absolute;
    } else {
      // Only a warning: the size is still computed from the old number, whatever unit it was in.
      if (mode != holder.sizeMode)
        mModelFactory.Log(1, std::string(mParser->GetCurrentElementName()) + " font_size=" + text +
                                 ": mixing font size modes may result in unexpected font size");
      if (relative) {
        // With a pixel scale of 1 and a size of 12, "+3" gives 15, while "-20" gives -8, which is
        // held at 0. The sum is made in doubles so that it cannot overflow an int.
        const int sum = RoundSize(double(font.size) + double(absolute));
        font.size = sum > 0 ? sum : 0;
      } else {
        // In integers, truncated toward zero; held first so that a huge
        // percentage cannot overflow.
        font.size = RoundSize(std::trunc(double(font.size) * n / 100.0));
      }
    }
    font.sizeUnit = mode;
  }
  // The mode is kept even when no size was read, so a later read through the same holder starts
  // from it.
  holder.sizeMode = mode;
  font.sizeUnit = mode;
  if (AttributeEquals(attributes, "font_weight", "bold"))
    font.weight = 700;
  else if (AttributeEquals(attributes, "font_weight", "normal"))
    font.weight = 400;
  if (AttributeEquals(attributes, "text_decoration", "underline"))
    font.underline = true;
  else if (AttributeEquals(attributes, "text_decoration", "none"))
    font.underline = false;
  if (AttributeEquals(attributes, "font_style", "italic"))
    font.italic = true;
  else if (AttributeEquals(attributes, "font_style", "normal"))
    font.italic = false;
  struct SQuality {
    const char* name;
    int code;
  };
  static constexpr SQuality kQualities[] = {{"cleartype", 2}, {"anti_alias", 1}, {"no_anti_alias", 3}, {"default", 0}};
  // A word outside the table matches no row and leaves the inherited quality.
  for (const SQuality& q : kQualities)
    if (AttributeEquals(attributes, "font_quality", q.name))
      font.quality = q.code;
}

// Font, colour and angle come from the current scope and not from these attributes, so the
// element's scope must be open before the call. Auto-sizing is switched off here; a caller that
// wants it, as StartTextField does, has to set it afterwards.
bool CSkinUIElementsHandler::ReadTextAttributes(Graphics::CTextDrawer& drawer, const TAttributes& attributes) {
  drawer.SetAutoSize(false, false);
  drawer.SetFont(ScopeFont(GetCurrentFont()));
  const unsigned color = GetCurrentTextColor();
  drawer.SetColor({static_cast<std::uint8_t>(color & 0xff), static_cast<std::uint8_t>((color >> 8) & 0xff),
                   static_cast<std::uint8_t>((color >> 16) & 0xff)});
  drawer.SetDrawFlag(true);
  // Without a known word the drawer keeps the fit mode it already had.
  if (AttributeEquals(attributes, "fit_text", "truncate"))
    drawer.SetFitMode(Graphics::CTextDrawer::kFitTruncate);
  else if (AttributeEquals(attributes, "fit_text", "ellipsis"))
    drawer.SetFitMode(Graphics::CTextDrawer::kFitEllipsis);
  else if (AttributeEquals(attributes, "fit_text", "abbreviate"))
    drawer.SetFitMode(Graphics::CTextDrawer::kFitAbbreviate);
  Graphics::CTextOptions options;
  const bool singleLine = !AttributeEquals(attributes, "multiline", "true");
  const bool wordBreak = AttributeEquals(attributes, "word_break", "true");
  // Bit 1 is single line and bit 2 is word break. No attributes give 1, word_break alone gives 3,
  // and word_break with multiline gives 2.
  options.flags = static_cast<std::uint8_t>((singleLine ? 1 : 0) | (wordBreak ? 2 : 0));
  // An absent or unknown alignment gives 1 on either axis, not the left or top edge.
  options.horizontalAlignment = AttributeEquals(attributes, "text_h_align", "left")    ? 0
                                : AttributeEquals(attributes, "text_h_align", "right") ? 2
                                                                                       : 1;
  options.verticalAlignment = AttributeEquals(attributes, "text_v_align", "top")      ? 0
                              : AttributeEquals(attributes, "text_v_align", "bottom") ? 2
                                                                                      : 1;
  options.angle = GetCurrentEscapement();
  drawer.SetTextOptions(options);
  return true;
}

bool CSkinUIElementsHandler::ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const TAttributes& attributes) {
  box.SetTextColor(RGBOf(GetCurrentTextColor()));
  box.SetBackgroundColor(ColorAttribute(attributes, "background_color", box.GetBackgroundColor()));
  // The editing background is settled in steps: background_edit_color wins, then background_color,
  // then the box's own colour. Each result serves as the default of the next read.
  std::uint32_t editing = ColorAttribute(attributes, "background_color", box.GetEditBackgroundColor());
  editing = ColorAttribute(attributes, "background_edit_color", editing);
  box.SetEditBackgroundColor(editing);
  box.SetShowEdges(!AttributeEquals(attributes, "show_edges", "false"));
  box.SetFont(ScopeFont(GetCurrentFont()));
  box.SetChangeOnType(AttributeEquals(attributes, "change_on_type", "true"));
  // Both calls run before their results are joined, so a failed attribute does not keep the box
  // from being placed.
  const bool read = ReadNativeWidgetAttributes(box, attributes);
  const bool placed = PlaceNativeControl(&box, attributes, GetExtentAttribute(attributes, "width", 100),
                                         GetExtentAttribute(attributes, "height", 20));
  return read && placed;
}

// Colours not given fall back to the system's tooltip colours, masked to the 24 bits that
// ColorAttribute handles. Times not given are passed on as -1.
void CSkinUIElementsHandler::ReadTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const TAttributes& attributes) {
  namespace syscolor = platform::gui::controls::syscolor;
  tooltip.SetBackgroundColor(ColorAttribute(attributes, "background_color", syscolor::kInfoBk & 0xffffffu));
  tooltip.SetTextColor(ColorAttribute(attributes, "text_color", syscolor::kInfoText & 0xffffffu));
  tooltip.SetInitialDelay(GetIntAttribute(attributes, "delay_ms", -1));
  tooltip.SetShowTime(GetIntAttribute(attributes, "show_time_ms", -1));
  tooltip.SetShowOnClick(AttributeEquals(attributes, "show_on_click", "true"));
  SFontHolder holder;
  // The holder is filled by hand and not by MakeFontHolder: relative sizes build on the tooltip
  // font, while the starting size mode is that of the scope's font.
  holder.font = Graphics::CFontDescription::ValueOf(*GetTooltipFont().GetDescription());
  holder.sizeMode = GetCurrentFont().sizeUnit;
  ReadFontAttributes(holder, attributes);
  tooltip.SetFont(ScopeFont(holder.font));
}

} // namespace Wicker::AppEngine
