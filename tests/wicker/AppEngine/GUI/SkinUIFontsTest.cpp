// Fonts a skin brings in its folder: LOAD_FONT adds the file to the
// process's private fonts once and tells the skin UI; the element fails,
// logged, for a bad or missing file and a missing attribute.

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include <platform/gui/Fonts.h>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/SkinFonts.h"

namespace Wicker::AppEngine::Testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(SkinUIFonts, LoadFontAddsTheFileOnceOrFails) {
  const struct {
    const char* element;
    bool added; // the file "fonts/skin.ttf" is added
    bool loads; // every LOAD_FONT added its font
    bool named; // a path was given, to be removed at unload
    const char* error; // in the level-0 messages (null: none)
  } cases[] = {
      {"<LOAD_FONT file='fonts/skin.ttf'/>", true, true, true, nullptr},
      // Loaded twice (a skin loaded again): still one count.
      {"<LOAD_FONT file='fonts/skin.ttf'/><LOAD_FONT file='fonts/skin.ttf'/>", true, true, true, nullptr},
      {"<LOAD_FONT file='fonts/text.ttf'/>", false, false, true, "Could not load font "},
      {"<LOAD_FONT file='fonts/missing.ttf'/>", false, false, true, "Could not load font "},
      // A pipe no one writes to would block the reader: never opened.
      {"<LOAD_FONT file='fonts/pipe.ttf'/>", false, false, true, "Could not load font "},
      {"<LOAD_FONT file='fonts'/>", false, false, true, "Could not load font "},
      {"<LOAD_FONT file=''/>", false, false, false, "Cannot load font. \"file\" attribute missing."},
      {"<LOAD_FONT/>", false, false, false, "Cannot load font. \"file\" attribute missing."},
  };
  if (!fs::exists(kSystemFont))
    GTEST_SKIP() << "no DejaVu Sans to copy";
  for (const auto& c : cases) {
    SSkinFixture f;
    fs::create_directories(f.folder / "fonts");
    fs::copy_file(kSystemFont, f.folder / "fonts/skin.ttf");
    std::ofstream(f.folder / "fonts/text.ttf") << "not a font";
    ASSERT_EQ(::mkfifo((f.folder / "fonts/pipe.ttf").c_str(), 0600), 0);
    const std::string skin = f.Write("skin.xml", std::string("<SKIN>") + c.element + "</SKIN>");
    EXPECT_EQ(f.factory->ParseSkinFile(skin.c_str(), nullptr), c.loads) << c.element << f.log.Lines(0);
    const std::string font = (f.folder / "fonts/skin.ttf").string();
    bool registered = false;
    for (const std::string& path : f.ui.fonts)
      registered = registered || path == font;
    EXPECT_EQ(registered, c.added) << c.element;
    // Every path the skin named is the skin's to remove, added or not.
    EXPECT_EQ(f.ui.fonts.empty(), !c.named) << c.element;
    EXPECT_EQ(c.error != nullptr ? f.log.Lines(0).find(c.error) != std::string::npos : f.log.Lines(0).empty(), true)
        << c.element << f.log.Lines(0);
    // Exactly one count to take away for an added file, none otherwise.
    EXPECT_EQ(RemoveSkinFont(font.c_str()), c.added) << c.element;
    EXPECT_FALSE(RemoveSkinFont(font.c_str())) << c.element;
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
