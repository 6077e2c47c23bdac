// Font resolution on the module's own configuration: substitutions (also
// under a hostile user configuration), private fonts beside an untouched host
// configuration, metrics by the LOGFONT rules, measuring and bad input.
#include "platform/gui/Fonts.h"

#include "TempFolder.h"
#include "TestFiles.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::gui::Font;
using platform::gui::FontDescription;
using platform::gui::FontQuality;
using platform::gui::Fonts;

// Checks how logical font descriptions turn into concrete faces, by comparing the resolver's
// answers with known DejaVu files, with fontconfig queried directly and with cairo's own figures.
// Tests of the shared fixture use one long-lived resolver, so a private font added in one test
// must be removed there or it would be visible to the next. Tests about lifetime or environment
// build their own resolver in a narrow scope. Helpers make uniquely named font files, ask a given
// fontconfig configuration for a family, and count drawn pixels. The expectations rely on the
// DejaVu fonts being installed under /usr/share/fonts.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The default of -16 is negative on purpose: it asks for an em of 16 pixels, while a positive
// height asks for a whole line of that many pixels. Fields not set here keep the defaults of
// FontDescription.
FontDescription face(const std::string& name, std::int32_t height = -16) {
  FontDescription d;
  d.face = name;
  d.height = height;
  return d;
}

// DejaVu Sans renamed: the family names in its name table (plain and UTF-16)
// replaced by one of the same length, so no system font answers to it.
std::string privateFontFile(const lmx::test::TempFolder& dir, const std::string& family11) {
  std::string bytes = lmx::test::readFile(kDejaVuSans);
  // The search resumes behind the inserted text, so it ends even if the replacement contains the
  // text being looked for.
  const auto replaceAll = [&bytes](const std::string& from, const std::string& to) {
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
      bytes.replace(at, from.size(), to);
    }
  };
  // Puts a zero byte before each character, which is big-endian UTF-16 for ASCII input; "De"
  // becomes 00 44 00 65.
  const auto utf16 = [](const std::string& s) {
    std::string out;
    for (char c : s) {
      out += '\0';
      out += c;
    }
    return out;
  };
  replaceAll("DejaVu Sans", family11);
  replaceAll(utf16("DejaVu Sans"), utf16(family11));
  // The spelling without a space has 10 characters, so the new name is cut to match: "LmxPrivateA"
  // becomes "LmxPrivate" here. Files made for A and B therefore share this shorter name and differ
  // in the 11-character family name.
  replaceAll("DejaVuSans", family11.substr(0, 10));
  replaceAll(utf16("DejaVuSans"), utf16(family11.substr(0, 10)));
  const std::string path = dir.file(family11 + ".ttf");
  EXPECT_TRUE(lmx::test::writeFile(path, bytes));
  return path;
}

// Asks one given configuration which family it would pick, following fontconfig's required order:
// configuration rules, then default values, then the match. The answer is empty if nothing
// matches. Otherwise it is the nearest font, which can have quite another name, so callers compare
// the result with the name they asked for.
std::string hostFamilyFor(FcConfig* config, const std::string& family) {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(config, p, &r);
  FcPatternDestroy(p);
  std::string out;
  FcChar8* name = nullptr;
  if (m && FcPatternGetString(m, FC_FAMILY, 0, &name) == FcResultMatch) {
    // The string belongs to the matched pattern, so it is copied before that pattern is destroyed.
    out = reinterpret_cast<const char*>(name);
  }
  if (m) {
    FcPatternDestroy(m);
  }
  return out;
}

// Adds up the system fonts and those an application added to the configuration, so a private font
// leaking into either set would change the number. A configuration may have no such set, in which
// case the pointer is null and the set counts as zero.
int fontCount(FcConfig* config) {
  int n = 0;
  for (FcSetName set : {FcSetSystem, FcSetApplication}) {
    if (FcFontSet* fs = FcConfigGetFonts(config, set)) {
      n += fs->nfont;
    }
  }
  return n;
}

