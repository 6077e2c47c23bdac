// Resolution of font descriptions on the module's own fontconfig
// configuration and FreeType library. The host's FcConfigGetCurrent() is
// never called: every fontconfig call names our configuration.
#include "platform/gui/Fonts.h"

#include "../FontFace.h"
#include "FontRules.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <platform/os/File.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>

namespace platform::gui {

namespace {

constexpr std::size_t kMaxFaceBytes = 31; // LOGFONT's lfFaceName
constexpr std::int32_t kMaxHeight = 4096;
constexpr double kDefaultEm = 11.0; // the default GUI font's character height
constexpr std::size_t kSweepAt = 256;

/// Whether path is a regular file now, asked without waiting: fontconfig and
/// FreeType open font files themselves, and a pipe named as a font would
/// hold them in open() for ever.
bool isRegularFile(const std::string& path) {
  platform::os::File file;
  return file.open(path, platform::os::File::Mode::ReadRegular) == 0;
}

// The FreeType library outlives every face made on it: cairo may keep a face
// in its caches after our resolver is gone and release it from any thread.
struct FtLibrary {
  FT_Library library = nullptr;
  std::mutex mutex; // FT_New_Face / FT_Done_Face on one library are serialised
  ~FtLibrary() {
    if (library) {
      FT_Done_FreeType(library);
    }
  }
};

struct FtFaceKeeper {
  FT_Face face;
  std::shared_ptr<FtLibrary> library;
};

const cairo_user_data_key_t kKeeperKey{};

void releaseFtFace(void* data) {
  auto* keeper = static_cast<FtFaceKeeper*>(data);
  {
    std::lock_guard lock(keeper->library->mutex);
    FT_Done_Face(keeper->face);
  }
  delete keeper;
}

std::string cutFace(const std::string& face) {
  if (face.size() <= kMaxFaceBytes) {
    return face;
  }
  std::size_t n = kMaxFaceBytes;
  while (n > 0 && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80) {
    --n; // no half characters in the pattern
  }
  return face.substr(0, n);
}

struct DescriptionHash {
  std::size_t operator()(const FontDescription& d) const {
    std::size_t h = std::hash<std::string>()(d.face);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::size_t(std::uint32_t(d.height)));
    mix(std::size_t(std::uint32_t(d.weight)));
    mix((d.italic ? 1u : 0u) | (d.underline ? 2u : 0u) | (d.strikeOut ? 4u : 0u));
    mix(std::size_t(std::uint32_t(d.quality)));
    return h;
  }
};

// Font-unit metrics in the Windows sense: the OS/2 win ascent and descent make
// the cell (what a positive LOGFONT height means), hhea where there is no OS/2.
struct UnitMetrics {
  double upem, ascent, descent, avgWidth, maxWidth, underlinePos, underlineThick, strikePos, strikeThick;
};

UnitMetrics unitMetrics(FT_Face face) {
  UnitMetrics m{};
  m.upem = face->units_per_EM > 0 ? face->units_per_EM : 1000.0;
  m.ascent = face->ascender;
  m.descent = -double(face->descender);
  m.maxWidth = face->max_advance_width;
  m.underlinePos = -double(face->underline_position);
  m.underlineThick = face->underline_thickness;
  m.avgWidth = m.maxWidth / 2;
  m.strikePos = m.ascent / 3;
  m.strikeThick = m.underlineThick;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      m.ascent = os2->usWinAscent;
      m.descent = os2->usWinDescent;
    }
    if (os2->xAvgCharWidth > 0) {
      m.avgWidth = os2->xAvgCharWidth;
    }
    if (os2->yStrikeoutSize > 0) {
      m.strikePos = os2->yStrikeoutPosition;
      m.strikeThick = os2->yStrikeoutSize;
    }
  }
  if (m.ascent + m.descent <= 0) {
    m.ascent = m.upem * 0.8;
    m.descent = m.upem * 0.2;
  }
  return m;
}

double emFor(std::int32_t height, const UnitMetrics& u) {
  if (height == 0 || height > kMaxHeight || height < -kMaxHeight) {
    return kDefaultEm;
  }
  if (height < 0) {
    return -double(height);
  }
  return double(height) * u.upem / (u.ascent + u.descent);
}

FontMetrics scaledMetrics(const UnitMetrics& u, double em) {
  const double s = em / u.upem;
  FontMetrics m;
  m.emHeight = em;
  m.ascent = u.ascent * s;
  m.descent = u.descent * s;
  m.internalLeading = m.ascent + m.descent - em;
  m.averageCharWidth = u.avgWidth * s;
  m.maxCharWidth = u.maxWidth * s;
  m.underlinePosition = u.underlinePos * s;
  m.underlineThickness = u.underlineThick * s;
  m.strikeOutPosition = u.strikePos * s;
  m.strikeOutThickness = u.strikeThick * s;
  return m;
}

} // namespace

struct Fonts::Impl {
  std::mutex mutex; // the configuration, the cache and the private paths
  FcConfig* config = nullptr;
  std::shared_ptr<FtLibrary> ft = std::make_shared<FtLibrary>();
  std::unordered_map<FontDescription, std::weak_ptr<const detail::FontFace>, DescriptionHash> cache;
  std::map<std::string, int> privatePaths; // path -> times added

