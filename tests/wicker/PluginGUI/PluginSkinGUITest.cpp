// The editor's skin GUI object on the memory back end, with the fixture
// skins as the factory skins (default.xml the factory default): the
// fallback chain and its two messages (scripted message boxes and file
// dialogs), the size notice once per load, the editor's state in its
// stored forms and back, a state read on a foreign thread applied on the
// window's thread, "gui.zoom" and the teardown.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "EditorTestServices.h"
#include "WidgetTestScene.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/AppEngine/SkinObjectEntries.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/Dialogs/CScriptedFileDialogService.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/CXmlDataObject.h"
#include "Wicker/System/CScriptedMessageBoxService.h"
#include "Wicker/System/CXDialogTemplate.h"

namespace Wicker::Audio::Plugin {
namespace {

using platform::gui::Rect;
const std::string kSkins = std::string(LMX_EDITOR_SKINS) + "/";

/// Counts the notices of an event.
class CCounter : public Core::ICommand {
public:
  void Execute() override { ++count; }
  int count = 0;
};

using Testing::SScriptedDialogs;

SSkinFolders Folders(const std::string& globalSkin = "", const std::string& defaultSkin = kSkins + "default.xml") {
  SSkinFolders f;
  f.dataFolder = LMX_EDITOR_SKINS;
  f.factorySkins = kSkins;
  f.userSkins = "/nonexistent/user/Skins/";
  f.defaultSkin = defaultSkin;
  f.globalSkin = globalSkin;
  return f;
}

const std::string kFirst = std::string("Error: ") + CAudioPluginSkinGUI::kSkinLoadFailedText;
const std::string kSecond = std::string("Error: ") + CAudioPluginSkinGUI::kDefaultSkinFailedText;

class PluginSkinGUITest : public ::testing::Test {
protected:
  void SetUp() override {
    parent = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 400, 200));
    ASSERT_NE(parent, nullptr);
  }
  void TearDown() override {
    if (gui != nullptr)
      gui->ReleaseWindows();
    gui.reset();
    GUI::CWidgetAdapter::CollectGone();
  }
  void Make(SSkinFolders folders) {
    gui = std::make_unique<CAudioPluginSkinGUI>(std::move(folders));
    gui->GetSizeChangedEvent()->AddListener(&sizes);
  }
  template <class F> bool PumpUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < end) {
      scene.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  std::string Loaded() { return gui->GetSkinWidget().GetLoadedPath(); }

  Testing::CWidgetScene scene;
  platform::gui::Window* parent = nullptr;
  SScriptedDialogs dialogs;
  CCounter sizes;
  std::unique_ptr<CAudioPluginSkinGUI> gui;
};

TEST_F(PluginSkinGUITest, OpenLoadsTheGlobalSkinAndReportsItsSizeOnce) {
  Make(Folders());
  EXPECT_EQ(gui->GetSize(), Core::C2DSize(0, 0));
  ASSERT_TRUE(gui->Open(parent));
  EXPECT_EQ(Loaded(), kSkins + "default.xml");
  EXPECT_EQ(gui->GetSize(), Core::C2DSize(340, 100));
  EXPECT_TRUE(gui->UsesGlobalSkin());
  EXPECT_EQ(sizes.count, 1);
  EXPECT_TRUE(dialogs.Texts().empty());
  // Closed, the skin stays loaded; opened again, it is not loaded again.
  gui->Close();
  EXPECT_EQ(gui->GetSkinWidget().GetLiveWindow(), nullptr);
  EXPECT_TRUE(gui->GetSkinWidget().IsLoaded());
  ASSERT_TRUE(gui->Open(parent));
  EXPECT_NE(gui->GetSkinWidget().GetLiveWindow(), nullptr);
  EXPECT_EQ(sizes.count, 1);
  // Another skin of another size: one notice, after the load.
  gui->SetPresetSkinFile(kSkins + "other.xml");
  ASSERT_TRUE(gui->LoadSkinWithFallback());
  EXPECT_EQ(gui->GetSize(), Core::C2DSize(120, 70));
  EXPECT_EQ(sizes.count, 2);
  EXPECT_FALSE(gui->Open(nullptr));
}