// The resolver is created once before the first test of the suite and deleted after the last, so
// tests share its private fonts and whatever faces it keeps.
class FontsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { sFonts = new Fonts(); }
  static void TearDownTestSuite() {
    delete sFonts;
    sFonts = nullptr;
  }
  static Fonts* sFonts;
};
Fonts* FontsTest::sFonts = nullptr;

struct SubstitutionCase {
  const char* face;
  const char* family;
};

// Beside the plain substitutions, the rows fix three rules: names match regardless of case
// ("arial"), an unknown name falls back to DejaVu Sans, and so does an empty one.
const SubstitutionCase kSubstitutionCases[] = {
    {"Arial", "DejaVu Sans"},
    {"MS Shell Dlg", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Segoe UI", "DejaVu Sans"},
    {"arial", "DejaVu Sans"},
    {"Courier New", "DejaVu Sans Mono"},
    {"Consolas", "DejaVu Sans Mono"},
    {"Times New Roman", "DejaVu Serif"},
    {"Times", "DejaVu Serif"},
    {"No Such Face Anywhere", "DejaVu Sans"},
    {"", "DejaVu Sans"},
};

TEST_F(FontsTest, WindowsFacesResolveToDejaVuFamilies) {
  ASSERT_TRUE(sFonts->isValid());
  for (const auto& c : kSubstitutionCases) {
    const Font f = sFonts->resolve(face(c.face));
    ASSERT_FALSE(f.isNull()) << c.face;
    EXPECT_EQ(f.family(), c.family) << c.face;
    // The path shows that the face comes from an installed file and not from a private font left
    // behind by another test.
    EXPECT_NE(f.file().find("/usr/share/fonts/"), std::string::npos) << c.face << " " << f.file();
    EXPECT_NE(f.cairoFace(), nullptr);
  }
}

TEST_F(FontsTest, WeightAndItalicChooseTheFaceFile) {
  FontDescription bold = face("Arial");
  bold.weight = 700;
  FontDescription italic = face("Arial");
  italic.italic = true;
  EXPECT_NE(sFonts->resolve(bold).file().find("DejaVuSans-Bold.ttf"), std::string::npos);
  EXPECT_NE(sFonts->resolve(italic).file().find("DejaVuSans-Oblique.ttf"), std::string::npos);
  // The search text includes the extension straight after the name, so "DejaVuSans-Bold.ttf" would
  // not pass as the regular face.
  EXPECT_NE(sFonts->resolve(face("Arial")).file().find("DejaVuSans.ttf"), std::string::npos);
}

// The user's fonts.conf maps our faces elsewhere; a configuration loaded the
// host's way follows it, ours does not read it at all.
TEST(FontsHostileConfiguration, SubstitutionsHoldWhateverTheUserRulesSay) {
  lmx::test::TempFolder dir("fonts");
  std::string rules = "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts</dir>"
                      "<cachedir>" +
                      dir.file("cache") + "</cachedir>";
  // The DejaVu names are remapped as well, so a resolver that read these rules would end at the
  // serif family even after making its own substitution first.
  for (const char* from : {"Arial", "MS Shell Dlg", "Courier New", "DejaVu Sans", "DejaVu Sans Mono"}) {
    rules += std::string("<match target=\"pattern\"><test name=\"family\"><string>") + from +
             "</string></test><edit name=\"family\" mode=\"assign\" binding=\"strong\">"
             "<string>DejaVu Serif</string></edit></match>";
  }
  rules += "</fontconfig>\n";
  ASSERT_TRUE(lmx::test::writeFile(dir.file("fonts.conf"), rules));
  const char* old = std::getenv("FONTCONFIG_FILE");
  // Copied because the later setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  // Must be set before either configuration is loaded, since fontconfig reads the variable at load
  // time.
  setenv("FONTCONFIG_FILE", dir.file("fonts.conf").c_str(), 1);

  FcConfig* hostile = FcInitLoadConfigAndFonts();
  ASSERT_NE(hostile, nullptr);
  EXPECT_EQ(hostFamilyFor(hostile, "Arial"), "DejaVu Serif"); // the rules do bite
  EXPECT_EQ(hostFamilyFor(hostile, "Courier New"), "DejaVu Serif");
  FcConfigDestroy(hostile);

  {
    Fonts fonts;
    EXPECT_EQ(fonts.resolve(face("Arial")).family(), "DejaVu Sans");
    EXPECT_EQ(fonts.resolve(face("MS Shell Dlg")).family(), "DejaVu Sans");
    EXPECT_EQ(fonts.resolve(face("Courier New")).family(), "DejaVu Sans Mono");
    EXPECT_EQ(fonts.resolve(face("Times New Roman")).family(), "DejaVu Serif");
  }
  if (old) {
    setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  } else {
    unsetenv("FONTCONFIG_FILE");
  }
}

// Whether the process's default configuration gets loaded: a user
// configuration whose font folder has no cache yet writes one into its own
// cache folder the moment fontconfig loads it.
int defaultConfigurationLoaded(bool hostAsks) {
  lmx::test::TempFolder dir("fonts");
  const std::string fonts = dir.subdir("fonts");
  const std::string cache = dir.file("cache");
  lmx::test::writeFile(fonts + "/Sans.ttf", lmx::test::readFile(kDejaVuSans));
  lmx::test::writeFile(dir.file("fonts.conf"), "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fonts +
                                                   "</dir><cachedir>" + cache + "</cachedir></fontconfig>\n");
  setenv("FONTCONFIG_FILE", dir.file("fonts.conf").c_str(), 1);
  if (hostAsks) {
    // Stands in for a host program that uses fontconfig itself; this call loads the default
    // configuration if there is none yet.
    FcConfigGetCurrent();
  }
  {
    // Goes through resolving, adding a private font, measuring and drawing, because an implicit
    // load could hide in any of them. The scope ends before the folder is checked, so the teardown
    // of the font and the resolver is covered too.
    Fonts ours;
    const Font f = ours.resolve(face("Arial"));
    ours.addPrivateFont(fonts + "/Sans.ttf");
    ours.resolve(face("Courier New", 20)).measure("text");
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 40, 20);
    cairo_t* cr = cairo_create(s);
    f.applyTo(cr);
    cairo_move_to(cr, 1, 15);
    cairo_show_text(cr, "Wg");
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
  struct stat st {};
  return ::stat(cache.c_str(), &st) == 0 ? 1 : 0;
}

// The threadsafe style starts the test binary afresh for each child, so fontconfig state from
// earlier tests cannot reach the probe. The first run must exit with 1; without it, the 0 of the
// second could simply mean that the probe detects nothing.
TEST(FontsDefaultConfiguration, IsNeverLoadedByUs) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The probe itself: a host that asks loads it.
  EXPECT_EXIT(std::exit(defaultConfigurationLoaded(true)), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(std::exit(defaultConfigurationLoaded(false)), ::testing::ExitedWithCode(0), "");
}

TEST_F(FontsTest, PrivateFontLeavesTheHostConfigurationAlone) {
  lmx::test::TempFolder dir("fonts");
  const std::string path = privateFontFile(dir, "LmxPrivateH");
  FcConfig* host = FcConfigGetCurrent();
  ASSERT_NE(host, nullptr);
  const int hostFonts = fontCount(host);
  // If the host already knew this family, the comparison after adding the font would prove
  // nothing.
  ASSERT_NE(hostFamilyFor(host, "LmxPrivateH"), "LmxPrivateH");

  ASSERT_TRUE(sFonts->addPrivateFont(path));
  EXPECT_EQ(sFonts->resolve(face("LmxPrivateH")).family(), "LmxPrivateH");
  // Comparing the pointer catches a replaced current configuration, while the font count and the
  // family lookup catch a changed one.
  EXPECT_EQ(FcConfigGetCurrent(), host);
  EXPECT_EQ(fontCount(host), hostFonts);
  EXPECT_NE(hostFamilyFor(host, "LmxPrivateH"), "LmxPrivateH");
  EXPECT_TRUE(sFonts->removePrivateFont(path));
  EXPECT_EQ(FcConfigGetCurrent(), host);
}

// Steps of adding and removing private fonts, and after each which of the
// two families resolve to themselves.
struct PrivateStep {
  enum Op { Add, Remove } op;
  char which; // 'A' or 'B'
  bool result;
  bool aResolves;
  bool bResolves;
};

struct PrivateCase {
  const char* name;
  std::vector<PrivateStep> steps;
};

TEST_F(FontsTest, AddAndRemovePrivateFonts) {
  lmx::test::TempFolder dir("fonts");
  const std::string a = privateFontFile(dir, "LmxPrivateA");
  const std::string b = privateFontFile(dir, "LmxPrivateB");
  using S = PrivateStep;
  // Additions are counted per file: after adding A twice, the first remove leaves it resolvable,
  // the second takes it away, and a third returns false. Each case must end with neither font
  // registered, because the next case and the other tests use the same resolver.
  const PrivateCase cases[] = {
      {"add A, add B, remove A",
       {{S::Add, 'A', true, true, false},
        {S::Add, 'B', true, true, true},
        {S::Remove, 'A', true, false, true},
        {S::Remove, 'B', true, false, false}}},
      {"add A twice, remove once",
       {{S::Add, 'A', true, true, false},
        {S::Add, 'A', true, true, false},
        {S::Remove, 'A', true, true, false},
        {S::Remove, 'A', true, false, false},
        {S::Remove, 'A', false, false, false}}},
      {"remove never added", {{S::Remove, 'B', false, false, false}}},
  };
  for (const auto& c : cases) {
    int i = 0;
    for (const auto& s : c.steps) {
      const std::string& path = s.which == 'A' ? a : b;
      const bool r = s.op == S::Add ? sFonts->addPrivateFont(path) : sFonts->removePrivateFont(path);
      EXPECT_EQ(r, s.result) << c.name << " step " << i;
      // A family that is not registered still resolves, but to a substitute, so the test is
      // whether the returned name equals the requested one.
      EXPECT_EQ(sFonts->resolve(face("LmxPrivateA")).family() == "LmxPrivateA", s.aResolves) << c.name << " " << i;
      EXPECT_EQ(sFonts->resolve(face("LmxPrivateB")).family() == "LmxPrivateB", s.bResolves) << c.name << " " << i;
      ++i;
    }
  }
}

TEST_F(FontsTest, FaceStaysValidAfterItsFileIsRemovedAndDeleted) {
  lmx::test::TempFolder dir("fonts");
  const std::string path = privateFontFile(dir, "LmxPrivateV");
  ASSERT_TRUE(sFonts->addPrivateFont(path));
  // Resolved while the font is still registered; from here on this object has to work without the
  // registration and without the file on disk.
  const Font f = sFonts->resolve(face("LmxPrivateV", -20));
  ASSERT_EQ(f.family(), "LmxPrivateV");
  const double before = f.measure("Hello").xAdvance;
  ASSERT_TRUE(sFonts->removePrivateFont(path));
  ASSERT_EQ(std::remove(path.c_str()), 0);
  // A fresh request must no longer find the family, so removal takes effect for new lookups even
  // though the earlier font lives on.
  EXPECT_NE(sFonts->resolve(face("LmxPrivateV", -20)).family(), "LmxPrivateV");
  EXPECT_GT(before, 0);
  EXPECT_DOUBLE_EQ(f.measure("Hello").xAdvance, before);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 64, 32);
  cairo_t* cr = cairo_create(s);
  f.applyTo(cr);
  cairo_move_to(cr, 2, 24);
  cairo_show_text(cr, "Hello");
  // A cairo context keeps its first error, so one check at the end covers applying the font as
  // well as drawing the text.
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

// cairo may keep faces in its caches after the resolver is gone; fonts
// handed out stay usable without it.
TEST(FontsLifetime, FontsOutliveTheirResolver) {
  Font kept;
  double before = 0;
  {
    Fonts fonts;
    // Assigned to a variable of the outer scope so that the font is still held when the resolver
    // is destroyed at the closing brace.
    kept = fonts.resolve(face("Verdana", -18));
    before = kept.measure("outlive").xAdvance;
  }
  ASSERT_FALSE(kept.isNull());
  // Without this, a font that measures zero both times would pass the comparison below.
  EXPECT_GT(before, 0);
  EXPECT_DOUBLE_EQ(kept.measure("outlive").xAdvance, before);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 80, 24);
  cairo_t* cr = cairo_create(s);
  kept.applyTo(cr);
  cairo_move_to(cr, 1, 18);
  cairo_show_text(cr, "outlive");
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

TEST_F(FontsTest, FilesThatAreNotFontsAreRefused) {
  lmx::test::TempFolder dir("fonts");
  // An existing, readable file of 4096 bytes, so the refusal has to come from its content; the
  // missing file and the empty path cover the other ways to fail.
  ASSERT_TRUE(lmx::test::writeFile(dir.file("fake.ttf"), std::string(4096, 'x')));
  EXPECT_FALSE(sFonts->addPrivateFont(dir.file("fake.ttf")));
  EXPECT_FALSE(sFonts->addPrivateFont(dir.file("missing.ttf")));
  EXPECT_FALSE(sFonts->addPrivateFont(""));
  // A refused file must leave no registration behind, so there is nothing to remove.
  EXPECT_FALSE(sFonts->removePrivateFont(dir.file("fake.ttf")));
  EXPECT_EQ(sFonts->resolve(face("Arial")).family(), "DejaVu Sans");
}

// The same number is read in two ways. With -16 the em is 16 and the internal leading is added on
// top, so a leading of 3 would give a line of 19. With 16 the line is 16 and the leading is taken
// out of it, so a leading of 2.5 would leave an em of 13.5.
TEST_F(FontsTest, HeightSignRule) {
  const Font character = sFonts->resolve(face("Arial", -16));
  const Font cell = sFonts->resolve(face("Arial", 16));
  const auto& cm = character.metrics();
  const auto& lm = cell.metrics();
  EXPECT_DOUBLE_EQ(cm.emHeight, 16.0);
  EXPECT_NEAR(cm.lineHeight(), 16.0 + cm.internalLeading, 1e-9);
  EXPECT_GT(cm.internalLeading, 0.5);
  EXPECT_NEAR(lm.emHeight, 16.0 - lm.internalLeading, 1e-9);
  EXPECT_NEAR(lm.lineHeight(), 16.0, 1e-9);
  EXPECT_LT(lm.emHeight, 16.0);
  EXPECT_GT(cm.averageCharWidth, 0);
  EXPECT_GT(cm.maxCharWidth, cm.averageCharWidth);
  EXPECT_GT(cm.underlineThickness, 0);
  EXPECT_GT(cm.strikeOutPosition, 0);
}

// Our cell metrics (from the face's tables) agree with what cairo reports for
// the same face at the same size.
TEST_F(FontsTest, AscentAndDescentAreCairosLine) {
  for (std::int32_t h : {-11, -16, 16, 40}) {
    const Font f = sFonts->resolve(face("Tahoma", h));
    // One pixel is enough, as the context is only asked for extents and nothing is drawn.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    f.applyTo(cr);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    EXPECT_NEAR(fe.ascent, f.metrics().ascent, 0.01) << h;
    EXPECT_NEAR(fe.descent, f.metrics().descent, 0.01) << h;
    // The tolerance is the sum of the two above, since both deviations can add up.
    EXPECT_NEAR(fe.ascent + fe.descent, f.metrics().lineHeight(), 0.02) << h;
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
}

TEST_F(FontsTest, ExtentsOfEmptyAndOfWgAreConsistent) {
  const Font f = sFonts->resolve(face("Arial", -20));
  const auto empty = f.measure("");
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, 0);
  EXPECT_EQ(empty.xAdvance, 0);
  const auto wg = f.measure("Wg");
  const auto w = f.measure("W");
  const auto g = f.measure("g");
  const auto& m = f.metrics();
  EXPECT_GT(wg.width, 0);
  // The y axis points down and bearings count from the baseline, so a negative value lies above
  // it.
  EXPECT_LT(wg.yBearing, 0);               // W rises above the baseline
  EXPECT_GT(wg.yBearing + wg.height, 0);   // g descends below it
  EXPECT_LE(-wg.yBearing, m.ascent + 0.5); // inside the font's line
  EXPECT_LE(wg.yBearing + wg.height, m.descent + 0.5);
  // The pair must advance by exactly the sum of its letters, so a kerning adjustment between them
  // would fail here.
  EXPECT_NEAR(wg.xAdvance, w.xAdvance + g.xAdvance, 1e-6);
  // The joint height is the highest rise plus the deepest drop. If W had bearing -15 and height
  // 15, and g bearing -11 and height 15, the rises would be 15 and 11 and the drops 0 and 4,
  // giving 19.
  EXPECT_NEAR(wg.height, std::max(-w.yBearing, -g.yBearing) + std::max(w.yBearing + w.height, g.yBearing + g.height),
              1e-6);
  EXPECT_EQ(wg.yAdvance, 0);
}

// Returns the number of pixels with partial coverage, 1 to 254, and stores the fully covered ones
// in full, which is reset on each call. An A8 surface holds one coverage byte per pixel, so no
// colour has to be unpacked.
int countPartialPixels(const Font& f, int& full) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 120, 48);
  cairo_t* cr = cairo_create(s);
  f.applyTo(cr);
  // A fractional origin, so that whole pixels cannot result merely from starting on the pixel
  // grid.
  cairo_move_to(cr, 3.3, 33.7);
  cairo_show_text(cr, "Wg&Ok");
  // cairo requires a flush before the pixel memory is read directly; rows are then addressed by
  // stride, which may be larger than the width.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  int partial = 0;
  full = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 120; ++x) {
      const unsigned v = data[y * stride + x];
      partial += v != 0 && v != 255;
      full += v == 255;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return partial;
}

