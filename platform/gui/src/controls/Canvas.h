// Drawing of the controls: a cairo context on the paint in progress (the
// window's origin and clip applied) and the few shapes the flat look needs.
#pragma once

#include <platform/gui/Fonts.h>
#include <platform/gui/Window.h>
#include <platform/gui/controls/Text.h>

#include <cairo.h>

#include <string>
#include <string_view>

namespace platform::gui::controls {

/// Valid inside the window's EraseBkgnd or Paint only.
class Canvas {
public:
  explicit Canvas(Window& window);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool isValid() const { return mCr != nullptr; }
  cairo_t* cr() const { return mCr; }

  void fill(const Rect& r, std::uint32_t argb);
  /// A one-pixel frame inside r.
  void frame(const Rect& r, std::uint32_t argb, int thickness = 1);
  /// The dotted focus rectangle inside r.
  void focusFrame(const Rect& r, std::uint32_t argb);
  void roundedBox(const Rect& r, double radius, std::uint32_t fillArgb, std::uint32_t lineArgb);
  /// One line of text (drawableText applied) with its baseline placed so the
  /// font's line box is centred vertically in r, starting at x; clipped to r.
  void text(const Font& font, std::string_view utf8, double x, const Rect& r, std::uint32_t argb);
  /// Text centred horizontally and vertically in r.
  void centredText(const Font& font, std::string_view utf8, const Rect& r, std::uint32_t argb);
  /// A label with "&" mnemonics (menuLabel shown, its mnemonic underlined),
  /// placed as text() places it; labelWidth is its shown width.
  void labelText(const Font& font, std::string_view label, double x, const Rect& r, std::uint32_t argb);
  void centredLabel(const Font& font, std::string_view label, const Rect& r, std::uint32_t argb);

  void setColor(std::uint32_t argb);

private:
  cairo_surface_t* mSurface = nullptr;
  cairo_t* mCr = nullptr;
};

/// Width of drawable text in pixels.
double textWidth(const Font& font, std::string_view utf8);
/// Width of a label as labelText shows it.
double labelWidth(const Font& font, std::string_view label);

} // namespace platform::gui::controls