struct SFallbackCase {
  const char* name;
  std::string preset;      // the preset's own skin; empty: the global one
  std::string global;      // the folders' global skin
  std::string defaultSkin; // the factory default
  std::string chosen;      // the file dialog's answer; empty: cancel
  std::string atOnce;      // what Open returns with; empty: nothing
  std::string loaded;      // what ends up loaded; empty: nothing
  std::vector<std::string> messages;
  int fileDialogs;
  bool usesGlobal;
  const char* title;    // the file dialog's
  std::string proposal; // its file name
};

// Open returns at once on the fallback, before any message (a host's call
// waited behind the modal box); the message and the file dialog, titled for
// the failed skin's place and proposing its file, follow on the window's
// thread, once.
TEST_F(PluginSkinGUITest, TheFallbackChainAndItsTwoMessages) {
  const std::string broken = kSkins + "broken.xml", other = kSkins + "other.xml", def = kSkins + "default.xml";
  // A broken preset skin of its own where the global one fails too: the
  // preset naming the global file would be no preset skin at all.
  const std::filesystem::path brokenPresetPath =
      std::filesystem::temp_directory_path() / ("lmx-broken-preset-" + std::to_string(::getpid()) + ".xml");
  std::filesystem::copy_file(broken, brokenPresetPath, std::filesystem::copy_options::overwrite_existing);
  const std::string brokenPreset = brokenPresetPath.string();
  constexpr const char* kGlobal = "Choose global skin";
  constexpr const char* kPreset = "Choose skin for current preset";
  const SFallbackCase cases[] = {
      {"a preset skin that fails, cancelled: the global skin",
       broken,
       other,
       def,
       "",
       other,
       other,
       {kFirst},
       1,
       true,
       kPreset,
       broken},
      {"a preset skin that fails, another chosen",
       broken,
       "",
       def,
       other,
       def,
       other,
       {kFirst},
       1,
       false,
       kPreset,
       broken},
      {"a preset skin that is missing: the global one, silently",
       kSkins + "gone.xml",
       "",
       def,
       "",
       def,
       def,
       {},
       0,
       true,
       nullptr,
       ""},
      {"a preset skin that is missing where the global one fails: the preset's dialog",
       kSkins + "gone.xml",
       broken,
       def,
       "",
       def,
       def,
       {kFirst},
       1,
       true,
       kPreset,
       ""},
      {"the global skin fails, cancelled: the default",
       "",
       broken,
       def,
       "",
       def,
       def,
       {kFirst},
       1,
       true,
       kGlobal,
       broken},
      {"the global skin fails, another chosen: the new global skin",
       "",
       broken,
       def,
       other,
       def,
       other,
       {kFirst},
       1,
       true,
       kGlobal,
       broken},
      {"preset and global skins fail: the default",
       brokenPreset,
       broken,
       def,
       "",
       def,
       def,
       {kFirst},
       1,
       true,
       kPreset,
       brokenPreset},
      {"everything fails: both messages, once",
       brokenPreset,
       broken,
       broken,
       "",
       "",
       "",
       {kFirst, kSecond},
       1,
       true,
       kPreset,
       brokenPreset},
  };
  for (const SFallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.boxes.ClearRecords();
    const std::size_t dialogsBefore = dialogs.files.GetRecords().size();
    // Without an answer the scripted dialog cancels.
    if (!c.chosen.empty())
      dialogs.files.AnswerPath(c.chosen);
    if (gui != nullptr)
      gui->ReleaseWindows();
    gui.reset();
    GUI::CWidgetAdapter::CollectGone();
    Make(Folders(c.global, c.defaultSkin));
    if (!c.preset.empty())
      gui->SetPresetSkinFile(c.preset);
    // The editor opens whatever happens, at once on the fallback.
    EXPECT_TRUE(gui->Open(parent));
    EXPECT_EQ(gui->GetSkinWidget().IsLoaded() ? Loaded() : std::string(), c.atOnce);
    EXPECT_TRUE(dialogs.Texts().empty());
    // A second load of the same failing skin (the host's open after its
    // size request) starts no second sequence.
    if (!c.messages.empty())
      gui->LoadSkinWithFallback();
    const auto dialogsShown = [&] { return static_cast<int>(dialogs.files.GetRecords().size() - dialogsBefore); };
    EXPECT_EQ(PumpUntil([&] { return dialogs.Texts().size() >= c.messages.size() && dialogsShown() >= c.fileDialogs; }),
              true);
    for (int i = 0; i < 10; ++i)
      scene.Pump();
    EXPECT_EQ(dialogs.Texts(), c.messages);
    EXPECT_EQ(dialogsShown(), c.fileDialogs);
    if (c.fileDialogs > 0) {
      const auto record = dialogs.files.GetRecords().back();
      EXPECT_EQ(record.title.value_or("<none>"), c.title);
      EXPECT_EQ(record.file, c.proposal);
    }
    EXPECT_EQ(gui->GetSkinWidget().IsLoaded() ? Loaded() : std::string(), c.loaded);
    EXPECT_EQ(gui->UsesGlobalSkin(), c.usesGlobal);
    // A fallback that took the global place is the global skin from now on.
    if (!c.loaded.empty() && c.usesGlobal) {
      EXPECT_EQ(gui->GlobalSkinFile(), c.loaded);
    }
    gui->ReleaseWindows();
  }
  std::filesystem::remove(brokenPresetPath);
}