TEST_F(FontsTest, NonAntialiasedQualityDrawsWholePixelsOnly) {
  FontDescription d = face("Arial", -28);
  d.quality = FontQuality::NonAntialiased;
  const Font mono = sFonts->resolve(d);
  EXPECT_EQ(mono.antialias(), CAIRO_ANTIALIAS_NONE);
  int full = 0;
  EXPECT_EQ(countPartialPixels(mono, full), 0);
  // An empty picture has no partial pixels either, so this makes sure that text was really drawn.
  EXPECT_GT(full, 50);
  // ClearType is expected to give plain gray smoothing as well, not subpixel rendering.
  for (FontQuality q : {FontQuality::Default, FontQuality::Antialiased, FontQuality::ClearType}) {
    d.quality = q;
    const Font gray = sFonts->resolve(d);
    EXPECT_EQ(gray.antialias(), CAIRO_ANTIALIAS_GRAY);
    EXPECT_GT(countPartialPixels(gray, full), 20);
  }
}

TEST_F(FontsTest, DefaultGuiFont) {
  const Font f = sFonts->resolve(Fonts::defaultGuiFont());
  EXPECT_EQ(f.family(), "DejaVu Sans");
  EXPECT_DOUBLE_EQ(f.metrics().emHeight, 11.0);
  EXPECT_EQ(Fonts::defaultGuiFont().height, -11);
}