  bool build() {
    if (FT_Init_FreeType(&ft->library) != 0) {
      ft->library = nullptr;
      return false;
    }
    config = FcConfigCreate();
    if (!config) {
      return false;
    }
    const std::string xml = fonts::configurationXml();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
      FcConfigDestroy(config);
      config = nullptr;
      return false;
    }
    return true;
  }

  // The matched file and face index, and the family fontconfig reports.
  bool match(const FontDescription& d, double pixelSize, std::string& file, int& index, std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
      return false;
    }
    if (!d.face.empty()) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(d.face.c_str()));
    }
    const int weight = d.weight <= 0 ? 400 : std::min(d.weight, 1000);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, d.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) {
      return false;
    }
    FcChar8* path = nullptr;
    FcChar8* name = nullptr;
    bool ok = FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path;
    if (ok) {
      file = reinterpret_cast<const char*>(path);
      if (FcPatternGetInteger(found, FC_INDEX, 0, &index) != FcResultMatch) {
        index = 0;
      }
      family = FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch && name
                   ? reinterpret_cast<const char*>(name)
                   : std::string();
    }
    FcPatternDestroy(found);
    return ok;
  }

  std::shared_ptr<const detail::FontFace> make(const FontDescription& d) {
    std::string file, family;
    int index = 0;
    // The pixel size only steers the match between sizes of bitmap strikes;
    // scalable faces are sized after loading from their own cell metrics.
    const double hint = d.height < 0 && d.height >= -kMaxHeight ? -double(d.height) : kDefaultEm;
    if (!match(d, hint, file, index, family)) {
      return nullptr;
    }
    FT_Face face = nullptr;
    {
      std::lock_guard lock(ft->mutex);
      if (!isRegularFile(file) || FT_New_Face(ft->library, file.c_str(), index, &face) != 0) {
        return nullptr;
      }
    }
    auto result = std::make_shared<detail::FontFace>();
    const UnitMetrics units = unitMetrics(face);
    result->description = d;
    result->family = std::move(family);
    result->file = std::move(file);
    result->metrics = scaledMetrics(units, emFor(d.height, units));
    result->antialias = d.quality == FontQuality::NonAntialiased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY;
    result->face = cairo_ft_font_face_create_for_ft_face(face, 0);
    auto* keeper = new FtFaceKeeper{face, ft};
    if (cairo_font_face_status(result->face) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(result->face, &kKeeperKey, keeper, releaseFtFace) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(result->face); // before the FreeType face it reads
      result->face = nullptr;
      releaseFtFace(keeper);
      return nullptr;
    }
    return result;
  }

  void sweep() {
    for (auto it = cache.begin(); it != cache.end();) {
      it = it->second.expired() ? cache.erase(it) : std::next(it);
    }
  }

  // After a change of the application fonts: faces made stay valid, but equal
  // descriptions must be matched again.
  void forgetCache() { cache.clear(); }

  ~Impl() {
    if (config) {
      FcConfigDestroy(config);
    }
  }
};

Fonts::Fonts() : mImpl(std::make_unique<Impl>()) {
  if (!mImpl->build()) {
    if (mImpl->config) {
      FcConfigDestroy(mImpl->config);
      mImpl->config = nullptr;
    }
  }
}

Fonts::~Fonts() = default;

Fonts& Fonts::instance() {
  static Fonts fonts;
  return fonts;
}

FontDescription Fonts::defaultGuiFont() {
  FontDescription d;
  d.face = "DejaVu Sans";
  d.height = -11;
  return d;
}

bool Fonts::isValid() const {
  return mImpl->config != nullptr;
}

Font Fonts::resolve(const FontDescription& description) {
  FontDescription key = description;
  key.face = cutFace(description.face);
  std::lock_guard lock(mImpl->mutex);
  if (!mImpl->config) {
    return {};
  }
  if (auto it = mImpl->cache.find(key); it != mImpl->cache.end()) {
    if (auto face = it->second.lock()) {
      return Font(std::move(face));
    }
  }
  auto face = mImpl->make(key);
  if (face) {
    if (mImpl->cache.size() >= kSweepAt) {
      mImpl->sweep();
    }
    mImpl->cache[key] = face;
  }
  return Font(std::move(face));
}

bool Fonts::addPrivateFont(const std::string& path) {
  std::lock_guard lock(mImpl->mutex);
  if (!mImpl->config || path.empty()) {
    return false;
  }
  if (auto it = mImpl->privatePaths.find(path); it != mImpl->privatePaths.end()) {
    ++it->second;
    return true;
  }
  if (!isRegularFile(path) || !FcConfigAppFontAddFile(mImpl->config, reinterpret_cast<const FcChar8*>(path.c_str()))) {
    return false;
  }
  mImpl->privatePaths.emplace(path, 1);
  mImpl->forgetCache();
  return true;
}

bool Fonts::removePrivateFont(const std::string& path) {
  std::lock_guard lock(mImpl->mutex);
  auto it = mImpl->privatePaths.find(path);
  if (it == mImpl->privatePaths.end()) {
    return false;
  }
  if (--it->second > 0) {
    return true;
  }
  mImpl->privatePaths.erase(it);
  // fontconfig removes application fonts only all at once: clear, then add the
  // remaining paths again (a file that vanished meanwhile is simply left out).
  FcConfigAppFontClear(mImpl->config);
  for (auto p = mImpl->privatePaths.begin(); p != mImpl->privatePaths.end();) {
    p = isRegularFile(p->first) &&
                FcConfigAppFontAddFile(mImpl->config, reinterpret_cast<const FcChar8*>(p->first.c_str()))
            ? std::next(p)
            : mImpl->privatePaths.erase(p);
  }
  mImpl->forgetCache();
  return true;
}

} // namespace platform::gui