// The failed skin's box offers what its text names: a file to choose, or
// cancel to keep the default; its "Cancel" shows no file dialog.
TEST_F(PluginSkinGUITest, TheFailedSkinsBoxOffersChooseAndCancel) {
  const std::string broken = kSkins + "broken.xml", def = kSkins + "default.xml";
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "Cancel" : "Choose...");
    dialogs.boxes.ClearRecords();
    const std::size_t dialogsBefore = dialogs.files.GetRecords().size();
    // The buttons' ids: the first 23, the next 24.
    dialogs.boxes.AnswerButton(cancel ? 24 : 23);
    if (gui != nullptr)
      gui->ReleaseWindows();
    gui.reset();
    GUI::CWidgetAdapter::CollectGone();
    Make(Folders(broken, def));
    EXPECT_TRUE(gui->Open(parent));
    EXPECT_TRUE(PumpUntil([&] { return !dialogs.boxes.GetRecords().empty(); }));
    for (int i = 0; i < 10; ++i)
      scene.Pump();
    ASSERT_EQ(dialogs.boxes.GetRecords().size(), 1u);
    EXPECT_EQ(dialogs.boxes.GetRecords()[0].text, CAudioPluginSkinGUI::kSkinLoadFailedText);
    EXPECT_EQ(dialogs.boxes.GetRecords()[0].buttons, (std::vector<std::string>{"Choose...", "Cancel"}));
    EXPECT_EQ(dialogs.files.GetRecords().size() - dialogsBefore, cancel ? 0u : 1u);
    EXPECT_EQ(Loaded(), def);
    gui->ReleaseWindows();
  }
}

/// Boxes during which the host opens the editor again (its open arriving
/// while the box's loop runs), then answered as Escape.
class CReenteringBoxes : public System::IMessageBoxService {
public:
  std::function<void()> during;
  int boxes = 0;
  int Run(System::CXDialogTemplate& box, void*) override {
    ++boxes;
    if (during)
      during();
    box.OnCommand(System::CXDialogTemplate::kCancelId);
    return box.GetResult();
  }
};

TEST_F(PluginSkinGUITest, AnOpenArrivingWhileAFallbackMessageIsUpStartsNoSecondChain) {
  const std::string broken = kSkins + "broken.xml";
  Make(Folders(broken, broken));
  CReenteringBoxes reentering;
  System::IMessageBoxService* previous = System::SetMessageBoxService(&reentering);
  platform::gui::Window* host = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 400, 200));
  ASSERT_NE(host, nullptr);
  bool nestedOpen = false;
  bool reentered = false;
  reentering.during = [&] {
    if (reentered)
      return;
    reentered = true;
    nestedOpen = gui->Open(host);
  };
  EXPECT_TRUE(gui->Open(parent));
  EXPECT_EQ(reentering.boxes, 0) << "the messages come after the call";
  EXPECT_TRUE(PumpUntil([&] { return reentering.boxes >= 2; }));
  for (int i = 0; i < 10; ++i)
    scene.Pump();
  System::SetMessageBoxService(previous);
  EXPECT_TRUE(nestedOpen);
  // The first chain's two messages and nothing of a second one.
  EXPECT_EQ(reentering.boxes, 2);
  EXPECT_FALSE(gui->GetSkinWidget().IsLoaded());
}

