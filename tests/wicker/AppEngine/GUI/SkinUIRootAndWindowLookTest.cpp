// The look a skin's root and its windows start from, on the memory back
// end: the SKIN element's background image (tiled, stretched or plain, and
// the size an untiled image gives the skin) and a window's text starting
// from the default font.
#include <filesystem>
#include <string>

#include "SkinUITestSupport.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/GUI/CWidgetLayoutCell.h"
#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/CFontDescription.h"
#include "Wicker/Graphics/CGraphicResourcesManager.h"
#include "Wicker/Graphics/CImageGraphics.h"

namespace Wicker::AppEngine::Testing {
namespace {

namespace fs = std::filesystem;

/// The light widget a cell places, directly or through a native adapter.
GUI::CLightWidget* WidgetOf(Layout::ILayoutCell* cell) {
  if (auto* light = dynamic_cast<GUI::CLightWidgetLayoutCell*>(cell))
    return light->GetWidget();
  if (auto* native = dynamic_cast<GUI::CWidgetLayoutCell*>(cell))
    if (auto* adapter = dynamic_cast<GUI::CLightWidgetAdapter*>(native->GetWidget()))
      return adapter->GetRootWidget();
  return nullptr;
}

TEST(SkinUISkinElement, BackgroundImageTiledStretchedOrSizingTheSkin) {
  struct SCase {
    const char* attributes;
    int mode;
    Core::C2DSize size; // the root cell after the layout
  };
  // plate.png is 8 x 8 pixels.
  const SCase cases[] = {
      {"", Graphics::CImageGraphics::kNormal, {8, 8}},
      {"repeat='true'", Graphics::CImageGraphics::kTiled, {0, 0}},
      {"stretch='true'", Graphics::CImageGraphics::kStretched, {8, 8}},
      {"repeat='true' stretch='true'", Graphics::CImageGraphics::kStretched, {0, 0}},
      {"width='20' height='12'", Graphics::CImageGraphics::kNormal, {20, 12}},
      {"repeat='True'", Graphics::CImageGraphics::kNormal, {8, 8}},
  };
  for (const SCase& c : cases) {
    // The images' cache outlives the skin that shares them.
    Graphics::CGraphicResourcesManager resources;
    SSkinFixture f;
    fs::copy_file(fs::path(LMX_SKIN_UI_FIXTURES) / "images" / "plate.png", f.folder / "plate.png");
    f.factory = std::make_unique<CSkinUIFactory>(&f.log, &f.parser, &f.ui,
                                                 static_cast<Graphics::IGraphicResourcesManager*>(&resources), nullptr);
    // From a file: a skin read from a string has no folder of its own, so
    // its relative image names would be looked up in the working folder.
    const std::string skin =
        f.Write("skin.xml", std::string("<SKIN id='root' background_image='plate.png' ") + c.attributes + "/>");
    ASSERT_TRUE(f.factory->ParseSkinFile(skin.c_str(), nullptr)) << c.attributes << f.log.Lines(0);
    Layout::ILayoutCell* cell = f.ui.Cell("root");
    GUI::CLightWidget* widget = WidgetOf(cell);
    ASSERT_NE(widget, nullptr) << c.attributes;
    auto* image = dynamic_cast<Graphics::CImageGraphics*>(widget->GetGraphics());
    ASSERT_NE(image, nullptr) << c.attributes << f.log.Lines(0);
    EXPECT_EQ(image->GetMode(), c.mode) << c.attributes;
    EXPECT_EQ(image->GetImageSize(), Core::C2DSize(8, 8)) << c.attributes;
    EXPECT_EQ(cell->GetSize(), c.size) << c.attributes;
  }
}

TEST(SkinUISkinElement, LightModeOffGivesEveryWidgetANativeAdapter) {
  const struct {
    const char* attributes;
    bool light;
  } cases[] = {{"", true}, {"light_mode='true'", true}, {"light_mode='False'", true}, {"light_mode='false'", false}};
  for (const auto& c : cases) {
    SSkinFixture f;
    const std::string skin = std::string("<SKIN ") + c.attributes +
                             "><ROW><WIDGET id='outer' width='6' height='6'><TEXT id='inner' value='x'/></WIDGET>"
                             "</ROW></SKIN>";
    ASSERT_TRUE(f.factory->ParseSkinString(skin.c_str(), nullptr)) << c.attributes << f.log.Lines(0);
    for (const char* id : {"outer", "inner"}) {
      Layout::ILayoutCell* cell = f.ui.Cell(id);
      ASSERT_NE(cell, nullptr) << id;
      EXPECT_EQ(dynamic_cast<GUI::CLightWidgetLayoutCell*>(cell) != nullptr, c.light) << c.attributes << " " << id;
      auto* native = dynamic_cast<GUI::CWidgetLayoutCell*>(cell);
      EXPECT_EQ(native != nullptr && dynamic_cast<GUI::CLightWidgetAdapter*>(native->GetWidget()) != nullptr, !c.light)
          << c.attributes << " " << id;
    }
  }
}

int RoundedHalfAway(double size) {
  return static_cast<int>(size < 0.0 ? size - 0.5 : size + 0.5);
}

TEST(SkinUIWindowElement, WindowTextStartsFromTheDefaultFontAtThePixelScale) {
  const Graphics::FontDescriptionValue platform =
      Graphics::CFontDescription::ValueOf(Graphics::GetDefaultFontDescription());
  ASSERT_NE(platform.size, 0);
  struct SCase {
    double pixelScale;
    const char* scaling; // null: absent
    int expected;
  };
  // The pixel scale holds the element's scaling, so a scaled window's
  // default font is scaled by it twice and by the zoom once.
  const SCase cases[] = {
      {1.0, nullptr, platform.size},
      {1.5, nullptr, RoundedHalfAway(platform.size * 1.5)},
      {1.0, "2", RoundedHalfAway(RoundedHalfAway(platform.size * 2.0) * 2.0)},
      {1.5, "2", RoundedHalfAway(RoundedHalfAway(platform.size * 3.0) * 2.0)},
  };
  for (const SCase& c : cases) {
    SSkinFixture f;
    f.ui.pixelScale = c.pixelScale;
    Containers::CNamedAttributes outer;
    outer.SetAttribute("font_size", "30");
    outer.SetAttribute("font_face", "Outer Face");
    outer.SetAttribute("font_weight", "bold");
    ASSERT_TRUE(f.Handler().StartElementScope(outer));
    Containers::CNamedAttributes window;
    if (c.scaling != nullptr)
      window.SetAttribute("scaling", c.scaling);
    ASSERT_TRUE(f.Handler().StartElementScope(window, true));
    const Graphics::FontDescriptionValue& font = f.Handler().GetCurrentFont();
    EXPECT_EQ(font.size, c.expected) << c.pixelScale << " " << (c.scaling ? c.scaling : "-");
    EXPECT_EQ(font.faceName, platform.faceName);
    EXPECT_EQ(font.weight, platform.weight);
    // A window's own font attributes still apply over the default.
    Containers::CNamedAttributes own;
    own.SetAttribute("font_face", "Own Face");
    ASSERT_TRUE(f.Handler().StartElementScope(own, true));
    EXPECT_EQ(f.Handler().GetCurrentFont().faceName, "Own Face");
    // Without the reset an element inherits the enclosing font.
    f.Handler().PopStyleScope();
    f.Handler().PopStyleScope();
    ASSERT_TRUE(f.Handler().StartElementScope(Containers::CNamedAttributes()));
    EXPECT_EQ(f.Handler().GetCurrentFont().faceName, "Outer Face");
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
