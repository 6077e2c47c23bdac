// What the editor gives a skin on the memory back end: the definitions,
// the plug-in core's first, then the editor's own (which win for a name of
// both), asked again for every load; the application's ACTION types and
// named objects registered with the editor, in every later load.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "EditorTestServices.h"
#include "TempFolder.h"
#include "WidgetTestScene.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include <memory>
#include <string>
#include <vector>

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

/// An object of the application's: its interfaces are nobody's business.
class CAppObject : public Runtime::IDynamicObject {
public:
  explicit CAppObject(int* deleted = nullptr) : mDeleted(deleted) {}
  ~CAppObject() override {
    if (mDeleted != nullptr)
      ++*mDeleted;
  }
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }

private:
  int* mDeleted;
};

/// Actions that look up their element's "object_id" when they connect.
struct SConnectLog {
  std::vector<Runtime::IDynamicObject*> found;
  int made = 0;
};

class CProbeAction : public virtual AppEngine::ICustomAction {
public:
  CProbeAction(SConnectLog& log, std::string id) : mLog(log), mId(std::move(id)) {}
  void Execute() override {}
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    std::swap(log, mMessages);
    return log;
  }
  bool Connect(AppEngine::IAppModelConnect& model) override {
    mLog.found.push_back(model.FindObject(mId.c_str()));
    return true;
  }
  void Release() override {}

private:
  SConnectLog& mLog;
  std::string mId;
  Core::IMessageLog* mMessages = nullptr;
};

class CProbeFactory : public AppEngine::ICustomActionFactory {
public:
  explicit CProbeFactory(SConnectLog& log) : mLog(log) {}
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    std::swap(log, mMessages);
    return log;
  }
  AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override {
    ++mLog.made;
    const char* id = attributes.GetValue("object_id");
    return new CProbeAction(mLog, id != nullptr ? id : "");
  }

private:
  SConnectLog& mLog;
  Core::IMessageLog* mMessages = nullptr;
};

TEST(EditorSkinDefinitionsTest, RegisteredActionTypesAndObjectsReachEveryLaterLoad) {
  Testing::CWidgetScene scene;
  platform::gui::Window* parent = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 400, 200));
  ASSERT_NE(parent, nullptr);
  Testing::SScriptedDialogs dialogs;
  lmx::test::TempFolder folder{"editor-app-types"};
  const std::string skin = folder.path() + "/probe.xml";
  PluginTest::WriteText(skin, "<SKIN><ACTION type='app_probe' id='probe' persistent='true' object_id='app.settings'/>"
                              "<svg width='40' height='20'><rect x='0' y='0' width='40' height='20' fill='#202020'/>"
                              "</svg></SKIN>");
  SSkinFolders folders;
  folders.dataFolder = folder.path();
  folders.defaultSkin = skin;
  int deleted = 0;
  SConnectLog log;
  {
    CAudioPluginSkinGUI gui{folders};
    CAppObject plain;
    gui.RegisterCustomObject("app.settings", &plain, false);
    // The second of a name is refused (and, owned, deleted at once).
    gui.RegisterCustomObject("app.settings", new CAppObject(&deleted), true);
    EXPECT_EQ(deleted, 1);
    gui.RegisterCustomObject("app.owned", new CAppObject(&deleted), true);
    gui.RegisterActionFactory("app_probe", new CProbeFactory(log), true);
    ASSERT_TRUE(gui.Open(parent)) << (dialogs.Texts().empty() ? "" : dialogs.Texts()[0]);
    EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts()[0];
    EXPECT_GE(log.made, 1);
    ASSERT_FALSE(log.found.empty()) << "the action never connected";
    EXPECT_EQ(log.found.back(), &plain);
    // A reload makes the action again, and it finds the object again.
    log.found.clear();
    gui.SetZoomPercent(150);
    EXPECT_TRUE(gui.LoadSkinWithFallback());
    ASSERT_FALSE(log.found.empty());
    EXPECT_EQ(log.found.back(), &plain);
    gui.ReleaseWindows();
    GUI::CWidgetAdapter::CollectGone();
  }
  EXPECT_EQ(deleted, 2) << "the owned object goes with the editor";
}

} // namespace
} // namespace Wicker::Audio::Plugin