/// The editor's state written into a fresh stream with that context.
struct SWritten {
  Containers::CNamedAttributes context;
  Serialization::CMemDataObject data;
  explicit SWritten(const char* applicativeContext) : data(&context) {
    if (applicativeContext != nullptr)
      context.SetAttribute("ApplicativeContext", applicativeContext);
  }
  std::string Text(const char* name) const {
    char* raw = nullptr;
    if (!data.ReadString(name, raw) || raw == nullptr)
      return "<none>";
    std::string text = raw;
    delete[] raw;
    return text;
  }
};

TEST_F(PluginSkinGUITest, TheStoredStateAndItsRoundTrip) {
  Make(Folders());
  {
    SWritten w(nullptr);
    ASSERT_TRUE(gui->Serialize(&w.data));
    bool useDefault = false;
    ASSERT_TRUE(w.data.ReadBool("useDefault", useDefault));
    EXPECT_TRUE(useDefault);
    EXPECT_FALSE(w.data.Contains("skinFile"));
    EXPECT_TRUE(w.data.Contains("skinZoom"));
    EXPECT_TRUE(w.data.Contains("skin"));
    std::int32_t version = 0;
    EXPECT_TRUE(w.data.ReadInt("version", version));
    EXPECT_EQ(version, 1);
  }
  struct SCase {
    std::string path;
    std::string stored;
  } cases[] = {
      {kSkins + "other.xml", "%FACTORY_SKINS_PATH%/other.xml"},
      {"/nonexistent/user/Skins/mine/mine.xml", "%USER_SKINS_PATH%/mine/mine.xml"},
      {"/elsewhere/./x/../skin.xml", "/elsewhere/skin.xml"},
  };
  for (const SCase& c : cases) {
    gui->SetPresetSkinFile(c.path);
    gui->SetZoomPercent(150);
    SWritten w("Undo");
    ASSERT_TRUE(gui->Serialize(&w.data));
    EXPECT_EQ(w.Text("skinFile"), c.stored);
    double zoom = 0.0;
    EXPECT_TRUE(w.data.ReadDouble("skinZoom", zoom));
    EXPECT_EQ(zoom, 1.5);
    // A preset carries no zoom, and reading one leaves the zoom alone.
    SWritten preset("Preset");
    ASSERT_TRUE(gui->Serialize(&preset.data));
    EXPECT_FALSE(preset.data.Contains("skinZoom"));

    // Read back by an editor whose factory skins moved.
    SSkinFolders moved = Folders();
    moved.factorySkins = "/moved/Skins/";
    CAudioPluginSkinGUI reader(moved);
    ASSERT_TRUE(reader.DeSerialize(&w.data));
    EXPECT_FALSE(reader.UsesGlobalSkin());
    const std::string expected =
        c.stored.rfind("%FACTORY", 0) == 0 ? "/moved/Skins/" + c.stored.substr(21) : NormaliseSkinPath(c.path);
    EXPECT_EQ(reader.GetSkinFile(), expected);
    EXPECT_EQ(reader.GetSkinZoom(), 1.5);
    reader.SetZoomPercent(80);
    ASSERT_TRUE(reader.DeSerialize(&preset.data));
    EXPECT_EQ(reader.GetSkinZoom(), 0.8);
    // Closed, reading never loads a skin.
    EXPECT_FALSE(reader.GetSkinWidget().IsLoaded());
    reader.ReleaseWindows();
  }
}

