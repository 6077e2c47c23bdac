// The cairo side of a resolved font: applying it to a context and measuring
// on the calling thread's own context.
#include "platform/gui/Fonts.h"

#include "FontFace.h"

#include <string>

namespace platform::gui {

namespace {

const FontDescription kNoDescription{};
const std::string kNoText;
const FontMetrics kNoMetrics{};

void setOptions(cairo_t* cr, cairo_antialias_t antialias) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, antialias);
  // Unhinted outlines and metrics: the same glyph boxes on every machine and
  // at every position, whatever cairo's defaults there are.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0) {
      return false; // cairo would stop there
    }
    const std::size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
    if (n == 4 || s.size() - i <= n) {
      return false;
    }
    std::uint32_t cp = n == 0 ? c : c & (0x3Fu >> n);
    for (std::size_t k = 1; k <= n; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        return false;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF put cairo's
    // context into a lasting error state.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

// One measuring context per thread: a 1x1 image surface, the last face set
// on it remembered so that measuring the same font again sets nothing.
struct MeasureContext {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::weak_ptr<const detail::FontFace> last;
  std::string text; // the zero-terminated copy cairo needs, kept between calls

  cairo_t* get() {
    if (cr && cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
      reset();
    }
    if (!cr) {
      surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
      cr = cairo_create(surface);
      last.reset();
    }
    return cr;
  }
  void reset() {
    if (cr) {
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
    cr = nullptr;
    surface = nullptr;
  }
  ~MeasureContext() { reset(); }
};

thread_local MeasureContext tMeasure;

bool sameOwner(const std::weak_ptr<const detail::FontFace>& a, const std::shared_ptr<const detail::FontFace>& b) {
  return !a.owner_before(b) && !b.owner_before(a) && !a.expired();
}

} // namespace

const FontDescription& Font::description() const {
  return mFace ? mFace->description : kNoDescription;
}
const std::string& Font::family() const {
  return mFace ? mFace->family : kNoText;
}
const std::string& Font::file() const {
  return mFace ? mFace->file : kNoText;
}
const FontMetrics& Font::metrics() const {
  return mFace ? mFace->metrics : kNoMetrics;
}
cairo_font_face_t* Font::cairoFace() const {
  return mFace ? mFace->face : nullptr;
}
cairo_antialias_t Font::antialias() const {
  return mFace ? mFace->antialias : CAIRO_ANTIALIAS_GRAY;
}

void Font::applyTo(cairo_t* cr) const {
  if (!mFace || !cr) {
    return;
  }
  cairo_set_font_face(cr, mFace->face);
  cairo_set_font_size(cr, mFace->metrics.emHeight);
  setOptions(cr, mFace->antialias);
}

TextExtents Font::measure(std::string_view utf8) const {
  TextExtents out;
  if (!mFace || !validUtf8(utf8)) {
    return out;
  }
  MeasureContext& m = tMeasure;
  cairo_t* cr = m.get();
  if (!sameOwner(m.last, mFace)) {
    applyTo(cr);
    m.last = mFace;
  }
  m.text.assign(utf8.data(), utf8.size());
  cairo_text_extents_t te{};
  cairo_text_extents(cr, m.text.c_str(), &te);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    m.reset();
    return out;
  }
  out.xBearing = te.x_bearing;
  out.yBearing = te.y_bearing;
  out.width = te.width;
  out.height = te.height;
  out.xAdvance = te.x_advance;
  out.yAdvance = te.y_advance;
  return out;
}

} // namespace platform::gui
