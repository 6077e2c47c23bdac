// The skin editor of a hosted plug-in without an editor of its own, on the
// memory back end, over the hosting tests' recording plug-in with its
// editor flag off and wrenfold's generic editor skin: attaching the
// processor it already has changes nothing (the loaded skin stays), another
// one or none detaches it; destroyed, it leaves no listener on the hosted
// parameters, which the plug-in keeps changing; a generic skin that is
// missing or does not parse gives the editor shell's two messages and its
// file dialog once, an editor of no size, and a clean teardown.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EditorTestServices.h"
#include "HostingFixtures.h"
#include "WidgetTestScene.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"
#include "Wicker/PluginGUI/CHostedPluginSkinEditor.h"

namespace Wicker::Audio::Plugin {
namespace {

using platform::gui::Rect;

const std::string kGenericSkin = std::string(LMX_WRENFOLD_GENERIC_EDITOR) + "/Generic Editor.xml";

class HostedPluginSkinEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    recorder.setHasEditor(false);
    parent = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 600, 200));
    ASSERT_NE(parent, nullptr);
    ASSERT_TRUE(value.LoadPlugin(recorder.path(), 0));
    ASSERT_NE(value.GetPlugin(), nullptr);
    plugin = &value.GetPlugin()->Get();
    ASSERT_EQ(plugin->GetEditor(), nullptr) << "the recorder still has an editor of its own";
    ASSERT_GT(ParamCount(), 0);
    for (int i = 0; i < ParamCount(); ++i)
      unheard.push_back(Listeners(i));
  }
  void TearDown() override {
    Destroy();
    GUI::CWidgetAdapter::CollectGone();
  }
  void Make(const std::string& skin) {
    editor = std::make_unique<CHostedPluginSkinEditor>(plugin);
    editor->SetSkinFile(skin);
  }
  /// As the slot lets go of it: the window side first, on its thread.
  void Destroy() {
    if (editor != nullptr)
      editor->GetGUI().ReleaseWindows();
    editor.reset();
  }
  template <class F> bool PumpUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
      scene.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  /// The listeners on the hosted parameter i's value-changed event.
  int Listeners(int i) {
    auto* event =
        dynamic_cast<Core::CEventProvider*>(plugin->GetAudioProcessor().GetParams().GetItem(i).GetValueChangedEvent());
    return event != nullptr ? event->GetListenerCount() : -1;
  }
  int ParamCount() { return plugin->GetAudioProcessor().GetParams().GetCount(); }

  lmx::hosting_test::Recorder recorder;
  Testing::CWidgetScene scene;
  platform::gui::Window* parent = nullptr;
  Testing::SScriptedDialogs dialogs;
  VSTHost::CVSTPluginPropertyValue value;
  IAudioPlugin* plugin = nullptr;
  // Each hosted parameter's listeners before any skin editor.
  std::vector<int> unheard;
  std::unique_ptr<CHostedPluginSkinEditor> editor;
};