TEST_F(PluginSkinGUITest, AStateReadOnAnotherThreadIsAppliedOnTheWindowsThread) {
  Make(Folders());
  ASSERT_TRUE(gui->Open(parent));
  ASSERT_EQ(Loaded(), kSkins + "default.xml");
  // The state of an editor showing the other skin.
  CAudioPluginSkinGUI source(Folders());
  source.SetPresetSkinFile(kSkins + "other.xml");
  Serialization::CMemDataObject state;
  ASSERT_TRUE(source.Serialize(&state));
  source.ReleaseWindows();

  std::thread host([&] { EXPECT_TRUE(gui->DeSerialize(&state)); });
  host.join();
  // The plain fields at once; the reload waits for the window's thread.
  EXPECT_EQ(gui->GetSkinFile(), kSkins + "other.xml");
  EXPECT_FALSE(gui->UsesGlobalSkin());
  EXPECT_EQ(Loaded(), kSkins + "default.xml");
  ASSERT_TRUE(PumpUntil([&] { return Loaded() == kSkins + "other.xml"; }));
  EXPECT_EQ(gui->GetSize(), Core::C2DSize(120, 70));
  EXPECT_EQ(sizes.count, 2);

  // The same state again changes nothing: no reload, no notice.
  std::thread again([&] { EXPECT_TRUE(gui->DeSerialize(&state)); });
  again.join();
  for (int i = 0; i < 20; ++i)
    scene.Pump();
  EXPECT_EQ(sizes.count, 2);
}

