// Windows declared in a skin on the memory back end: their frame flags,
// deferred opening from the open list around them, size from their content,
// first centring, modality over the owner, and the values they publish.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../../GUI/WidgetTestScene.h"
#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CSkinCollection.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/AppEngine/CWindowController.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/ICollection.h"
#include "Wicker/GUI/CWidgetBase.h"
#include "Wicker/GUI/CWidgetLayoutCell.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/Win32WindowFunctions.h"

namespace Wicker::AppEngine::Testing {
namespace {

/// A host window owning the skin's windows, the skin's outermost open list
/// (off until the test shows the skin) and the loader.
struct SWindowScene {
  Wicker::Testing::CWidgetScene scene;
  GUI::CGenericWindow host;
  CWidgetOpenList outer;
  SSkinFixture f;

  /// viaOuter false: the open commands go on the skin UI's own list.
  explicit SWindowScene(bool viaOuter = true) {
    host.SetFlags(0x37);
    host.SetPosition({100, 80});
    host.SetSize({400, 300});
    EXPECT_TRUE(host.Create(GUI::kNoWindow));
    host.SetVisible(true);
    outer.SetOpened(false);
    CSkinUIElementsHandler::CHandlerState state;
    state.parent.window = static_cast<GUI::IWindow*>(&host);
    state.openList = viaOuter ? &outer : nullptr;
    f.Handler().SetRootContext(state);
  }
  ~SWindowScene() {
    // The skin's windows go with its model, before the host and the thread.
    f.ui.model.Clear();
    host.DestroyWindow();
  }
  bool Load(const std::string& body) {
    const std::string skin = "<SKIN><MODEL><PARAM id='p'/></MODEL>" + body + "</SKIN>";
    const bool loaded = f.factory->ParseSkinString(skin.c_str(), nullptr);
    scene.Pump();
    return loaded;
  }
  /// What a skin widget does when it is shown.
  void Show() {
    outer.SetOpened(true);
    outer.Execute();
    scene.Pump();
  }
  DataModel::ICaptureParam* Param(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject(id));
  }
  DataModel::ICaptureString* Text(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureString>(f.ui.model.GetObjects().FindObject(id));
  }
  GUI::IWindow* Window(const char* id) {
    auto it = f.ui.windows.find(id);
    return it == f.ui.windows.end() ? nullptr : it->second;
  }
  platform::gui::Window* Live(const char* id) {
    GUI::IWindow* window = Window(id);
    return window != nullptr ? GUI::FindWindow(window->GetHandle()) : nullptr;
  }
};

/// Knobs on the ids, so that the pre-parse requires them.
std::string Referring(std::initializer_list<const char*> ids) {
  std::string knobs;
  for (const char* id : ids)
    knobs += std::string("<IMAGE_PARAM_KNOB param_id='") + id + "'/>";
  return knobs;
}

TEST(SkinUIWindowStyle, FlagsFromAttributes) {
  using TPairs = std::vector<std::pair<const char*, const char*>>;
  const struct {
    TPairs attributes;
    std::uint32_t flags;
  } cases[] = {
      {{}, 0x37},
      {{{"enable_close", "false"}}, 0x36},
      {{{"enable_minimize", "no"}}, 0x37},
      {{{"enable_maximize", "false"}, {"enable_sys_menu", "false"}}, 0x23},
      {{{"enable_titlebar", "false"}}, 0x17},
      {{{"borderless", "true"}, {"floating", "true"}, {"enable_resize", "true"}}, 0xFF},
      {{{"borderless", "TRUE"}, {"floating", "1"}, {"enable_resize", "yes"}}, 0x37},
      {{{"enable_close", "false"},
        {"enable_minimize", "false"},
        {"enable_maximize", "false"},
        {"enable_sys_menu", "false"},
        {"enable_titlebar", "false"}},
       0x00},
  };
  int row = 0;
  for (const auto& c : cases) {
    Containers::CNamedAttributes attributes;
    for (const auto& [name, value] : c.attributes)
      attributes.SetAttribute(name, value);
    GUI::CGenericWindow window;
    window.SetFlags(0xFFFFFFFFu);
    EXPECT_TRUE(CSkinUIElementsHandler::ReadWindowStyle(window, attributes));
    EXPECT_EQ(window.GetFlags(), c.flags) << "row " << row;
    ++row;
  }
}

TEST(SkinUIWindowOpacity, ReadFromTheAttribute) {
  const double kKeep = 0.25;
  const struct {
    const char* value; // null: absent
    double opacity;
  } cases[] = {{"50%", 0.5}, {"150%", 1.0},  {"-1", 0.0},  {"", 1.0},        {nullptr, kKeep},
               {"0.3", 0.3}, {"nan", kKeep}, {"abc", 1.0}, {"12.5%", 0.125}, {"1e400", 1.0}};
  for (const auto& c : cases) {
    Containers::CNamedAttributes attributes;
    if (c.value != nullptr)
      attributes.SetAttribute("opacity", c.value);
    EXPECT_DOUBLE_EQ(CSkinUIElementsHandler::ReadOpacity(attributes, kKeep), c.opacity)
        << (c.value != nullptr ? c.value : "(absent)");
  }
}

TEST(SkinUIWidgetOpenList, RunsWhenOnAndAgainAfterCloseAll) {
  CWidgetOpenList list;
  int runs = 0;
  bool succeed = false;
  struct CStep : Core::TIReturnCommand<bool> {
    int* runs;
    bool* succeed;
    CStep(int* r, bool* s) : runs(r), succeed(s) {}
    bool Execute() override { return ++*runs, *succeed; }
  };
  CStep kept(&runs, &succeed);
  list.AddCommand(&kept, false); // on: runs at once, fails
  EXPECT_EQ(runs, 1);
  list.SetOpened(false);
  EXPECT_FALSE(list.Execute());
  EXPECT_EQ(runs, 1);
  list.SetOpened(true);
  succeed = true;
  EXPECT_TRUE(list.Execute());
  EXPECT_TRUE(list.Execute());
  EXPECT_EQ(runs, 2); // done steps do not run again
  list.CloseAll();
  EXPECT_TRUE(list.ExecuteFirstPending());
  EXPECT_EQ(runs, 3);
  list.AddCommand(new CStep(&runs, &succeed), true);
  EXPECT_EQ(runs, 4);
  list.Remove(&kept);
  list.Remove(&kept); // nothing left to remove
  EXPECT_EQ(list.GetCount(), 1u);
}

TEST(SkinUIWindows, OpenOnlyWhenTheSkinIsShownAtTheirContentsSize) {
  SWindowScene s;
  ASSERT_TRUE(s.Load("<WINDOW id='w' title='Tools' width='60' height='40' visible='true'>"
                     "<WIDGET width='10' height='10'/></WINDOW>"))
      << s.f.log.Lines(0);
  GUI::IWindow* window = s.Window("w");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->HasHandle());
  s.Show();
  ASSERT_TRUE(window->HasHandle());
  EXPECT_TRUE(s.Live("w")->isVisible());
  EXPECT_EQ(window->GetSize(), Core::C2DSize(60, 40));
  EXPECT_EQ(window->GetTitle(), "Tools");
  EXPECT_EQ(dynamic_cast<GUI::CGenericWindow*>(window)->GetFlags(), 0x37u);
}

