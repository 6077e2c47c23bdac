/*
 * Wraps the pixels of the window's current paint target in a cairo context and draws shapes and
 * text into them. The constructor sets the clip and origin, so callers work in window coordinates;
 * without a usable target the context stays null and the shape and text methods draw nothing.
 * Label drawing strips the mnemonic markers, goes through text(), then underlines on the same
 * baseline. The width functions convert strings the same way as the drawing, so centring matches
 * what is shown.
 */
#include "Canvas.h"

#include <cmath>

namespace platform::gui::controls {
Canvas::Canvas(Window& window) {
  PaintContext* pc = window.paintContext();
  if (!pc || pc->target().isEmpty())
    return;
  const SharedImage& t = pc->target();
  // The surface uses the target's memory directly, without a copy, so that memory must outlive
  // this object.
  mSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(t.data()), CAIRO_FORMAT_ARGB32,
                                                 t.width(), t.height(), t.strideBytes());
  mCr = cairo_create(mSurface);
  // The clip rectangles are in target coordinates, so they are applied before the translation; the
  // other order would shift them by the origin. With origin (100, 50), a later fill at (3, 3)
  // lands on (103, 53).
  for (const Rect& r : pc->clip().rects())
    cairo_rectangle(mCr, r.left, r.top, r.width(), r.height());
  cairo_clip(mCr);
  cairo_translate(mCr, pc->originX(), pc->originY());
}

Canvas::~Canvas() {
  if (mCr) {
    cairo_destroy(mCr);
    cairo_surface_flush(mSurface);
    cairo_surface_destroy(mSurface);
  }
}

// Needs a valid context, unlike the shape methods, which test mCr first. For 0xFFCCE4F7 the alpha
// is 1.0 and the red 204 / 255 = 0.8.
void Canvas::setColor(std::uint32_t argb) {
  cairo_set_source_rgba(mCr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        ((argb >> 24) & 0xFF) / 255.0);
}

void Canvas::fill(const Rect& r, std::uint32_t argb) {
  if (!mCr || r.isEmpty())
    return;
  setColor(argb);
  cairo_rectangle(mCr, r.left, r.top, r.width(), r.height());
  cairo_fill(mCr);
}

