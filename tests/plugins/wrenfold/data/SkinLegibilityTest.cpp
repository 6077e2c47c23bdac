// The factory skins as they read: each skin of the build's data folder
// (default.xml, the same file the module carries built in, and the light
// skin) in an editor attached to a plug-in core over wrenfold's filter, on
// the memory back end at 100 %: every shown label and read-out, found as
// the skin's text widgets, is measured in the editor's own picture as the
// nrv editors' texts are (TextLegibility.h): capitals at least 7 pixels
// tall and a contrast of at least 4.5:1 against what lies behind them.
// Pictures kept for review: screenshots/wrenfold-legibility-<skin>.png.
// And the actions its menus bind have names, which their items show.
#include "CoreSkinEditorFixture.h"
#include "TextLegibility.h"

#include "CStereoViriro.h"
#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/AppEngine/CStringTextLightWidget.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/LightWidgets/CTextLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CGUIParamTextControl.h"
#include "Wicker/GUI/SkinWidgets/CGUIParamTextWidget.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CCorePresetsManager.h"
#include "Wicker/PluginGUI/CorePluginObjects.h"

#include <platform/vst2/host/EditorHostWindow.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {
namespace {

namespace fs = std::filesystem;

const std::string kData = WRENFOLD_BUILT_DATA;

/// The text a widget shows when it is one of the skins' text widgets.
const Graphics::CTextDrawer* TextDrawerOf(GUI::CLightWidget& w) {
  if (auto* t = dynamic_cast<GUI::LightWidgets::CTextLightWidget*>(&w))
    return &t->GetTextDrawer();
  if (auto* t = dynamic_cast<AppEngine::CStringTextLightWidget*>(&w))
    return &t->GetTextDrawer();
  if (auto* t = dynamic_cast<DataModel::GUIWidgets::CGUIParamTextWidget*>(&w))
    return &t->GetTextDrawer();
  if (auto* t = dynamic_cast<DataModel::GUIWidgets::CGUIParamTextControl*>(&w))
    return &t->GetTextGraphics().GetTextDrawer();
  return nullptr;
}

/// Every shown text widget with text under w, measured in the picture.
void Collect(GUI::CLightWidget& w, const platform::gui::SharedImage& picture, const std::string& path,
             std::vector<lmx::test::TextSample>& out) {
  for (std::size_t i = 0; i < w.GetChildCount(); ++i) {
    GUI::CLightWidget* child = w.GetChild(i);
    if (child == nullptr || !child->IsVisible())
      continue;
    const std::string name = path + "/" + std::to_string(i);
    if (const Graphics::CTextDrawer* drawer = TextDrawerOf(*child)) {
      const std::string text = drawer->CurrentText();
      if (text.find_first_not_of(" \t") != std::string::npos) {
        const Core::C2DPoint at = child->GetPositionInWindow();
        const Core::C2DSize size = child->GetSize();
        lmx::test::TextSample s;
        s.view = "widget " + name + " at " + std::to_string(at.GetX()) + ", " + std::to_string(at.GetY());
        s.text = text.substr(0, text.find('\n'));
        s.left = std::max(0, at.GetX());
        s.top = std::max(0, at.GetY());
        s.right = std::min(picture.width(), at.GetX() + size.GetWidth());
        s.bottom = std::min(picture.height(), at.GetY() + size.GetHeight());
        if (s.right > s.left && s.bottom > s.top && lmx::test::measureRegion(picture, s))
          out.push_back(s);
      }
    }
    Collect(*child, picture, name, out);
  }
}

struct SkinCase {
  const char* file; ///< under Skins/
  const char* shot; ///< the screenshot's name
  int leastTexts;   ///< labels and read-outs the skin shows at least
};

class WrenfoldSkinLegibility : public ::testing::TestWithParam<SkinCase>, protected CCoreSkinEditorFixture {
protected:
  WrenfoldSkinLegibility() : CCoreSkinEditorFixture(kData, "wrenfold-legibility", 400) {}
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenSkin(kData + "/Skins/" + GetParam().file)); }
  void TearDown() override { CloseSkin(); }
};

TEST_P(WrenfoldSkinLegibility, EveryLabelAndReadOutIsTallAndContrastedEnough) {
  EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts().front();
  ASSERT_EQ(gui.GetSkinWidget().GetLoadedPath(), kData + "/Skins/" + GetParam().file) << "no fallback";
  // The model's first refreshes bring the read-outs their values.
  for (int i = 0; i < 20; ++i) {
    scene.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const platform::gui::SharedImage picture = scene.backend_->readback(parent->handle());
  const Core::C2DSize size = gui.GetSkinWidget().GetRootLightWidget().GetSize();
  std::vector<lmx::test::TextSample> samples;
  Collect(gui.GetSkinWidget().GetRootLightWidget(), picture, "", samples);
  std::printf("%s at 100 %%:\n", GetParam().file);
  for (const lmx::test::TextSample& s : samples)
    std::printf("  %-22s cap %2d px  contrast %5.2f:1  #%06X on #%06X\n", ("\"" + s.text + "\"").c_str(), s.capHeight,
                s.contrast, s.textColor, s.background);
  platform::vst2::host::Capture shot;
  shot.width = size.GetWidth();
  shot.height = size.GetHeight();
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      shot.pixels.push_back(picture.pixel(x, y));
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(
      shot, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-legibility-" + GetParam().shot + ".png"));
  EXPECT_GE(int(samples.size()), GetParam().leastTexts) << "the labels and read-outs were found";
  lmx::test::expectLegible(samples, 7, 4.5);
}

// A menu item bound to an action shows the action's name: every action the
// skin's own menu binds has one (the title menu shows no blank entry).
TEST_P(WrenfoldSkinLegibility, TheActionsOfItsMenusHaveNames) {
  for (const char* id : {"slot_menu", "DisplayAbout"}) {
    auto* action = Runtime::GetInterface<DataModel::Objects::IConstAction>(
        gui.GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject(id));
    if (action == nullptr)
      continue; // a skin without that menu
    ASSERT_NE(action->GetInfo(), nullptr) << id;
    const char* name = action->GetInfo()->GetName();
    EXPECT_TRUE(name != nullptr && *name != 0) << id << " has no name";
  }
}

INSTANTIATE_TEST_SUITE_P(FactorySkins, WrenfoldSkinLegibility,
                         ::testing::Values(SkinCase{"default.xml", "default", 20},
                                           SkinCase{"Light Compact.xml", "light", 20}),
                         [](const ::testing::TestParamInfo<SkinCase>& info) { return std::string(info.param.shot); });

} // namespace
} // namespace Wicker::Audio::Plugin