TEST(SkinUIWindows, PositionsAndFirstCentring) {
  const Core::C2DSize screen = GUI::Win32::GetScreenSize();
  const int cx = (screen.GetWidth() - 60) / 2;
  const int cy = (screen.GetHeight() - 40) / 2;
  const struct {
    const char* attributes;
    int x, y;
  } cases[] = {
      {"", cx, cy},
      {"h_position='100'", 100, cy},
      {"v_position='7'", cx, 7},
      {"h_position='5' v_position='6'", 5, 6},
      {"h_position='' v_position=''", cx, cy},
      {"h_position='2147483648' v_position='-2147483648'", 16384, -16384},
  };
  for (const auto& c : cases) {
    SWindowScene s;
    ASSERT_TRUE(s.Load(std::string("<WINDOW id='w' width='60' height='40' visible='true' ") + c.attributes + "/>"))
        << c.attributes << s.f.log.Lines(0);
    s.Show();
    GUI::IWindow* window = s.Window("w");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPosition(), Core::C2DPoint(c.x, c.y)) << c.attributes;
  }
}

TEST(SkinUIWindows, VisibilityAppliedByTheOpenStep) {
  const struct {
    const char* attributes;
    bool shown;
  } cases[] = {// Without "visible" a window shows as the toolkit's windows do.
               {"", true},
               {"visible='false'", false},
               {"visible='true'", true},
               {"visible='yes'", true}};
  for (const auto& c : cases) {
    SWindowScene s;
    ASSERT_TRUE(
        s.Load(std::string("<WINDOW id='w' width='20' height='20' ") + c.attributes + "/>" + Referring({"w.visible"})))
        << c.attributes;
    DataModel::ICaptureParam* visible = s.Param("w.visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->GetValue(), c.shown ? 1.0 : 0.0) << c.attributes;
    EXPECT_FALSE(s.Window("w")->HasHandle()) << c.attributes;
    s.Show();
    ASSERT_NE(s.Live("w"), nullptr) << c.attributes;
    EXPECT_EQ(s.Live("w")->isVisible(), c.shown) << c.attributes;
    // From now on the published value shows and hides the window at once.
    visible->SetValue(c.shown ? 0.0 : 1.0);
    s.scene.Pump();
    EXPECT_EQ(s.Live("w")->isVisible(), !c.shown) << c.attributes;
  }
}

TEST(SkinUIWindows, BeforeTheOpenStepTheValueIsTheWindowsOwnVisibility) {
  const struct {
    const char* attributes;
    const char* step; // what changes the visibility before the skin shows
    bool shown;
  } cases[] = {{"visible='true'", "value 0", false},
               {"visible='false'", "value 1", true},
               {"visible='true'", "window hidden", false},
               {"visible='false'", "window shown", true}};
  for (const auto& c : cases) {
    SWindowScene s;
    ASSERT_TRUE(
        s.Load(std::string("<WINDOW id='w' width='20' height='20' ") + c.attributes + "/>" + Referring({"w.visible"})));
    GUI::IWindow* window = s.Window("w");
    DataModel::ICaptureParam* visible = s.Param("w.visible");
    ASSERT_NE(visible, nullptr);
    const std::string step = c.step;
    if (step.rfind("value", 0) == 0)
      visible->SetValue(c.shown ? 1.0 : 0.0);
    else
      window->SetVisible(c.shown);
    EXPECT_EQ(window->GetVisible(), c.shown) << c.attributes << ", " << c.step;
    EXPECT_EQ(visible->GetValue(), c.shown ? 1.0 : 0.0) << c.attributes << ", " << c.step;
    EXPECT_FALSE(window->HasHandle());
    s.Show();
    ASSERT_NE(s.Live("w"), nullptr) << c.attributes << ", " << c.step;
    EXPECT_EQ(s.Live("w")->isVisible(), c.shown) << c.attributes << ", " << c.step;
  }
}

TEST(SkinUIWindows, AShownModalWindowDisablesItsOwner) {
  SWindowScene s;
  ASSERT_TRUE(s.Load("<WINDOW id='m' width='30' height='20' modal='true' visible='true'/>" +
                     Referring({"m.visible", "m.modal"})));
  platform::gui::Window* host = GUI::FindWindow(s.host.GetHandle());
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->isEnabled());
  // "modal" comes after "visible" and hides the window: the open step
  // leaves it hidden, the owner enabled, until the skin shows it.
  s.Show();
  EXPECT_EQ(s.Param("m.visible")->GetValue(), 0.0);
  EXPECT_TRUE(host->isEnabled());
  s.Param("m.visible")->SetValue(1);
  s.scene.Pump();
  EXPECT_TRUE(s.Live("m")->isVisible());
  EXPECT_FALSE(host->isEnabled());
  const struct {
    const char* name;
    double value;
    bool ownerEnabled;
  } steps[] = {{"m.visible", 0, true}, {"m.visible", 1, false}, {"m.modal", 0, true},
               {"m.modal", 1, false},  {"m.modal", 1, false},   {"m.visible", 0, true}};
  for (const auto& step : steps) {
    s.Param(step.name)->SetValue(step.value);
    s.scene.Pump();
    EXPECT_EQ(host->isEnabled(), step.ownerEnabled) << step.name << "=" << step.value;
  }
}