/// A parameter presented as a proxy, recording its updates switched on and
/// off with the thread that switched them.
class CSwitchRecordingProxy : public DataModel::Objects::CCaptureParam, public virtual DataModel::ICaptureParamProxy {
public:
  void Update() override {}
  void EnableUpdates(bool on) override {
    std::lock_guard hold(mutex);
    calls.push_back(on ? "on" : "off");
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> Calls() {
    std::lock_guard hold(mutex);
    return calls;
  }
  std::mutex mutex;
  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;
};

TEST_F(PluginSkinGUITest, TheSkinModelRestsWhileTheCoreReadsAState) {
  Make(Folders());
  ASSERT_TRUE(gui->Open(parent));
  AppEngine::CSkinModel& model = gui->GetSkinWidget().GetSkinData().GetModel();
  ASSERT_TRUE(model.IsEnabled());
  auto* proxy = new CSwitchRecordingProxy;
  ASSERT_TRUE(model.AddParam("recording_proxy", static_cast<DataModel::ICaptureParamProxy*>(proxy), nullptr, true));
  // From the host's thread: in order on the window's thread, the proxies'
  // updates switched off, the model disabled, the updates on again.
  std::thread begin([&] { gui->BeginStateRead(); });
  begin.join();
  EXPECT_TRUE(model.IsEnabled()) << "not touched from the host's thread";
  EXPECT_TRUE(proxy->Calls().empty()) << "the proxies were switched from the host's thread";
  ASSERT_TRUE(PumpUntil([&] { return !model.IsEnabled(); }));
  EXPECT_EQ(proxy->Calls(), std::vector<std::string>({"off", "on"}));
  for (std::thread::id id : proxy->threads)
    EXPECT_EQ(id, std::this_thread::get_id()) << "switched off the window's thread";
  std::thread end([&] { gui->EndStateRead(); });
  end.join();
  ASSERT_TRUE(PumpUntil([&] { return model.IsEnabled(); }));
  EXPECT_EQ(proxy->Calls().size(), 2u) << "resuming switches no proxy";
  // On the window's thread: at once, the updates switched on only.
  gui->BeginStateRead();
  EXPECT_FALSE(model.IsEnabled());
  EXPECT_EQ(proxy->Calls(), std::vector<std::string>({"off", "on", "on"}));
  gui->EndStateRead();
  EXPECT_TRUE(model.IsEnabled());
  // Closed: at once, and the model stays at rest until the next open.
  gui->Close();
  gui->BeginStateRead();
  EXPECT_FALSE(model.IsEnabled());
  gui->EndStateRead();
  EXPECT_FALSE(model.IsEnabled());
  ASSERT_TRUE(gui->Open(parent));
  EXPECT_TRUE(model.IsEnabled());
}

TEST_F(PluginSkinGUITest, ZoomReloadsOnceAtZoomTimesTheHostScale) {
  Make(Folders());
  ASSERT_TRUE(gui->Open(parent));
  EXPECT_DOUBLE_EQ(gui->GetZoomPercent(), 100);
  gui->SetScaleFactor(2.0);
  gui->SetZoomPercent(150);
  gui->SetZoomPercent(150);
  EXPECT_TRUE(gui->IsReloadPending());
  ASSERT_TRUE(PumpUntil([&] { return !gui->IsReloadPending(); }));
  EXPECT_EQ(gui->GetSkinWidget().GetLoadedZoom(), 3.0);
  EXPECT_EQ(gui->GetSkinZoom(), 1.5);
  EXPECT_DOUBLE_EQ(gui->GetSkinWidget().GetSkinData().GetPixelScale(), 3.0) << "the skin drawn at that zoom";
  // Clamped to 70..200 %.
  gui->SetZoomPercent(500);
  EXPECT_DOUBLE_EQ(gui->GetZoomPercent(), 200);
  gui->SetZoomPercent(10);
  EXPECT_DOUBLE_EQ(gui->GetZoomPercent(), 70);
  // The reload those asked for is dropped by Close: nothing reloads.
  ASSERT_TRUE(gui->IsReloadPending());
  gui->Close();
  EXPECT_FALSE(gui->IsReloadPending());
  for (int i = 0; i < 20; ++i)
    scene.Pump();
  EXPECT_EQ(gui->GetSkinWidget().GetLoadedZoom(), 3.0);
}

/// The parameter of that id in the loaded skin's model, or null.
DataModel::ICaptureParam* ModelParam(CAudioPluginSkinGUI& gui, const char* id) {
  return Runtime::GetInterface<DataModel::ICaptureParam>(
      gui.GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject(id));
}

TEST_F(PluginSkinGUITest, OnlyTheIdsTheSkinNamesArePublished) {
  Make(Folders());
  ASSERT_TRUE(gui->Open(parent));
  // The default skin names none of the editor's objects.
  EXPECT_EQ(ModelParam(*gui, "gui.zoom"), nullptr);
  EXPECT_EQ(ModelParam(*gui, "current_preset.modified"), nullptr);
  gui->SetPresetSkinFile(kSkins + "zoomed.xml");
  ASSERT_TRUE(gui->LoadSkinWithFallback());
  DataModel::ICaptureParam* zoom = ModelParam(*gui, "gui.zoom");
  ASSERT_NE(zoom, nullptr);
  EXPECT_DOUBLE_EQ(zoom->GetValue(), 100.0);
  EXPECT_DOUBLE_EQ(zoom->GetInfo()->GetMin(), 70.0);
  EXPECT_DOUBLE_EQ(zoom->GetInfo()->GetMax(), 200.0);
  EXPECT_STREQ(zoom->GetInfo()->GetUnit(), "%");
  auto* modified = Runtime::GetInterface<DataModel::IConstCaptureParam>(
      gui->GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject("current_preset.modified"));
  ASSERT_NE(modified, nullptr);
  // The skin given to the preset marked it changed.
  EXPECT_TRUE(gui->IsChangedSincePresetLoaded());
  EXPECT_DOUBLE_EQ(modified->GetValue(), 1.0);
  EXPECT_EQ(ModelParam(*gui, "current_preset.modified"), nullptr) << "read-only";

  // "gui.zoom" 150 from the skin: one reload at 1.5 x the host scale.
  gui->SetScaleFactor(2.0);
  ASSERT_TRUE(PumpUntil([&] { return !gui->IsReloadPending(); }));
  zoom = ModelParam(*gui, "gui.zoom");
  ASSERT_NE(zoom, nullptr);
  zoom->SetValue(150.0);
  zoom->SetValue(150.0);
  EXPECT_TRUE(gui->IsReloadPending());
  ASSERT_TRUE(PumpUntil([&] { return !gui->IsReloadPending(); }));
  EXPECT_EQ(gui->GetSkinWidget().GetLoadedZoom(), 3.0);
  EXPECT_DOUBLE_EQ(ModelParam(*gui, "gui.zoom")->GetValue(), 150.0);
  // The current value again asks for nothing.
  ModelParam(*gui, "gui.zoom")->SetValue(150.0);
  EXPECT_FALSE(gui->IsReloadPending());
}

// The host saves the state on its own thread while the editor is open: the
// skin's values come from what the window's thread kept, and land in the
// skin of an editor that reads them.
TEST_F(PluginSkinGUITest, AStateWrittenOnAnotherThreadWhileOpenCarriesTheSkinsValues) {
  Make(Folders());
  gui->SetPresetSkinFile(kSkins + "zoomed.xml");
  ASSERT_TRUE(gui->Open(parent));
  DataModel::ICaptureParam* gain = ModelParam(*gui, "gain");
  ASSERT_NE(gain, nullptr);
  gain->SetValue(7.0);
  for (int i = 0; i < 5; ++i)
    scene.Pump();
  Serialization::CMemDataObject state;
  std::thread host([&] { EXPECT_TRUE(gui->Serialize(&state)); });
  host.join();

  platform::gui::Window* second = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 400, 200));
  ASSERT_NE(second, nullptr);
  CAudioPluginSkinGUI reader(Folders());
  ASSERT_TRUE(reader.DeSerialize(&state));
  ASSERT_TRUE(reader.Open(second));
  EXPECT_EQ(reader.GetSkinWidget().GetLoadedPath(), kSkins + "zoomed.xml");
  DataModel::ICaptureParam* read = ModelParam(reader, "gain");
  ASSERT_NE(read, nullptr);
  EXPECT_DOUBLE_EQ(read->GetValue(), 7.0);
  reader.ReleaseWindows();
}

