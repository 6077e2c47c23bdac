// Fonts of the plug-in editors: a Windows-style description (face name, LOGFONT
// height, weight, italic, underline, strike-out, quality) resolves to a cairo
// face with its metrics through the module's own fontconfig configuration, so
// text comes out the same whatever the machine's font rules say. The host's
// fontconfig configuration is never changed or used.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::gui {

/// The LOGFONT qualities the frameworks pass.
enum class FontQuality : std::int32_t { Default = 0, Antialiased = 1, ClearType = 2, NonAntialiased = 3 };

struct FontDescription {
  /// A Windows face name ("Arial", "MS Shell Dlg") or a family of ours; at
  /// most 31 bytes count (LOGFONT's lfFaceName), empty is the default face.
  std::string face;
  /// The LOGFONT sign rule: > 0 the cell height (character height plus
  /// internal leading), < 0 the character (em) height, 0 the default height.
  /// Magnitudes above 4096 px also give the default height.
  std::int32_t height = 0;
  std::int32_t weight = 400; ///< Windows weight, 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  FontQuality quality = FontQuality::Antialiased;

  friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

/// Pixel metrics of a resolved font at its size (fractional, unhinted).
struct FontMetrics {
  double ascent = 0;          ///< above the baseline
  double descent = 0;         ///< below the baseline, positive
  double internalLeading = 0; ///< line height minus em height
  double emHeight = 0;        ///< the size cairo draws at (the character height)
  double averageCharWidth = 0;
  double maxCharWidth = 0;
  double underlinePosition = 0; ///< below the baseline, positive
  double underlineThickness = 0;
  double strikeOutPosition = 0; ///< above the baseline
  double strikeOutThickness = 0;
  double lineHeight() const { return ascent + descent; }
};

/// cairo_text_extents_t in our terms (user units of the font's own size).
struct TextExtents {
  double xBearing = 0;
  double yBearing = 0;
  double width = 0;
  double height = 0;
  double xAdvance = 0;
  double yAdvance = 0;
};

namespace detail {
struct FontFace;
}

/// A resolved font; copies share one face. A null font (isNull) comes from a
/// failed resolution and draws nothing. A font stays valid after the private
/// font file it came from is removed or deleted.
class Font {
public:
  Font() = default;
  explicit Font(std::shared_ptr<const detail::FontFace> face) : mFace(std::move(face)) {}

  bool isNull() const { return mFace == nullptr; }
  /// The description asked for (face name cut to 31 bytes, height as given).
  const FontDescription& description() const;
  /// The family fontconfig chose ("DejaVu Sans") and its file.
  const std::string& family() const;
  const std::string& file() const;
  const FontMetrics& metrics() const;
  /// Borrowed; alive as long as this font (or a copy).
  cairo_font_face_t* cairoFace() const;
  /// ANTIALIAS_NONE for the non-antialiased quality, GRAY for every other.
  cairo_antialias_t antialias() const;
  /// Sets face, size (the em height) and font options on a context.
  void applyTo(cairo_t* cr) const;
  /// Extents of UTF-8 text on the calling thread's measuring context; all
  /// zero for a null font. Invalid UTF-8 measures as nothing.
  TextExtents measure(std::string_view utf8) const;
  /// Whether two fonts share one face (the cache answered).
  bool sameFace(const Font& other) const { return mFace == other.mFace; }

private:
  std::shared_ptr<const detail::FontFace> mFace;
};

/// The font resolver of one configuration. Any thread; calls are serialised.
class Fonts {
public:
  /// A private FcConfig with the system font folders and our substitutions,
  /// and a private FT_Library. Heavy (scans or reads the font caches): use
  /// `instance()` outside tests.
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  /// The module's resolver, made on first use.
  static Fonts& instance();
  /// DejaVu Sans at -11 px.
  static FontDescription defaultGuiFont();

  /// The cached face for an equal description while any copy of it lives,
  /// else a new one; null when nothing could be loaded.
  Font resolve(const FontDescription& description);

  /// Adds a font file to this configuration only (counted per path: adding a
  /// path twice needs two removals). False for a file that is not a font.
  bool addPrivateFont(const std::string& path);
  /// Takes one count of a path away; at zero its fonts no longer resolve.
  /// False for a path that was not added.
  bool removePrivateFont(const std::string& path);

  /// Whether the configuration was built (false leaves every font null).
  bool isValid() const;

  struct Impl;

private:
  std::unique_ptr<Impl> mImpl;
};

} // namespace platform::gui