TEST(SkinUIWindows, AnInnerWindowOpensWhenItsOwnerIsShown) {
  SWindowScene s;
  ASSERT_TRUE(s.Load("<WINDOW id='o' width='50' height='50' visible='false'>"
                     "<WINDOW id='i' width='20' height='20' visible='true'/></WINDOW>" +
                     Referring({"o.visible"})));
  s.Show();
  EXPECT_TRUE(s.Window("o")->HasHandle());
  EXPECT_FALSE(s.Window("i")->HasHandle());
  s.Param("o.visible")->SetValue(1);
  s.scene.Pump();
  ASSERT_NE(s.Live("i"), nullptr);
  EXPECT_TRUE(s.Live("i")->isVisible());
}

/// Counts the notifications of one event.
struct SChanges : Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

/// Texts on the ids, so that the pre-parse requires them as strings.
std::string ReferringTexts(std::initializer_list<const char*> ids) {
  std::string texts;
  for (const char* id : ids)
    texts += std::string("<TEXT string_id='") + id + "'/>";
  return texts;
}

TEST(SkinUIWindows, TheTitleIsAWritableStringOfTheModel) {
  const struct {
    const char* attribute; // the WINDOW's title attribute, null: absent
    const char* shown;
  } cases[] = {{"Tools", "Tools"}, {"", ""}, {nullptr, ""}, {"A &amp; B", "A & B"}};
  for (const auto& c : cases) {
    SWindowScene s;
    const std::string title = c.attribute != nullptr ? std::string(" title='") + c.attribute + "'" : "";
    ASSERT_TRUE(s.Load("<WINDOW id='w' visible='true'" + title + "/>" + ReferringTexts({"w.title"})))
        << s.f.log.Lines(0);
    DataModel::ICaptureString* text = s.Text("w.title");
    ASSERT_NE(text, nullptr) << c.shown;
    EXPECT_STREQ(text->GetValue(), c.shown);
    EXPECT_STREQ(text->GetInfo()->GetDefaultValue(), c.shown);
    EXPECT_STREQ(text->GetInfo()->GetName(), "w.title");
    SChanges changes;
    text->GetValueChangedEvent()->AddListener(&changes);
    text->SetValue("Mixer");
    EXPECT_EQ(s.Window("w")->GetTitle(), "Mixer");
    EXPECT_EQ(changes.count, 1);
    // Read from the window each time: a title set there shows in the model.
    s.Show();
    s.Window("w")->SetTitle("Other");
    EXPECT_STREQ(text->GetValue(), "Other");
    text->GetValueChangedEvent()->RemoveListener(&changes);
  }
}