TEST_F(HostedPluginSkinEditorTest, TheProcessorItHasAlreadyIsNotAttachedAgain) {
  Make(kGenericSkin);
  EXPECT_EQ(editor->GetHostedProcessor(), plugin);
  EXPECT_EQ(editor->GetGUI().GetConnections().GetProductInfo(), &plugin->GetProductInfo());
  ASSERT_TRUE(editor->GetGUI().Open(parent));
  ASSERT_TRUE(editor->GetGUI().GetSkinWidget().IsLoaded());
  EXPECT_EQ(editor->GetGUI().GetSkinWidget().GetLoadedPath(), kGenericSkin);
  const Core::C2DSize size = editor->GetPluginEditor()->GetSize();
  EXPECT_GT(size.GetWidth(), 0);
  // Attaching the GUI again would unload its skin: the same processor
  // leaves it as it is.
  editor->SetHostedProcessor(plugin);
  EXPECT_TRUE(editor->GetGUI().GetSkinWidget().IsLoaded());
  EXPECT_EQ(editor->GetPluginEditor()->GetSize(), size);
  EXPECT_EQ(editor->GetGUI().GetConnections().GetProductInfo(), &plugin->GetProductInfo());
  // None: detached, the skin unloaded, the plug-in's objects gone with it.
  editor->SetHostedProcessor(nullptr);
  EXPECT_EQ(editor->GetHostedProcessor(), nullptr);
  EXPECT_EQ(editor->GetGUI().GetConnections().GetProductInfo(), nullptr);
  EXPECT_FALSE(editor->GetGUI().GetSkinWidget().IsLoaded());
  for (int i = 0; i < ParamCount(); ++i)
    EXPECT_EQ(Listeners(i), unheard[static_cast<std::size_t>(i)]) << i;
  // Attached again, the next load shows the plug-in's parameters again.
  editor->SetHostedProcessor(plugin);
  EXPECT_TRUE(editor->GetGUI().LoadSkinWithFallback());
  EXPECT_EQ(editor->GetPluginEditor()->GetSize(), size);
  EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(HostedPluginSkinEditorTest, DestroyedItLeavesNoListenerOnTheHostedParameters) {
  Make(kGenericSkin);
  ASSERT_TRUE(editor->GetGUI().Open(parent));
  ASSERT_TRUE(editor->GetGUI().GetSkinWidget().IsLoaded());
  // The skin's knobs follow the parameters the plug-in changes.
  int listened = 0;
  for (int i = 0; i < ParamCount(); ++i)
    listened += Listeners(i) > unheard[static_cast<std::size_t>(i)];
  EXPECT_EQ(listened, ParamCount());
  Destroy();
  for (int i = 0; i < ParamCount(); ++i)
    EXPECT_EQ(Listeners(i), unheard[static_cast<std::size_t>(i)]) << i;
  // The plug-in outlives its skin editor and keeps changing its values.
  auto& params = plugin->GetAudioProcessor().GetParams();
  for (int i = 0; i < ParamCount(); ++i) {
    const auto* info = params.GetItem(i).GetInfo();
    plugin->GetAudioProcessor().SetParameter(i, info->GetMin() + 0.25 * (info->GetMax() - info->GetMin()));
  }
  for (int i = 0; i < 10; ++i)
    scene.Pump();
}

struct SUnreadableCase {
  const char* name;
  std::string skin;
};

// A generic editor has no other skin to fall back on or choose from: a
// skin it cannot read leaves the editor open at once with nothing shown,
// and one box (once, on the window's thread) names the file that did not
// load; no file dialog, and no word of the factory default skin, which
// wrenfold's own editor shows meanwhile. It goes cleanly.
TEST_F(HostedPluginSkinEditorTest, AGenericSkinThatCannotBeReadGivesOneBoxNamingItAndAnEmptyEditor) {
  const SUnreadableCase cases[] = {
      {"missing", std::string(LMX_EDITOR_SKINS) + "/gone.xml"},
      {"not a skin", std::string(LMX_EDITOR_SKINS) + "/broken.xml"},
  };
  for (const SUnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.boxes.ClearRecords();
    const std::size_t dialogsBefore = dialogs.files.GetRecords().size();
    Make(c.skin);
    EXPECT_TRUE(editor->GetGUI().Open(parent));
    EXPECT_FALSE(editor->GetGUI().GetSkinWidget().IsLoaded());
    EXPECT_EQ(editor->GetPluginEditor()->GetSize(), Core::C2DSize(0, 0));
    // Asked again before the box came (the window's size request): no
    // second box.
    EXPECT_FALSE(editor->GetGUI().LoadSkinWithFallback());
    EXPECT_TRUE(PumpUntil([&] { return dialogs.Texts().size() >= 1; }));
    for (int i = 0; i < 10; ++i)
      scene.Pump();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{std::string("Error: ") +
                                                         CAudioPluginSkinGUI::kNamedSkinFailedText + "\n\n" + c.skin}));
    EXPECT_EQ(dialogs.files.GetRecords().size(), dialogsBefore) << "a file dialog for a skin nobody chooses";
    EXPECT_FALSE(editor->GetGUI().GetSkinWidget().IsLoaded());
    Destroy();
    for (int i = 0; i < ParamCount(); ++i)
      EXPECT_EQ(Listeners(i), unheard[static_cast<std::size_t>(i)]) << i;
  }
}

} // namespace
} // namespace Wicker::Audio::Plugin
