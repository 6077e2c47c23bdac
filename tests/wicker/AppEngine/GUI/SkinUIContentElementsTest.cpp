// The content elements on the memory back end: TEXT and IMAGE sized to
// their content where the skin gives no size, LOAD_FONT's private fonts
// read back through a text drawn in them, CANVAS with and without a script
// engine, and the SVG element's refusals.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CASAppScriptEngineFactory.h"
#include "Wicker/AppEngine/CStringTextLightWidget.h"
#include "Wicker/AppEngine/SkinFonts.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/GUI/CWidgetLayoutCell.h"
#include "Wicker/GUI/LightWidgets/CBitmapLightWidget.h"
#include "Wicker/GUI/LightWidgets/CTextLightWidget.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CGraphicResourcesManager.h"
#include "Wicker/Graphics/CSVGGraphics.h"
#include "Wicker/Layout/CBaseGroupLayoutCell.h"

namespace Wicker::AppEngine::Testing {
namespace {

namespace fs = std::filesystem;

/// The image cache, a base ahead of the skin's fixture: it outlives the
/// widgets that hold its bitmaps.
struct SResourcesHolder {
  Graphics::CGraphicResourcesManager resources;
};

struct SContentFixture : SResourcesHolder, SSkinFixture {
  SContentFixture() {
    // The handler loads its images through a cache of its own.
    factory = std::make_unique<CSkinUIFactory>(&log, &parser, &ui,
                                               static_cast<Graphics::IGraphicResourcesManager*>(&resources), nullptr);
  }
  /// Loads "<SKIN>" + body + "</SKIN>"; the parse's answer.
  bool Load(const std::string& body) {
    const std::string skin = Write("skin.xml", "<SKIN>" + body + "</SKIN>");
    return factory->ParseSkinFile(skin.c_str(), nullptr);
  }
  GUI::CLightWidget* Widget(const char* id) {
    auto found = ui.lightWidgets.find(id);
    return found != ui.lightWidgets.end() ? found->second : nullptr;
  }
  /// The preset size of the element's cell.
  Core::C2DSize Preset(const char* id) {
    auto* cell = dynamic_cast<Layout::CBaseGroupLayoutCell*>(ui.Cell(id));
    return cell != nullptr ? cell->GetPresetSize() : Core::C2DSize(-7, -7);
  }
};

/// The graphics of a widget drawn on a transparent 32-bit bitmap of their
/// size; the alpha bytes, row by row.
std::vector<std::uint8_t> Ink(GUI::CLightWidget& widget, Core::C2DSize& size) {
  Graphics::C2DGraphicsBase* graphics = widget.GetGraphics();
  size = graphics->GetSize();
  Graphics::CDIBBitmap bitmap(size, 32);
  bitmap.Clear();
  {
    std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    graphics->Draw(*surface);
  }
  std::vector<std::uint8_t> alpha;
  const std::uint8_t* pixels = bitmap.GetData();
  for (int i = 0; pixels != nullptr && i < size.GetWidth() * size.GetHeight(); ++i)
    alpha.push_back(pixels[i * 4 + 3]);
  return alpha;
}

TEST(SkinUIText, SizesFollowTheTextWhereTheSkinGivesNone) {
  const struct {
    const char* element;
    int width; // -1: the measured width
    int height;
  } cases[] = {
      {"<TEXT id='t' value='Hello'/>", -1, -1},
      {"<TEXT id='t' value='Hello' width='100'/>", 100, -1},
      {"<TEXT id='t' value='Hello' height='30'/>", -1, 30},
      {"<TEXT id='t' value='Hello' width='100' height='30'/>", 100, 30},
      // An empty string id is no binding: the fixed text shows.
      {"<TEXT id='t' string_id='' value='Hello'/>", -1, -1},
  };
  for (const auto& c : cases) {
    SContentFixture f;
    ASSERT_TRUE(f.Load(c.element)) << c.element << f.log.Lines(0);
    auto* text = dynamic_cast<GUI::LightWidgets::CTextLightWidget*>(f.Widget("t"));
    ASSERT_NE(text, nullptr) << c.element;
    EXPECT_STREQ(text->GetText().GetValue(), "Hello") << c.element;
    Graphics::CTextDrawer& drawer = text->GetTextDrawer();
    const Core::C2DSize measured = drawer.Measure(0, nullptr);
    EXPECT_GT(measured.GetWidth(), 0) << c.element;
    EXPECT_EQ(drawer.IsAutoWidth(), c.width < 0) << c.element;
    EXPECT_EQ(drawer.IsAutoHeight(), c.height < 0) << c.element;
    EXPECT_EQ(f.Preset("t"), Core::C2DSize(c.width >= 0 ? c.width : measured.GetWidth(),
                                           c.height >= 0 ? c.height : measured.GetHeight()))
        << c.element;
  }
}

TEST(SkinUIText, AnAutoSizedTextFollowsItsChangesAndNeverBreaksWithoutAWidth) {
  SContentFixture f;
  ASSERT_TRUE(f.Load("<TEXT id='a' value='Hi' word_break='true'/>"
                     "<TEXT id='b' value='Hi' word_break='true' width='100'/>"))
      << f.log.Lines(0);
  auto* a = dynamic_cast<GUI::LightWidgets::CTextLightWidget*>(f.Widget("a"));
  auto* b = dynamic_cast<GUI::LightWidgets::CTextLightWidget*>(f.Widget("b"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetTextDrawer().GetTextOptions().flags & 2, 0);
  EXPECT_EQ(b->GetTextDrawer().GetTextOptions().flags & 2, 2);
  // Inside 100 pixels "Hi" needs one line; a longer text wraps into more
  // lines, each within the width, and the height follows.
  Graphics::CTextDrawer& wrapped = b->GetTextDrawer();
  const int oneLine = wrapped.Measure(100, nullptr).GetHeight();
  b->GetText().SetValue("Hi there, a longer text in several lines");
  const Core::C2DSize several = wrapped.Measure(100, nullptr);
  EXPECT_LE(several.GetWidth(), 100);
  EXPECT_GE(several.GetHeight(), 2 * oneLine - 3);
  wrapped.SetSize(Core::C2DSize(100, 5));
  EXPECT_EQ(wrapped.GetSize(), Core::C2DSize(100, several.GetHeight()));
  // Drawn, the lines are bands of ink with empty rows between them.
  Core::C2DSize drawn;
  const std::vector<std::uint8_t> ink = Ink(*b, drawn);
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < drawn.GetHeight(); ++y) {
    bool any = false;
    for (int x = 0; x < drawn.GetWidth(); ++x)
      any = any || ink[std::size_t(y) * drawn.GetWidth() + x] != 0;
    bands += any && !inBand ? 1 : 0;
    inBand = any;
  }
  EXPECT_GE(bands, 2);
  // Without a width the same text stays on one line.
  a->GetText().SetValue("Hi there, a longer text in several lines");
  EXPECT_EQ(a->GetTextDrawer().GetSize().GetHeight(), oneLine);
  a->GetText().SetValue("Hi");
  const int before = a->GetTextDrawer().GetSize().GetWidth();
  a->GetText().SetValue("Hi there, a longer text");
  EXPECT_GT(a->GetTextDrawer().GetSize().GetWidth(), before);
  // The given width stays.
  EXPECT_EQ(f.Preset("b").GetWidth(), 100);
}

TEST(SkinUIText, AStringIdBindsTheTextToTheModelsString) {
  SContentFixture f;
  ASSERT_TRUE(f.Load("<MODEL><STRING id='title' default='Main'/></MODEL><TEXT id='t' string_id='title'/>"))
      << f.log.Lines(0);
  auto* text = dynamic_cast<CStringTextLightWidget*>(f.Widget("t"));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->GetViewer()->GetValue(), "Main");
  EXPECT_GT(text->GetTextDrawer().GetSize().GetWidth(), 0);
  // Unloading the model lets go of the string: no text at all, not a stale
  // one.
  f.ui.model.Clear();
  EXPECT_STREQ(text->GetViewer()->GetValue(), nullptr);
}

TEST(SkinUIImage, SizesModesAndAMissingImage) {
  const struct {
    const char* element;
    double pixelScale;
    int mode;
    Core::C2DSize preset;
    Core::C2DSize pixels; // the graphics' size
  } cases[] = {
      {"<IMAGE id='i' image='images/plate.png'/>", 1.0, 0, {8, 8}, {8, 8}},
      // Loaded at twice the resolution, the image keeps its size in units.
      {"<IMAGE id='i' image='images/plate.png'/>", 2.0, 0, {8, 8}, {16, 16}},
      {"<IMAGE id='i' image='images/plate.png' width='20'/>", 1.0, 0, {20, 8}, {8, 8}},
      // Tiled without a size: automatic both ways, it fills what the layout
      // gives it.
      {"<IMAGE id='i' image='images/plate.png' repeat='true'/>", 1.0, 1, {0, 0}, {8, 8}},
      {"<IMAGE id='i' image='images/plate.png' repeat='true' height='5'/>", 1.0, 1, {8, 5}, {8, 8}},
      // Stretching wins.
      {"<IMAGE id='i' image='images/plate.png' repeat='true' stretch='true'/>", 1.0, 2, {0, 0}, {8, 8}},
      {"<IMAGE id='i' image='images/plate.png' stretch='true'/>", 1.0, 2, {8, 8}, {8, 8}},
      // No image is no failure: nothing to draw, no size.
      {"<IMAGE id='i' image='images/none.png'/>", 1.0, 0, {0, 0}, {0, 0}},
      {"<IMAGE id='i'/>", 1.0, 0, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SContentFixture f;
    fs::copy(fs::path(LMX_SKIN_UI_FIXTURES) / "images", f.folder / "images");
    f.ui.pixelScale = c.pixelScale;
    ASSERT_TRUE(f.Load(c.element)) << c.element << f.log.Lines(0);
    auto* image = dynamic_cast<GUI::LightWidgets::CBitmapLightWidget*>(f.Widget("i"));
    ASSERT_NE(image, nullptr) << c.element;
    EXPECT_EQ(image->GetImageGraphics().GetMode(), c.mode) << c.element;
    EXPECT_EQ(image->GetImageGraphics().GetImageSize(), c.pixels) << c.element;
    EXPECT_EQ(f.Preset("i"), c.preset) << c.element;
  }
}

TEST(SkinUIFonts, TextInALoadedFontDrawsItsGlyphsUntilTheFontGoes) {
  // The test font draws every letter as a solid block; the default font
  // does not.
  const std::string element = "<TEXT id='t' font_face='Lanternmix Test Blocks' font_size='20' value='HHHH'/>";
  auto draw = [&](bool load, std::string* path) {
    SContentFixture f;
    fs::copy_file(LMX_SKIN_TEST_FONT, f.folder / "blocks.ttf");
    EXPECT_TRUE(f.Load((load ? "<LOAD_FONT file='blocks.ttf'/>" : "") + element)) << f.log.Lines(0);
    EXPECT_EQ(f.log.Lines(0), "");
    GUI::CLightWidget* widget = f.Widget("t");
    EXPECT_NE(widget, nullptr);
    Core::C2DSize size;
    std::vector<std::uint8_t> ink = widget != nullptr ? Ink(*widget, size) : std::vector<std::uint8_t>();
    if (path != nullptr && !f.ui.fonts.empty())
      *path = f.ui.fonts.front();
    // What the skin's unload does with the fonts it registered.
    for (const std::string& font : f.ui.fonts)
      RemoveSkinFont(font.c_str());
    return std::make_pair(size, ink);
  };
  std::string path;
  const auto loaded = draw(true, &path);
  EXPECT_EQ(fs::path(path).filename(), "blocks.ttf");
  const auto fallback = draw(false, nullptr);
  const auto unloaded = draw(false, nullptr);
  ASSERT_GT(loaded.first.GetWidth(), 0);
  EXPECT_NE(loaded, fallback);
  EXPECT_EQ(fallback, unloaded);
  // The middle row of the blocks: four runs of full ink, three gaps.
  const int width = loaded.first.GetWidth();
  const int row = loaded.first.GetHeight() / 2;
  int runs = 0;
  bool inside = false;
  for (int x = 0; x < width; ++x) {
    const bool full = loaded.second[std::size_t(row) * width + x] == 255;
    runs += full && !inside ? 1 : 0;
    inside = full;
  }
  EXPECT_EQ(runs, 4);
}

TEST(SkinUIFonts, AMissingFontFileFailsTheElementAndTheSkinGoesOn) {
  const struct {
    const char* element;
    bool named;        // a path was given
    const char* error; // a part of the level-0 messages
  } cases[] = {
      {"<LOAD_FONT file='fonts/missing.ttf'/>", true, "Could not load font "},
      {"<LOAD_FONT/>", false, "Cannot load font. \"file\" attribute missing."},
      {"<LOAD_FONT file=''/>", false, "Cannot load font. \"file\" attribute missing."},
  };
  for (const auto& c : cases) {
    SContentFixture f;
    EXPECT_FALSE(f.Load(std::string(c.element) + "<TEXT id='t' value='x'/>")) << c.element;
    EXPECT_NE(f.log.Lines(0).find(c.error), std::string::npos) << c.element << f.log.Lines(0);
    if (c.named) {
      // The path is named in full, and still the skin's to remove.
      EXPECT_NE(f.log.Lines(0).find((f.folder / "fonts/missing.ttf").string()), std::string::npos);
      ASSERT_EQ(f.ui.fonts.size(), 1u);
    }
    EXPECT_NE(f.Widget("t"), nullptr) << c.element;
  }
}

TEST(SkinUICanvas, WithoutAScriptEngineTheCanvasIsLeftOut) {
  SContentFixture f;
  f.Handler().GetModelFactory().SetScriptEngineFactory(nullptr);
  const CSkinUIElementsHandler::TDepths before = f.Handler().GetStackDepths();
  EXPECT_TRUE(f.Load("<CANVAS id='c' width='10' height='10' render_script='int x = 1;'/><TEXT id='t'/>"))
      << f.log.Lines(0);
  EXPECT_NE(f.log.Lines(0).find("No script engine available, cannot use script canvas."), std::string::npos)
      << f.log.Lines(0);
  EXPECT_EQ(f.Widget("c"), nullptr);
  EXPECT_NE(f.Widget("t"), nullptr);
  EXPECT_EQ(f.Handler().GetStackDepths(), before);
}

TEST(SkinUICanvas, ARenderScriptDrawsAtThePixelScaleAndInvalidateRedraws) {
  for (const double scale : {1.0, 2.0}) {
    SContentFixture f;
    f.ui.model.SetScriptEngineFactory(&CASAppScriptEngineFactory::Instance());
    f.ui.pixelScale = scale;
    ASSERT_TRUE(f.Load("<CANVAS id='c' width='12' height='8' render_script='"
                       "Wk::Graphics::Context@ k = Wk::Graphics::GetCurrentContext();"
                       " k.source.SetRGB(0, 0, 1); k.path.Rectangle(1, 1, 3, 2); k.FillPath();'/>"
                       "<INVISIBLE_ACTION_BUTTON action_id='c.Invalidate'/>"))
        << f.log.Lines(0);
    GUI::CLightWidget* canvas = f.Widget("c");
    ASSERT_NE(canvas, nullptr);
    Core::C2DSize size;
    const std::vector<std::uint8_t> ink = Ink(*canvas, size);
    ASSERT_EQ(size, Core::C2DSize(int(12 * scale), int(8 * scale)));
    for (int y = 0; y < size.GetHeight(); ++y)
      for (int x = 0; x < size.GetWidth(); ++x) {
        const bool inside = x >= 1 * scale && x < 4 * scale && y >= 1 * scale && y < 3 * scale;
        ASSERT_EQ(ink[std::size_t(y) * size.GetWidth() + x], inside ? 255 : 0) << scale << ": " << x << "," << y;
      }
    // "c.Invalidate", which the skin refers to, redraws the whole canvas.
    auto* invalidate =
        Runtime::GetInterface<DataModel::Objects::IConstAction>(f.ui.model.GetObjects().FindObject("c.Invalidate"));
    ASSERT_NE(invalidate, nullptr) << f.log.Lines(0);
    struct SCount : Core::TIArgCommand<Core::C2DRectangle> {
      void Execute(Core::C2DRectangle area) override { areas.push_back(area); }
      std::vector<Core::C2DRectangle> areas;
    } count;
    canvas->GetInvalidatedRectEvent()->AddListener(&count);
    const_cast<DataModel::Objects::IConstAction*>(invalidate)->Execute();
    canvas->GetInvalidatedRectEvent()->RemoveListener(&count);
    ASSERT_EQ(count.areas.size(), 1u);
    EXPECT_EQ(count.areas[0].GetWidth(), size.GetWidth());
    EXPECT_EQ(count.areas[0].GetHeight(), size.GetHeight());
  }
}

TEST(SkinUICanvas, AnEmptyRenderScriptFails) {
  SContentFixture f;
  f.ui.model.SetScriptEngineFactory(&CASAppScriptEngineFactory::Instance());
  const CSkinUIElementsHandler::TDepths before = f.Handler().GetStackDepths();
  EXPECT_FALSE(f.Load("<CANVAS id='c' render_script=''/>"));
  EXPECT_NE(f.log.Lines(0).find("render_script attribute is empty"), std::string::npos) << f.log.Lines(0);
  EXPECT_EQ(f.Widget("c"), nullptr);
  EXPECT_EQ(f.Handler().GetStackDepths(), before);
}

TEST(SkinUISvg, AMalformedOrHugePictureDrawsNothingAndSaysSo) {
  const struct {
    const char* element;
    bool drawn;
  } cases[] = {
      {"<svg id='s' viewBox='0 0 10 10'><rect width='10' height='10' fill='red'/></svg>", true},
      {"<svg id='s' viewBox='0 0 16384 10'><rect width='10' height='10' fill='red'/></svg>", true},
      {"<svg id='s' viewBox='0 0 16385 10'><rect width='10' height='10' fill='red'/></svg>", false},
      {"<svg id='s' viewBox='0 0 10 1000000'><rect width='10' height='10' fill='red'/></svg>", false},
      {"<svg id='s' width='10' height='10'><path d='M 0 0 L'/></svg>", true},
  };
  for (const auto& c : cases) {
    SContentFixture f;
    f.Load(c.element);
    auto* svg = f.Widget("s");
    ASSERT_NE(svg, nullptr) << c.element << f.log.Lines(0);
    auto* graphics = dynamic_cast<Graphics::CSVGSourceGraphics*>(svg->GetGraphics());
    ASSERT_NE(graphics, nullptr) << c.element;
    EXPECT_EQ(graphics->GetInner().GetImage() != nullptr, c.drawn) << c.element;
    EXPECT_EQ(f.log.Lines(0).find("svg: the picture cannot be drawn") == std::string::npos, c.drawn)
        << c.element << f.log.Lines(0);
  }
}

TEST(SkinUISvg, FormatDoubleWritesTheWholeNumber) {
  const struct {
    const char* format;
    double value;
    std::string text;
  } cases[] = {
      {"%f", 0.5, "0.500000"},
      {"%f", -2.0, "-2.000000"},
      {"%f", 100.0, "100.000000"},
      {"%g", 0.25, "0.25"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Graphics::FormatDouble(c.format, c.value), c.text) << c.value;
  // 301 digits before the point, more than any small buffer holds.
  char whole[400];
  std::snprintf(whole, sizeof whole, "%f", 1e300);
  const std::string text = Graphics::FormatDouble("%f", 1e300);
  EXPECT_EQ(text.size(), 308u);
  EXPECT_EQ(text, whole);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