TEST(SkinUIWindows, TheTitleIsPublishedOnlyWhileTheRowsBeforeItWere) {
  // "w.visible" is taken: the rows after it (the title among them) are not
  // tried; "w.v_position" is tried whatever came before.
  SWindowScene s;
  EXPECT_FALSE(s.Load("<MODEL><PARAM id='w.visible'/></MODEL><WINDOW id='w' title='T'/>" +
                      Referring({"w.visible", "w.h_position", "w.v_position"}) + ReferringTexts({"w.title"})));
  EXPECT_EQ(s.Text("w.title"), nullptr);
  EXPECT_EQ(s.Param("w.h_position"), nullptr);
  EXPECT_NE(s.Param("w.v_position"), nullptr);
}

TEST(SkinUIWindows, AWindowThatCannotBeSetUpGetsNoContentWidget) {
  // "w.visible" is taken: the window's set-up fails, so the element fails
  // and no content widget is made; the skin after it is built as usual.
  const char* const tags[] = {"WINDOW", "WINDOW background_color='#102030'", "SKARN_WINDOW"};
  for (const char* tag : tags) {
    SCOPED_TRACE(tag);
    const std::string name = std::string(tag).substr(0, std::string(tag).find(' '));
    for (const bool taken : {false, true}) {
      SWindowScene s;
      const std::string model = taken ? "<MODEL><PARAM id='w.visible'/></MODEL>" : "";
      EXPECT_EQ(s.Load(model + "<" + tag + " id='w'><WIDGET id='inside'/></" + name + "><WIDGET id='after'/>" +
                       Referring({"w.visible"})),
                !taken);
      EXPECT_EQ(s.f.ui.Cell("w.content") != nullptr, !taken);
      EXPECT_NE(s.f.ui.Cell("after"), nullptr);
    }
  }
}

TEST(SkinUIWindows, ATitleAlonePublishesNothingElse) {
  SWindowScene s;
  ASSERT_TRUE(s.Load("<WINDOW id='w' title='T'/>" + ReferringTexts({"w.title"})));
  EXPECT_NE(s.Text("w.title"), nullptr);
  for (const char* name : {"w.focus", "w.opacity", "w.visible", "w.modal", "w.h_position", "w.v_position"})
    EXPECT_EQ(s.Param(name), nullptr) << name;
}

TEST(SkinUIWindows, OnlyTheReferredValuesArePublished) {
  const char* const all[] = {"w.focus", "w.opacity", "w.visible", "w.modal", "w.h_position", "w.v_position"};
  const struct {
    std::initializer_list<const char*> referred;
  } cases[] = {{{"w.focus"}}, {{"w.opacity", "w.modal"}}, {{"w.h_position", "w.v_position"}}, {{}}};
  for (const auto& c : cases) {
    SWindowScene s;
    ASSERT_TRUE(s.Load("<WINDOW id='w' opacity='50%' h_position='30' v_position='40'/>" + Referring(c.referred)));
    for (const char* name : all) {
      const bool wanted = std::find(c.referred.begin(), c.referred.end(), std::string(name)) != c.referred.end();
      EXPECT_EQ(s.Param(name) != nullptr, wanted) << name;
    }
    EXPECT_EQ(s.Text("w.title"), nullptr);
  }
}