TEST_F(FontsTest, EqualDescriptionsShareOneFace) {
  const Font a = sFonts->resolve(face("Arial", -13));
  const Font b = sFonts->resolve(face("Arial", -13));
  const Font c = sFonts->resolve(face("Arial", -14));
  EXPECT_TRUE(a.sameFace(b));
  EXPECT_FALSE(a.sameFace(c));
  FontDescription underlined = face("Arial", -13);
  underlined.underline = true;
  const Font u = sFonts->resolve(underlined);
  // Underline is no property of the font file, yet it is part of the description, and descriptions
  // that differ do not share a face.
  EXPECT_FALSE(a.sameFace(u));
  EXPECT_TRUE(u.description().underline);
}

TEST_F(FontsTest, BadDescriptionsGiveTheDefault) {
  const Font longName = sFonts->resolve(face(std::string(1000, 'q') + "\xC3\xA9", -12));
  EXPECT_EQ(longName.family(), "DejaVu Sans");
  // The name is cut to 31 characters, the LOGFONT limit of 32 less the terminator. The description
  // keeps this shortened request, while family() reports the substitute.
  EXPECT_EQ(longName.description().face, std::string(31, 'q'));
  // Zero and out-of-range heights of either sign end at the default em of 11. INT32_MIN matters in
  // its own right, because its negation does not fit into 32 bits.
  for (std::int32_t h : {0, -100000, 100000, INT32_MIN, INT32_MAX}) {
    const Font f = sFonts->resolve(face("Arial", h));
    ASSERT_FALSE(f.isNull()) << h;
    EXPECT_DOUBLE_EQ(f.metrics().emHeight, 11.0) << h;
  }
  FontDescription heavy = face("Arial");
  heavy.weight = 100000;
  EXPECT_NE(sFonts->resolve(heavy).file().find("Bold"), std::string::npos);
  heavy.weight = -5;
  EXPECT_FALSE(sFonts->resolve(heavy).isNull());
}