// The host's state comes as XML (a chunk) as often as in the editor's own
// format; read on another thread while the editor is open, the skin's
// values reach the running skin either way.
TEST_F(PluginSkinGUITest, AStateReadOnAnotherThreadWhileOpenGivesTheSkinItsValuesFromAnyStream) {
  Make(Folders());
  gui->SetPresetSkinFile(kSkins + "zoomed.xml");
  ASSERT_TRUE(gui->Open(parent));
  DataModel::ICaptureParam* gain = ModelParam(*gui, "gain");
  ASSERT_NE(gain, nullptr);
  gain->SetValue(7.0);
  for (int i = 0; i < 5; ++i)
    scene.Pump();
  Serialization::CMemDataObject mem;
  Serialization::CXmlDataObject xml("GUI");
  ASSERT_TRUE(gui->Serialize(&mem));
  ASSERT_TRUE(gui->Serialize(&xml));
  const struct {
    const char* name;
    Serialization::IReadDataStream* stream;
  } cases[] = {{"the editor's own format", &mem}, {"XML", &xml}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gain->SetValue(3.0);
    std::thread host([&] { EXPECT_TRUE(gui->DeSerialize(c.stream)); });
    host.join();
    EXPECT_TRUE(PumpUntil([&] { return gain->GetValue() == 7.0; })) << gain->GetValue();
    // The widget keeps the read values as its state: a reload shows them.
    gain->SetValue(7.0);
  }
}

TEST_F(PluginSkinGUITest, TeardownReleasesTheWindowSideAndRunsNothingPostedAfter) {
  Make(Folders());
  auto* rootSize = dynamic_cast<Core::CEventProvider*>(gui->GetSkinWidget().GetRootLightWidget().GetSizeChangedEvent());
  ASSERT_NE(rootSize, nullptr);
  const int sizeListenersBefore = rootSize->GetListenerCount();
  ASSERT_TRUE(gui->Open(parent));
  gui->SetZoomPercent(120);
  ASSERT_TRUE(gui->IsReloadPending());
  gui->ReleaseWindows();
  EXPECT_EQ(gui->GetSkinWidget().GetLiveWindow(), nullptr);
  EXPECT_FALSE(gui->GetSkinWidget().IsLoaded());
  for (int i = 0; i < 20; ++i)
    scene.Pump();
  EXPECT_FALSE(gui->GetSkinWidget().IsLoaded()) << "the reload posted before ran after";
  // Nothing of the editor listens to the skin widget any more, so what the
  // widget notifies while it goes reaches none of the editor's handlers.
  EXPECT_EQ(rootSize->GetListenerCount(), sizeListenersBefore);
  auto* values = dynamic_cast<Core::CEventProvider*>(gui->GetSkinWidget().GetValueChangedEvent());
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->GetListenerCount(), 0);
  // Released for good: no more opens.
  EXPECT_FALSE(gui->Open(parent));
  EXPECT_EQ(parent->children().size(), 0u);
}

} // namespace
} // namespace Wicker::Audio::Plugin