TEST(SkinUIWindows, PublishedValuesReachTheWindow) {
  SWindowScene s;
  ASSERT_TRUE(s.Load("<WINDOW id='w' opacity='50%' h_position='30' v_position='40' visible='true'/>" +
                     Referring({"w.opacity", "w.h_position", "w.v_position", "w.focus"})));
  s.Show();
  GUI::IWindow* window = s.Window("w");
  EXPECT_DOUBLE_EQ(s.Param("w.opacity")->GetValue(), 0.5);
  EXPECT_EQ(s.Param("w.h_position")->GetValue(), 30.0);
  EXPECT_EQ(s.Param("w.v_position")->GetValue(), 40.0);
  s.Param("w.opacity")->SetValue(0.25);
  s.Param("w.h_position")->SetValue(70);
  s.Param("w.v_position")->SetValue(90);
  s.scene.Pump();
  EXPECT_FLOAT_EQ(window->GetOpacity(), 0.25f);
  EXPECT_EQ(window->GetPosition(), Core::C2DPoint(70, 90));
  s.Param("w.focus")->SetValue(1);
  s.scene.Pump();
  EXPECT_TRUE(window->HasFocus());
  EXPECT_EQ(s.Param("w.focus")->GetValue(), 1.0);
}

TEST(SkinUIWindows, ATakenFocusNameFailsTheReaderAndPublishesNothingElse) {
  SWindowScene s;
  EXPECT_FALSE(s.Load("<MODEL><PARAM id='w.focus'/></MODEL><WINDOW id='w'/>" + Referring({"w.focus", "w.opacity"})));
  EXPECT_NE(s.f.log.Lines(0).find("'w.focus' : this object identifier already exists"), std::string::npos)
      << s.f.log.Lines(0);
  EXPECT_EQ(s.Param("w.opacity"), nullptr);
}

TEST(SkinUIWindows, AClosedWindowClosesWhatItOpenedUntilOpenedAgain) {
  SWindowScene s;
  ASSERT_TRUE(s.Load("<WINDOW id='o' width='50' height='50' visible='true'>"
                     "<WINDOW id='i' width='20' height='20' visible='true'/></WINDOW>" +
                     Referring({"o.visible", "i.visible"})));
  s.Show();
  GUI::IWindow* outer = s.Window("o");
  GUI::IWindow* inner = s.Window("i");
  ASSERT_TRUE(outer->HasHandle() && inner->HasHandle());
  // The user closes the inner window: it stays closed while shown or not.
  inner->DestroyWindow();
  s.scene.Pump();
  EXPECT_FALSE(inner->HasHandle());
  EXPECT_EQ(s.Param("i.visible")->GetValue(), 0.0);
  s.Param("i.visible")->SetValue(1);
  s.scene.Pump();
  EXPECT_FALSE(inner->HasHandle());
  // Closing the outer window closes what it opened; when the skin opens
  // it again (its own list closed and run anew) the outer window is made,
  // hidden as it went, and showing it makes the inner one again.
  outer->DestroyWindow();
  s.scene.Pump();
  s.outer.CloseAll();
  s.Show();
  EXPECT_TRUE(outer->HasHandle());
  EXPECT_FALSE(inner->HasHandle());
  EXPECT_EQ(s.Param("o.visible")->GetValue(), 0.0);
  s.Param("o.visible")->SetValue(1);
  s.scene.Pump();
  ASSERT_TRUE(inner->HasHandle());
  EXPECT_TRUE(s.Live("o")->isVisible());
  EXPECT_TRUE(s.Live("i")->isVisible()); // asked for while it was closed
}

// A skin with a window holding a native widget and an inner window: the
// outermost list gets the window's creation and its open step.
const char* const kNestedWindows = "<WINDOW id='o' width='50' height='50' visible='true'>"
                                   "<WIDGET id='a' width='10' height='10'/>"
                                   "<WINDOW id='i' width='20' height='20' visible='true'/></WINDOW>"
                                   "<IMAGE_PARAM_KNOB param_id='a.focus'/>";

