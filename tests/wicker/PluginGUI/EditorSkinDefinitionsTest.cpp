// The definitions the editor gives a skin on the memory back end: the
// plug-in core's first, then the editor's own (which win for a name of
// both), asked again for every load.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "EditorTestServices.h"
#include "TempFolder.h"
#include "WidgetTestScene.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include <string>

namespace Wicker::Audio::Plugin {
namespace {

using platform::gui::Rect;

TEST(EditorSkinDefinitionsTest, TheCoresDefinitionsComeFirstAndTheEditorsOwnAfterThem) {
  Testing::CWidgetScene scene;
  platform::gui::Window* parent = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 400, 200));
  ASSERT_NE(parent, nullptr);
  Testing::SScriptedDialogs dialogs;
  lmx::test::TempFolder folder{"editor-defines"};
  const std::string skin = folder.path() + "/defines.xml";
  PluginTest::WriteText(skin, "<SKIN name='$PLUGIN_NAME$ $WHO$ $OWN$'><svg width='40' height='20'>"
                              "<rect x='0' y='0' width='40' height='20' fill='#202020'/></svg></SKIN>");
  SSkinFolders folders;
  folders.dataFolder = folder.path();
  folders.factorySkins = folder.path() + "/";
  folders.userSkins = "/nonexistent/user/Skins/";
  folders.defaultSkin = skin;
  CAudioPluginSkinGUI gui{folders};
  int asked = 0;
  gui.SetPluginDefinitions([&asked](IPluginDefines& defines) {
    ++asked;
    defines.Define("PLUGIN_NAME", "wrenfold");
    defines.Define("WHO", "core");
  });
  gui.SetSkinDefinition("WHO", "editor");
  gui.SetSkinDefinition("OWN", "own");
  ASSERT_TRUE(gui.Open(parent)) << (dialogs.Texts().empty() ? "" : dialogs.Texts()[0]);
  EXPECT_EQ(gui.GetSkinWidget().GetSkinDescription(0), "wrenfold editor own");
  EXPECT_EQ(asked, 1);
  // Detached, the core's source is gone: a new load sees only the editor's.
  gui.DetachServices();
  gui.SetSkinDefinition("OWN", "again");
  gui.SetZoomPercent(150);
  EXPECT_TRUE(gui.LoadSkinWithFallback());
  EXPECT_EQ(gui.GetSkinWidget().GetSkinDescription(0), "$PLUGIN_NAME$ editor again");
  EXPECT_EQ(asked, 1);
  gui.ReleaseWindows();
  GUI::CWidgetAdapter::CollectGone();
}

} // namespace
} // namespace Wicker::Audio::Plugin