void Canvas::frame(const Rect& r, std::uint32_t argb, int thickness) {
  if (!mCr || r.isEmpty())
    return;
  setColor(argb);
  // Even-odd leaves the inner rectangle empty; under the winding rule both rectangles would fill
  // solid. An 80 by 24 frame of thickness 2 has a 76 by 20 hole. The default rule is put back for
  // later fills.
  cairo_set_fill_rule(mCr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(mCr, r.left, r.top, r.width(), r.height());
  cairo_rectangle(mCr, r.left + thickness, r.top + thickness, r.width() - 2 * thickness, r.height() - 2 * thickness);
  cairo_fill(mCr);
  cairo_set_fill_rule(mCr, CAIRO_FILL_RULE_WINDING);
}

void Canvas::focusFrame(const Rect& r, std::uint32_t argb) {
  if (!mCr || r.isEmpty())
    return;
  setColor(argb);
  // One-pixel dots on the pixel grid, as DrawFocusRect leaves them.
  for (std::int32_t x = r.left; x < r.right; x += 2) {
    cairo_rectangle(mCr, x, r.top, 1, 1);
    cairo_rectangle(mCr, x, r.bottom - 1, 1, 1);
  }
  // Starts at top + 2 to continue the rhythm of the corner dot, and stops before the bottom row,
  // which the first loop has drawn.
  for (std::int32_t y = r.top + 2; y < r.bottom - 1; y += 2) {
    cairo_rectangle(mCr, r.left, y, 1, 1);
    cairo_rectangle(mCr, r.right - 1, y, 1, 1);
  }
  cairo_fill(mCr);
}

void Canvas::roundedBox(const Rect& r, double radius, std::uint32_t fillArgb, std::uint32_t lineArgb) {
  if (!mCr || r.isEmpty())
    return;
  // Half-pixel insets centre the one-pixel line on whole pixels: a left edge of 10 gives 10.5, and
  // the stroke covers 10 to 11.
  const double x0 = r.left + 0.5, y0 = r.top + 0.5, x1 = r.right - 0.5, y1 = r.bottom - 0.5;
  // Capped so that opposite corners cannot overlap: a box 20 high spans 19 between line centres,
  // so the radius is at most 9.5.
  radius = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
  cairo_new_sub_path(mCr);
  cairo_arc(mCr, x1 - radius, y0 + radius, radius, -M_PI / 2, 0);
  cairo_arc(mCr, x1 - radius, y1 - radius, radius, 0, M_PI / 2);
  cairo_arc(mCr, x0 + radius, y1 - radius, radius, M_PI / 2, M_PI);
  cairo_arc(mCr, x0 + radius, y0 + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(mCr);
  setColor(fillArgb);
  cairo_fill_preserve(mCr);
  setColor(lineArgb);
  cairo_set_line_width(mCr, 1);
  cairo_stroke(mCr);
}

void Canvas::text(const Font& font, std::string_view utf8, double x, const Rect& r, std::uint32_t argb) {
  if (!mCr || font.isNull() || r.isEmpty())
    return;
  const std::string drawable = drawableText(utf8);
  // A cairo clip can only shrink, so without the save and restore this one would also cut later
  // drawing.
  cairo_save(mCr);
  cairo_rectangle(mCr, r.left, r.top, r.width(), r.height());
  cairo_clip(mCr);
  font.applyTo(mCr);
  const FontMetrics& m = font.metrics();
  // Rounded to a whole pixel: height 24, line height 16 and ascent 12.4 give 4 + 12.4 = 16.4, so
  // 16.
  const double baseline = std::round(r.top + (r.height() - m.lineHeight()) / 2 + m.ascent);
  setColor(argb);
  cairo_move_to(mCr, x, baseline);
  cairo_show_text(mCr, drawable.c_str());
  cairo_restore(mCr);
}

void Canvas::centredText(const Font& font, std::string_view utf8, const Rect& r, std::uint32_t argb) {
  const double w = textWidth(font, utf8);
  // Text wider than r starts left of it and is cut on both sides: 120 in 100 begins at r.left -
  // 10.
  text(font, utf8, std::round(r.left + (r.width() - w) / 2), r, argb);
}

void Canvas::labelText(const Font& font, std::string_view label, double x, const Rect& r, std::uint32_t argb) {
  const std::string shown = menuLabel(label);
  text(font, shown, x, r, argb);
  // The index counts within the shown string, not the raw label, as the substr calls below rely
  // on.
  const std::size_t at = mnemonicIndex(label);
  if (!mCr || font.isNull() || r.isEmpty() || at == std::string::npos)
    return;
  // One pixel under the baseline, the width of the mnemonic's character.
  const double x0 = x + textWidth(font, shown.substr(0, at));
  const double x1 = x + textWidth(font, shown.substr(0, at + 1));
  const FontMetrics& m = font.metrics();
  // Must stay the same formula as in text(), or the underline would drift from the letters.
  const std::int32_t baseline =
      static_cast<std::int32_t>(std::round(r.top + (r.height() - m.lineHeight()) / 2 + m.ascent));
  cairo_save(mCr);
  cairo_rectangle(mCr, r.left, r.top, r.width(), r.height());
  cairo_clip(mCr);
  // Widened to whole pixels: for positive x0 and x1 of 10.6 and 18.2, it runs from 10 to 19.
  fill(Rect{static_cast<std::int32_t>(x0), baseline + 1, static_cast<std::int32_t>(std::ceil(x1)), baseline + 2}, argb);
  cairo_restore(mCr);
}

void Canvas::centredLabel(const Font& font, std::string_view label, const Rect& r, std::uint32_t argb) {
  labelText(font, label, std::round(r.left + (r.width() - labelWidth(font, label)) / 2), r, argb);
}

double textWidth(const Font& font, std::string_view utf8) {
  return font.measure(drawableText(utf8)).xAdvance;
}

double labelWidth(const Font& font, std::string_view label) {
  return textWidth(font, menuLabel(label));
}

} // namespace platform::gui::controls