TEST(SkinUIOpenListAfterClear, RunningTheOuterListAfterTheModelClearedOpensNothing) {
  SWindowScene s;
  ASSERT_TRUE(s.Load(kNestedWindows)) << s.f.log.Lines(0);
  // The skin root's light-widget host, the window's creation and its open
  // step.
  EXPECT_EQ(s.outer.GetCount(), 3u);
  s.f.ui.model.Clear();
  // The commands went with the windows they would have opened.
  EXPECT_EQ(s.outer.GetCount(), 0u);
  s.Show();
  EXPECT_TRUE(s.outer.Execute());
  s.outer.CloseAll();
  EXPECT_TRUE(s.outer.ExecuteFirstPending());
}

TEST(SkinUIOpenListAfterClear, AShownSkinClearedThenClosedAndShownAgain) {
  SWindowScene s;
  ASSERT_TRUE(s.Load(kNestedWindows)) << s.f.log.Lines(0);
  s.Show();
  ASSERT_TRUE(s.Window("i")->HasHandle());
  s.f.ui.model.Clear();
  // What a skin widget does when it is hidden and shown again: every step
  // would run anew on the windows that are gone.
  s.outer.CloseAll();
  s.Show();
  EXPECT_EQ(s.outer.GetCount(), 0u);
}

TEST(SkinUIOpenListAfterClear, TheSkinUIsOwnListHoldsOnlyFinishedCommandsAfterTheClear) {
  SWindowScene s(false);
  ASSERT_TRUE(s.Load(kNestedWindows)) << s.f.log.Lines(0);
  // The skin root's light-widget host, the window's creation and its open
  // step.
  ASSERT_EQ(s.f.ui.openList.commands.size(), 3u);
  s.f.ui.model.Clear();
  for (auto& [command, owned] : s.f.ui.openList.commands) {
    EXPECT_TRUE(owned);
    EXPECT_TRUE(command->Execute());
    if (auto* closable = dynamic_cast<ISkinOpenCommandClose*>(command))
      closable->Close();
  }
}

TEST(SkinUIOpenListAfterClear, AListDestroyedBeforeTheModelIsNotReachedByTheClear) {
  SWindowScene s;
  auto list = std::make_unique<CWidgetOpenList>();
  CSkinUIElementsHandler::CHandlerState state;
  state.parent.window = static_cast<GUI::IWindow*>(&s.host);
  state.openList = list.get();
  s.f.Handler().SetRootContext(state);
  ASSERT_TRUE(s.Load(kNestedWindows)) << s.f.log.Lines(0);
  EXPECT_TRUE(list->Execute());
  s.scene.Pump();
  EXPECT_TRUE(s.Window("o")->HasHandle());
  list.reset();
  s.f.ui.model.Clear();
}

TEST(SkinUIOpenListAfterClear, ItemsRemovedFromACollectionLeaveNothingInTheirWindowsList) {
  SWindowScene s;
  ASSERT_TRUE(s.Load("<WINDOW id='o' width='50' height='50' visible='true'><COLUMN>"
                     "<COLLECTION id='rows' count='3'><WIDGET id='$item_id$.w' width='5' height='5'/>"
                     "<IMAGE_PARAM_KNOB param_id='$item_id$.w.focus'/></COLLECTION></COLUMN></WINDOW>"))
      << s.f.log.Lines(0);
  auto* rows = dynamic_cast<CSkinCollection*>(
      Runtime::GetInterface<DataModel::IConstCollection>(s.f.ui.model.GetObjects().FindObject("rows")));
  ASSERT_NE(rows, nullptr);
  // Each item's widget is native (its focus is referred).
  ASSERT_NE(s.Param("rows[2].w.focus"), nullptr);
  // Items 1 and 2 go with their models while their widgets' open commands
  // wait in the window's list; showing the window runs that list.
  rows->SetCount(1);
  s.Show();
  ASSERT_TRUE(s.Window("o")->HasHandle());
  EXPECT_EQ(s.Param("rows[1].w.focus"), nullptr);
  // The item kept opened its widget: it takes the focus.
  s.Param("rows[0].w.focus")->SetValue(1);
  s.scene.Pump();
  EXPECT_EQ(s.Param("rows[0].w.focus")->GetValue(), 1.0);
}