TEST_F(FontsTest, InvalidUtf8MeasuresAsNothingAndLeavesTheContextUsable) {
  const Font f = sFonts->resolve(face("Arial"));
  const double before = f.measure("abc").xAdvance;
  // In order: a byte that never occurs in UTF-8, a sequence cut off after its lead byte, an
  // encoded surrogate, an overlong slash, and an embedded zero. The last needs the explicit length
  // 3, or the string would end after "a". Valid leading text does not count: the whole string
  // measures as zero.
  for (std::string bad : {std::string("\xFF"), std::string("a\xC3"), std::string("\xED\xA0\x80"),
                          std::string("\xC0\xAF"), std::string("a\0b", 3)}) {
    EXPECT_EQ(f.measure(bad).xAdvance, 0);
  }
  // Errors stick to a cairo context, so a bad string that reached it could spoil later
  // measurements; the same text must still give the earlier width.
  EXPECT_DOUBLE_EQ(f.measure("abc").xAdvance, before);
  EXPECT_GT(f.measure("\xC3\xA9t\xC3\xA9").xAdvance, 0);
  // A default-constructed font has no face and measures as zero instead of failing.
  EXPECT_EQ(Font().measure("abc").xAdvance, 0);
}

TEST_F(FontsTest, ThreadsResolveAndMeasureTogether) {
  const double expected = sFonts->resolve(face("Verdana", -15)).measure("Lanternmix").xAdvance;
  std::vector<std::thread> threads;
  // Sized before the threads start, so each writes its own element and the storage never moves
  // under them.
  std::vector<double> results(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &results] {
      for (int i = 0; i < 50; ++i) {
        // Alternating names make the threads look up different descriptions at the same time. The
        // final round, 49, is odd and uses Verdana, the face the expected width was measured with.
        const Font f = sFonts->resolve(face(i % 2 ? "Verdana" : "Tahoma", -15));
        results[t] = f.measure("Lanternmix").xAdvance;
      }
    });
  }
  for (auto& th : threads) {
    th.join();
  }
  for (double r : results) {
    EXPECT_DOUBLE_EQ(r, expected);
  }
}

} // namespace
