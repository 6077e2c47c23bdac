// The about box drawn by a skin on the memory back end: the dialog's title,
// the definitions the about skin sees, the window taking the skin's size,
// "CloseWindow" closing the window on its own thread, a skin that does not
// load leaving no window; and the editor falling back to the composed box
// when the about file is missing or does not load.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "EditorTestServices.h"
#include "TempFolder.h"
#include "WidgetTestScene.h"
#include "Wicker/AppEngine/CGUISkinAboutDialog.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CProductInfo.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CGUIConnections.h"

#include <chrono>
#include <string>
#include <thread>

namespace Wicker::Audio::Plugin {
namespace {

using AppEngine::CGUISkinAboutDialog;
using DataModel::Objects::CProductInfo;
using platform::gui::Rect;
using PluginTest::WriteText;

// Every definition the dialog gives, joined into the skin's name.
constexpr const char* kAboutSkin =
    "<SKIN name='$SOFTWARE_NAME$|$SOFTWARE_VERSION$|$SOFTWARE_COPYRIGHT$|$SOFTWARE_COMMENT$|$SKIN_NAME$'>"
    "<INVISIBLE_ACTION_BUTTON id='close' action_id='CloseWindow' width='120' height='40'/></SKIN>";

class CAboutPaths : public CAudioPluginFilePathsBase {
public:
  // The path is moved into an inherited member, which is why this happens in the body.
  explicit CAboutPaths(std::string about) { mAbout = std::move(about); }
};

class AboutSkinDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The owner needs a real window first, as each dialog is created on its handle. If this fails,
    // gtest does not run the test body.
    ASSERT_NE(scene.Create(owner, nullptr, Rect::ofSize(0, 0, 300, 200)), nullptr);
    WriteText(good, kAboutSkin);
    // ROW is never closed, so the file exists but is not well-formed XML.
    WriteText(broken, "<SKIN><ROW></SKIN>");
  }
  // Runs the message loop until the condition holds or two seconds have passed. The condition is
  // asked once more at the end, so one that came true in the last round still counts. The short
  // sleep keeps the wait from using a whole processor core.
  template <class F> bool PumpUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < end) {
      scene.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  Testing::CWidgetScene scene;
  Testing::CRecordingWidget owner;
  // Declared before the two paths, because members are initialized in declaration order and both
  // paths are built from this folder.
  lmx::test::TempFolder folder{"about"};
  const std::string good = folder.path() + "/About/about.xml";
  const std::string broken = folder.path() + "/broken.xml";
  const CProductInfo product{"Fennick Audio", "wrenfold", "1.2", "2026 Fennick Audio", "A delay"};
};

TEST_F(AboutSkinDialogTest, TheSkinSeesTheProductAndSkinDefinitionsAndCloseWindowEndsTheWindow) {
  CGUISkinAboutDialog dialog(good.c_str(), 1.0);
  dialog.SetVisible(false);
  dialog.SetProductInfo(&product);
  // Product and definitions are given before Create, which loads the skin and fills in its $...$
  // references.
  dialog.SetDefinition("SKIN_NAME", "Dark");
  ASSERT_TRUE(dialog.Create(owner.GetHandle()));
  EXPECT_EQ(dialog.GetTitle(), "About wrenfold");
  // The five definitions joined by bars, so a missing or swapped one shows at its place.
  EXPECT_EQ(dialog.GetSkinWidget().GetSkinDescription(0), "wrenfold|1.2|2026 Fennick Audio|A delay|Dark");
  // The skin's one element is a 120 by 40 button, and the window takes exactly that size.
  EXPECT_EQ(dialog.GetSize(), Core::C2DSize(120, 40));
  EXPECT_EQ(dialog.GetContentWidget(), static_cast<GUI::IWidget*>(&dialog.GetSkinWidget()));
  // Found by name in the skin's own model, where the button's action_id refers to it, so the test
  // needs no mouse click.
  auto* close = Runtime::GetInterface<DataModel::Objects::IConstAction>(
      dialog.GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject("CloseWindow"));
  ASSERT_NE(close, nullptr);
  close->Execute();
  // Execute must not destroy the window at once, because in use it is called from that window's
  // own click handling. The handle goes later, while PumpUntil runs the messages.
  EXPECT_TRUE(dialog.HasHandle()) << "closed inside the click that ran it";
  EXPECT_TRUE(PumpUntil([&] { return !dialog.HasHandle(); }));
}

TEST_F(AboutSkinDialogTest, WithoutAProductTheTitleEndsAfterAboutAndTheTextsAreEmpty) {
  CGUISkinAboutDialog dialog(good.c_str(), 1.0);
  dialog.SetVisible(false);
  ASSERT_TRUE(dialog.Create(owner.GetHandle()));
  EXPECT_EQ(dialog.GetTitle(), "About ");
  // SKIN_NAME was never defined: the reference stays as written.
  EXPECT_EQ(dialog.GetSkinWidget().GetSkinDescription(0).substr(0, 5), "||||$");
}

TEST_F(AboutSkinDialogTest, ASkinThatDoesNotLoadLeavesNoWindow) {
  // One file that exists but cannot be parsed and one that does not exist; both have to make
  // Create return false.
  for (const std::string& path : {broken, folder.path() + "/missing.xml"}) {
    SCOPED_TRACE(path);
    CGUISkinAboutDialog dialog(path.c_str(), 1.0);
    dialog.SetVisible(false);
    EXPECT_FALSE(dialog.Create(owner.GetHandle()));
    EXPECT_FALSE(dialog.HasHandle());
    EXPECT_FALSE(dialog.GetSkinWidget().IsLoaded());
  }
}

TEST_F(AboutSkinDialogTest, TheEditorFallsBackToTheComposedBoxWhenTheAboutSkinIsMissingOrBroken) {
  for (const std::string& path : {folder.path() + "/none.xml", broken}) {
    SCOPED_TRACE(path);
    // New in each pass, so the count of one below belongs to this path alone.
    Testing::SScriptedDialogs dialogs;
    CAboutPaths paths(path);
    CGUIConnections record;
    record.SetProductInfo(&product);
    record.SetDataPaths(&paths);
    CAudioPluginSkinGUI gui{SSkinFolders{}};
    gui.SetMakerWebSite("site.example");
    gui.AttachPlugin(&record);
    gui.GetAction("DisplayAbout")->Execute();
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    // The first 36 characters end just before the company name, enough to recognize the composed
    // text.
    EXPECT_EQ(dialogs.Texts()[0].substr(0, 36), "About wrenfold: wrenfold (v1.2), by ");
    gui.ReleaseWindows();
    GUI::CWidgetAdapter::CollectGone();
  }
}

} // namespace
} // namespace Wicker::Audio::Plugin