/// What a skin keeps alive: its model's list entries (owned objects among
/// them), the commands waiting in the outer open list and the back end's
/// windows.
struct SLive {
  SModelListsMark lists;
  std::size_t commands = 0;
  std::size_t roots = 0;
  bool operator==(const SLive&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SLive& live) {
  return out << "lists " << live.lists.pausables << "/" << live.lists.disconnectables << "/" << live.lists.proxies
             << "/" << live.lists.owned << ", commands " << live.commands << ", roots " << live.roots;
}

SLive LiveOf(SWindowScene& s) {
  return {s.f.ui.model.MarkLists(), s.outer.GetCount(), s.scene.backend_->rootHandles().size()};
}

/// count items, each with a value, a window of its own holding a native
/// widget, and knobs referring to both.
std::string ItemsWithWindows(int count) {
  return "<COLUMN><COLLECTION id='rows' count='" + std::to_string(count) +
         "'><MODEL><PARAM id='$item_id$.gain'/></MODEL>"
         "<WINDOW id='$item_id$.win' width='20' height='20' visible='true'><COLUMN>"
         "<WIDGET id='$item_id$.w' width='5' height='5'/></COLUMN></WINDOW>"
         "<IMAGE_PARAM_KNOB param_id='$item_id$.gain'/><IMAGE_PARAM_KNOB param_id='$item_id$.w.focus'/>"
         "</COLLECTION></COLUMN>" +
         Referring({"p"});
}

TEST(SkinUIRemovedItems, TakeTheirWindowsWidgetsAndListEntriesWithThem) {
  const struct {
    int loaded;
    int kept;
    bool shownFirst; // the items' windows exist before the change
  } cases[] = {{3, 1, true}, {3, 1, false}, {2, 0, true}, {4, 2, true}, {1, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("loaded " + std::to_string(c.loaded) + ", kept " + std::to_string(c.kept) +
                 (c.shownFirst ? ", shown first" : ""));
    // A skin loaded with the kept count from the start: what must be alive.
    SLive expected;
    {
      SWindowScene fresh;
      ASSERT_TRUE(fresh.Load(ItemsWithWindows(c.kept))) << fresh.f.log.Lines(0);
      fresh.Show();
      expected = LiveOf(fresh);
      EXPECT_EQ(expected.roots, 1u + static_cast<std::size_t>(c.kept));
    }
    SWindowScene s;
    ASSERT_TRUE(s.Load(ItemsWithWindows(c.loaded))) << s.f.log.Lines(0);
    if (c.shownFirst) {
      s.Show();
      EXPECT_EQ(LiveOf(s).roots, 1u + static_cast<std::size_t>(c.loaded));
    }
    auto* rows = dynamic_cast<CSkinCollection*>(
        Runtime::GetInterface<DataModel::IConstCollection>(s.f.ui.model.GetObjects().FindObject("rows")));
    ASSERT_NE(rows, nullptr);
    rows->SetCount(c.kept);
    s.Show();
    EXPECT_EQ(LiveOf(s), expected);
    // Hidden and shown again: every step of the outer list runs anew.
    s.outer.CloseAll();
    s.Show();
    EXPECT_EQ(LiveOf(s), expected);
    // What the parent and the kept items own stays and works.
    EXPECT_NE(s.Param("p"), nullptr);
    EXPECT_EQ(s.Param(("rows[" + std::to_string(c.kept) + "].gain").c_str()), nullptr);
    if (c.kept > 0) {
      ASSERT_NE(s.Param("rows[0].gain"), nullptr);
      s.Param("rows[0].w.focus")->SetValue(1);
      s.scene.Pump();
      EXPECT_EQ(s.Param("rows[0].w.focus")->GetValue(), 1.0);
    }
    s.f.ui.model.Clear();
    EXPECT_EQ(LiveOf(s), (SLive{{}, 0, 1}));
  }
}

TEST(SkinUIWidgets, FocusAndOpacityOfWidgetsPublishedWhenReferred) {
  const char* const all[] = {"a.focus", "a.opacity", "b.focus", "b.opacity"};
  const struct {
    std::initializer_list<const char*> referred;
    std::initializer_list<const char*> widgets;
  } cases[] = {
      {{"a.focus"}, {"a"}},
      {{"a.opacity", "b.focus"}, {"a", "b"}},
      {{"b.opacity"}, {"b"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    SWindowScene s;
    ASSERT_TRUE(s.Load("<WINDOW id='w'><WIDGET id='a' opacity='50%'/><WIDGET id='b'/><WIDGET/></WINDOW>" +
                       Referring(c.referred)));
    for (const char* name : all) {
      const bool wanted = std::find(c.referred.begin(), c.referred.end(), std::string(name)) != c.referred.end();
      EXPECT_EQ(s.Param(name) != nullptr, wanted) << name;
    }
    EXPECT_EQ(s.f.ui.widgets.size(), c.widgets.size());
    for (const char* id : c.widgets)
      EXPECT_EQ(s.f.ui.widgets.count(id), 1u) << id;
  }
}

TEST(SkinUIWidgets, AWidgetOnItsOwnPanelPublishesTheMouseOverThePanelTakes) {
  // Its referred focus gives the widget a native panel, which takes the
  // mouse over it.
  SWindowScene s;
  s.f.Handler().GetModelFactory().AddRequiredIds("a.mouse_over");
  ASSERT_TRUE(s.Load("<WINDOW id='w' width='40' height='40'><WIDGET id='a' width='20' height='20'/></WINDOW>" +
                     Referring({"a.focus"})))
      << s.f.log.Lines(0);
  s.Show();
  const auto* over =
      Runtime::GetInterface<DataModel::IConstCaptureParam>(s.f.ui.model.GetObjects().FindObject("a.mouse_over"));
  ASSERT_NE(over, nullptr);
  ASSERT_NE(s.Param("a.focus"), nullptr);
  auto* panel = dynamic_cast<GUI::CWidgetBase*>(s.f.ui.widgets.at("a"));
  ASSERT_NE(panel, nullptr);
  platform::gui::Window* window = GUI::FindWindow(panel->GetHandle());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(over->GetValue(), 0.0);
  window->send(platform::gui::msg::kMouseMove, 0, platform::gui::makeLParam(5, 5));
  window->send(platform::gui::msg::kMouseMove, 0, platform::gui::makeLParam(6, 5));
  EXPECT_EQ(over->GetValue(), 1.0);
  window->send(platform::gui::msg::kMouseLeave, 0, 0);
  EXPECT_EQ(over->GetValue(), 0.0);
}

TEST(SkinUIWidgets, WidgetsOpenInTheirWindowAtTheirCellsInOrder) {
  SWindowScene s;
  ASSERT_TRUE(s.Load("<WINDOW id='w' visible='true'><COLUMN margin='10' spacing='4'>"
                     "<WIDGET id='a' width='30' height='20' opacity='50%'/><WIDGET id='b' width='40' height='10'/>"
                     "</COLUMN></WINDOW>" +
                     Referring({"a.opacity", "a.focus", "b.focus"})))
      << s.f.log.Lines(0);
  auto* a = dynamic_cast<GUI::CWidgetBase*>(s.f.ui.widgets.at("a"));
  auto* b = dynamic_cast<GUI::CWidgetBase*>(s.f.ui.widgets.at("b"));
  ASSERT_TRUE(a != nullptr && b != nullptr);
  EXPECT_FALSE(a->HasHandle());
  EXPECT_FLOAT_EQ(a->GetOpacity(), 0.5f);
  s.Show();
  ASSERT_TRUE(a->HasHandle());
  ASSERT_TRUE(b->HasHandle());
  platform::gui::Window* wa = GUI::FindWindow(a->GetHandle());
  platform::gui::Window* wb = GUI::FindWindow(b->GetHandle());
  // Inside the margin of 10; "a" centred in the column as wide as "b".
  EXPECT_EQ(wa->bounds(), platform::gui::Rect::ofSize(15, 10, 30, 20));
  EXPECT_EQ(wb->bounds(), platform::gui::Rect::ofSize(10, 34, 40, 10));
  EXPECT_EQ(wa->parent(), wb->parent());
  // b was opened after a: above it.
  const auto& siblings = wa->parent()->children();
  EXPECT_LT(std::find(siblings.begin(), siblings.end(), wa) - siblings.begin(),
            std::find(siblings.begin(), siblings.end(), wb) - siblings.begin());
  // a had no widget before it in the window's content: it went straight
  // above the content's host, which is at the back.
  ASSERT_EQ(siblings.size(), 3u);
  EXPECT_EQ(siblings[1], wa);
  auto* content = dynamic_cast<GUI::CWidgetLayoutCell*>(s.f.ui.Cell("w.content"));
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(siblings.front(), GUI::FindWindow(content->GetWidget()->GetHandle()));
  s.Param("a.opacity")->SetValue(0.25);
  EXPECT_FLOAT_EQ(a->GetOpacity(), 0.25f);
  s.Param("b.focus")->SetValue(1);
  s.scene.Pump();
  EXPECT_TRUE(b->HasFocus());
  EXPECT_EQ(s.Param("b.focus")->GetValue(), 1.0);
  EXPECT_EQ(s.Param("a.focus")->GetValue(), 0.0);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
