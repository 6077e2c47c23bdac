// The load-plug-in action's editor window on the stand-in skin model, with
// a window that records what the action asks of it: the show-editor and
// position parameters both ways, the window kept across a replacement and
// gone with the plug-in, "alive", the box for a plug-in that is missing, and
// the skin editor of a plug-in without an editor of its own.
#include <gtest/gtest.h>

#include <functional>

#include "SlotFixtures.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Hosting/IHostedSkinEditor.h"
#include "Wicker/Hosting/IPluginEditorWindow.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace lmx::hosting_test {
namespace {

using Audio::PluginHost::IPluginEditorWindow;
using Core::C2DPoint;

/// The screen of the stand-in window: 1920 by 1080 at the origin; the
/// window is 400 by 300.
class FakeEditorWindow : public IPluginEditorWindow {
public:
  // The flag lives outside the window, so a test can ask whether the window still exists after the
  // action has destroyed it. The referenced bool must outlive the window, because the destructor
  // writes to it.
  explicit FakeEditorWindow(bool& alive) : mAlive(alive) { mAlive = true; }
  ~FakeEditorWindow() override { mAlive = false; }
  // The editor, name and open flag are stored before moved is raised, so a listener called from
  // inside this method already finds the window open. The position it reports at first is the
  // initial 50, 40, which nobody chose; the tests that expect centring therefore also check that
  // this report is not taken for a placement.
  bool ShowEditor(Audio::Plugin::IPluginEditor* e, const char* name) override {
    ++shows;
    editor = e;
    productName = name != nullptr ? name : "";
    open = true;
    // As a native window does: its creation reports where it stands.
    moved.Notify();
    return true;
  }
  // Closing a window that is already closed leaves the counter alone, so closes counts real
  // transitions from open to closed. The editor pointer stays set, which is why a reader has to
  // look at open as well.
  void CloseEditor() override {
    if (open)
      ++closes;
    open = false;
  }
  bool IsOpen() override { return open; }
  void SetTitlePrefix(const char* p) override { prefix = p; }
  void SetShown(bool s) override { shown = s; }
  C2DPoint GetPosition() override { return position; }
  // Counts placements asked for by the action and raises no moved event. A move by the user goes
  // through UserMoves instead, so the two can be told apart by the counter.
  void SetPosition(C2DPoint p) override {
    ++moves;
    position = p;
  }
  void CenterOverOwner() override {
    ++centres;
    position = C2DPoint(760, 390);
  }
  // Keeps the whole window on the screen, so the top left corner ranges over 0 to 1520 across and
  // 0 to 780 down. For example (5000, 200) becomes (1520, 200) and (-80, -10) becomes (0, 0).
  C2DPoint ClampToVirtualScreen(C2DPoint p) override {
    return C2DPoint(std::clamp(p.GetX(), 0, 1920 - 400), std::clamp(p.GetY(), 0, 1080 - 300));
  }
  void MakeTopMost() override { ++topMost; }
  void BringToFront() override { ++fronts; }
  // The result tells the action whether there was an owner window to follow; the tests expect the
  // window to be raised after a true result and left where it is in the stack after a false one.
  bool FollowOwner() override {
    ++follows;
    return ownerWindow;
  }
  Core::IEventProvider* GetClosedEvent() override { return &closed; }
  Core::IEventProvider* GetMovedEvent() override { return &moved; }

  /// The user drags the window by its title bar.
  void UserMoves(int x, int y) {
    // Set before the event, since a listener reads the new place through GetPosition. Writing the
    // field directly keeps moves unchanged.
    position = C2DPoint(x, y);
    moved.Notify();
  }
  /// The user closes it with its close box.
  void UserCloses() {
    // The window is already closed when the listeners hear of it, and closes is not incremented,
    // because the action did not ask for this.
    open = false;
    closed.Notify();
  }

  Core::CEventProvider closed, moved;
  Audio::Plugin::IPluginEditor* editor = nullptr;
  std::string productName, prefix;
  bool open = false, shown = false;
  /// Whether the slot widget has an owner window to follow.
  bool ownerWindow = true;
  // Differs from the centred place and from the coordinates the tests ask for, so a window that
  // was left alone cannot pass for one that was placed.
  C2DPoint position{50, 40};
  int shows = 0, closes = 0, moves = 0, centres = 0, topMost = 0, fronts = 0, follows = 0;

private:
  bool& mAlive;
};

// Plays the slot's widget towards the action: it makes the editor windows and collects the message
// boxes. The tests reach the window through it although the action owns that window.
class FakeSlotWidget : public Audio::PluginHost::IPluginEditorWindowFactory {
public:
  std::unique_ptr<IPluginEditorWindow> CreateEditorWindow() override {
    ++made;
    auto w = std::make_unique<FakeEditorWindow>(windowAlive);
    // A plain pointer kept for the tests while ownership goes to the caller. It is not reset when
    // the window is destroyed, so windowAlive has to be checked before it is followed wherever the
    // window may be gone.
    window = w.get();
    return w;
  }
  // Information and warning boxes go into the same list, caption first, which is the reverse of
  // the parameter order. In a test infos[0].first is the caption and infos[0].second the text.
  void ShowInfoMessage(const char* text, const char* caption) override { infos.push_back({caption, text}); }
  void ShowWarningMessage(const char* text, const char* caption) override { infos.push_back({caption, text}); }
  FakeEditorWindow* window = nullptr;
  bool windowAlive = false;
  int made = 0;
  std::vector<std::pair<std::string, std::string>> infos;
};

/// Records the model lock's depth at every change of a parameter.
class LockDepthProbe : public Core::ICommand {
public:
  // Holds a reference, not a copy, so Execute reads the depth at the moment of the notification.
  explicit LockDepthProbe(const int& depth) : mDepth(depth) {}
  void Execute() override { depths.push_back(mDepth); }
  std::vector<int> depths;

private:
  const int& mDepth;
};

// Adds the editor's parameters and attributes to the slot fixture. The constructor does not create
// the action, so a test can still change attributes or parameter values before it connects.
class SlotEditorTest : public SlotTest {
protected:
  SlotEditorTest() {
    for (const char* id : {"show_editor", "hpos", "vpos"})
      AddParam(id, 1e8);
    // Both coordinates start as not placed, so the first opening centres the window unless a test
    // writes a position first.
    params["hpos"]->SetValue(CLoadAudioPluginAction::kNotPlaced);
    params["vpos"]->SetValue(CLoadAudioPluginAction::kNotPlaced);
    // The skin counts as alive from the start; with 0 here the window would open but stay hidden.
    params["alive"]->SetValue(1.0);
    attributes.SetAttribute("plugin_show_editor_param_id", "show_editor");
    attributes.SetAttribute("plugin_editor_h_position_param_id", "hpos");
    attributes.SetAttribute("plugin_editor_v_position_param_id", "vpos");
    attributes.SetAttribute("display_prefix", "Slot 3: ");
  }
  // The action is created from the attributes as they stand now, so a test that needs another one,
  // such as always_on_top_param_id, sets it before this call. A failed assertion in here ends this
  // helper and not the calling test.
  void connectWithWidget() {
    action = Audio::PluginHost::CLoadAudioPluginActionFactory(&lock, &change).Create(attributes);
    ASSERT_TRUE(action->Connect(&model.objects, &thread, nullptr, &widget));
  }
  void set(const char* id, double v) {
    params[id]->BeginCapture();
    params[id]->SetValue(v);
    params[id]->EndCapture();
  }
  double value(const char* id) { return params[id]->GetValue(); }

  FakeSlotWidget widget;
};

// The plug-in comes first and the request to show it second, which proves that the window is made
// on demand. The later steps reuse that one object, so the reference w stays valid after the
// window is closed.
TEST_F(SlotEditorTest, TheShowEditorParameterOpensAndClosesTheWindow) {
  connectWithWidget();
  auto value = loadedValue();
  action->SetPluginValue(*value);
  EXPECT_EQ(widget.made, 0) << "not shown: no window yet";
  set("show_editor", 1.0);
  ASSERT_EQ(widget.made, 1);
  FakeEditorWindow& w = *widget.window;
  EXPECT_TRUE(w.open);
  EXPECT_TRUE(w.shown);
  EXPECT_EQ(w.productName, "Recording Plug-In");
  EXPECT_EQ(w.prefix, "Slot 3: ");
  EXPECT_EQ(w.fronts, 1);
  // Not placed yet: centred over the widget.
  EXPECT_EQ(w.centres, 1);
  set("show_editor", 0.0);
  EXPECT_FALSE(w.open);
  EXPECT_TRUE(widget.windowAlive) << "closing keeps the window object";
  set("show_editor", 1.0);
  EXPECT_EQ(widget.made, 1);
  EXPECT_EQ(w.shows, 2);
  // A custom name goes into the title: prefix, name and " / ".
  strings["custom"]->SetValue("Left Room");
  params["error"]->SetValue(0.0);
  set("error", 0.0);
  // Asks for the editor while it is already open; the title is expected to pick up the custom name
  // without the parameter being toggled.
  action->SetEditorShown(true, true);
  EXPECT_EQ(w.prefix, "Slot 3: Left Room / ");
}

// Runs one slot through a chain of widget events. The counters are never reset, so each row holds
// running totals and depends on the rows before it; a new row in the middle shifts the numbers of
// those after it.
TEST_F(SlotEditorTest, TheSlotWidgetsEventsTakeTheEditorWindowAlong) {
  connectWithWidget();
  auto plugin = loadedValue();
  action->SetPluginValue(*plugin);
  set("show_editor", 1.0);
  ASSERT_EQ(widget.made, 1);
  FakeEditorWindow& w = *widget.window;
  ASSERT_TRUE(w.open);
  // One event and the state expected after it: whether the window is open, the totals so far and
  // the value of the show-editor parameter.
  struct Step {
    const char* what;
    std::function<void()> run;
    bool open;
    int shows, fronts, follows;
    double showEditor;
  };
  const Step steps[] = {
      {"widget destroyed: closed, still meant to be shown", [&] { action->OnWidgetDestroyed(); }, false, 1, 1, 0, 1.0},
      {"widget created: opened again", [&] { action->OnWidgetCreated(); }, true, 2, 2, 0, 1.0},
      {"owner changed, open: follows and is raised", [&] { action->OnWidgetOwnerChanged(); }, true, 2, 3, 1, 1.0},
      {"owner changed, no owner window: not raised",
       [&] {
         // Stays false for the remaining rows. The later opening still raises the window, from 3
         // to 4 fronts, while follows stays at 2: opening brings it to the front without asking
         // for an owner.
         w.ownerWindow = false;
         action->OnWidgetOwnerChanged();
       },
       true, 2, 3, 2, 1.0},
      {"widget destroyed again", [&] { action->OnWidgetDestroyed(); }, false, 2, 3, 2, 1.0},
      {"owner changed while closed: opened", [&] { action->OnWidgetOwnerChanged(); }, true, 3, 4, 2, 1.0},
      {"show-editor cleared", [&] { set("show_editor", 0.0); }, false, 3, 4, 2, 0.0},
      {"widget created while hidden: stays closed", [&] { action->OnWidgetCreated(); }, false, 3, 4, 2, 0.0},
      {"owner changed while hidden: nothing", [&] { action->OnWidgetOwnerChanged(); }, false, 3, 4, 2, 0.0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    EXPECT_EQ(w.open, step.open);
    EXPECT_EQ(w.shows, step.shows);
    EXPECT_EQ(w.fronts, step.fronts);
    EXPECT_EQ(w.follows, step.follows);
    // Losing the widget closes the window but leaves the parameter at 1. That remembered wish is
    // what lets a new widget or owner bring the editor back, and clearing it is what keeps the
    // last two events from doing so.
    EXPECT_EQ(value("show_editor"), step.showEditor);
    EXPECT_EQ(widget.made, 1) << "the window object is kept throughout";
    EXPECT_TRUE(widget.windowAlive);
  }
}

/// A skin editor that records its making and its end: whether the window
/// still showed it when it went.
class FakeSkinEditor : public Audio::PluginHost::IHostedSkinEditor, public virtual Audio::Plugin::IPluginEditor {
public:
  // Kept apart from the editor, in its factory, so that the counts can still be read after the
  // editor is destroyed.
  struct Log {
    int made = 0, destroyed = 0, destroyedWhileShown = 0;
    std::string path;
    // Has to be set before an editor is destroyed, as the destructor follows it without a null
    // check.
    const FakeSlotWidget* widget = nullptr;
  };
  explicit FakeSkinEditor(Log& log) : mLog(log) {}
  ~FakeSkinEditor() override {
    ++mLog.destroyed;
    // The flag is asked first because the widget's window pointer may refer to a window that is
    // already gone.
    const FakeEditorWindow* w = mLog.widget->windowAlive ? mLog.widget->window : nullptr;
    // Both conditions are needed: a closed window still holds the pointer of its last editor, and
    // an open one may by now show the editor of another plug-in.
    if (w != nullptr && w->open && w->editor == this)
      ++mLog.destroyedWhileShown;
  }
  Audio::Plugin::IPluginEditor* GetPluginEditor() override { return this; }
  bool Open(void*) override { return true; }
  void Close() override {}
  bool SetScaleFactor(double) override { return false; }
  void Idle() override {}
  Core::C2DSize GetSize() override { return Core::C2DSize(200, 100); }
  Core::IEventProvider* GetSizeChangedEvent() override { return &mSize; }

private:
  Log& mLog;
  Core::CEventProvider mSize;
};

// The editors it makes refer to its log, so the factory has to outlive them.
class FakeSkinEditorFactory : public Audio::PluginHost::IHostedSkinEditorFactory {
public:
  std::unique_ptr<Audio::PluginHost::IHostedSkinEditor> CreateSkinEditor(Audio::Plugin::IAudioPlugin&,
                                                                         const char* path) override {
    ++log.made;
    log.path = path != nullptr ? path : "";
    return std::make_unique<FakeSkinEditor>(log);
  }
  FakeSkinEditor::Log log;
};

// A slot falls back to a skin editor when the plug-in has none of its own and both a path and a
// factory are given. The four cases take away one condition at a time and end with the one where
// all hold.
TEST_F(SlotEditorTest, APluginWithoutAnEditorGetsASkinEditorOnlyWithAPathAndAFactory) {
  struct Case {
    bool ownEditor;
    const char* path;
    bool factory;
    bool skinEditor;
  } cases[] = {
      {true, "/skins/Generic.xml", true, false},
      {false, "", true, false},
      {false, "/skins/Generic.xml", false, false},
      {false, "/skins/Generic.xml", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ownEditor ? "own editor, " : "no editor, ") + "path \"" + c.path + "\"" +
                 (c.factory ? ", factory" : ""));
    // Set before loadedValue is called, so that the plug-in loaded for this case has or lacks an
    // editor accordingly.
    recorder.setHasEditor(c.ownEditor);
    // Declared before the slot and so destroyed after it, which keeps the log valid for a skin
    // editor the slot might still own.
    FakeSkinEditorFactory factory;
    factory.log.widget = &widget;
    attributes.SetAttribute("generic_editor_skin_path", c.path);
    auto slot = Audio::PluginHost::CLoadAudioPluginActionFactory(&lock, &change, c.factory ? &factory : nullptr)
                    .Create(attributes);
    ASSERT_TRUE(slot->Connect(&model.objects, &thread, nullptr, &widget));
    set("show_editor", 1.0);
    auto value = loadedValue();
    slot->SetPluginValue(*value);
    // The pointer is cleared at the end of each case, so this shows that the present slot made a
    // window and not an earlier one.
    ASSERT_NE(widget.window, nullptr);
    Audio::Plugin::IPluginEditor* own = value->GetPlugin()->Get().GetEditor();
    EXPECT_EQ(own != nullptr, c.ownEditor);
    EXPECT_EQ(factory.log.made, c.skinEditor ? 1 : 0);
    if (c.skinEditor) {
      EXPECT_EQ(factory.log.path, c.path);
      ASSERT_NE(slot->GetSkinEditor(), nullptr);
      EXPECT_EQ(widget.window->editor, slot->GetSkinEditor()->GetPluginEditor());
    } else {
      EXPECT_EQ(slot->GetSkinEditor(), nullptr);
      // In the second and third cases own is null: the window is made all the same, but it holds
      // no editor.
      EXPECT_EQ(widget.window->editor, own);
    }
    // Shown again: the same skin editor, made once.
    set("show_editor", 0.0);
    set("show_editor", 1.0);
    EXPECT_EQ(factory.log.made, c.skinEditor ? 1 : 0);
    // Replaced: the old plug-in's skin editor goes once the window let go
    // of it, and the new plug-in gets one of its own.
    auto second = loadedValue();
    slot->SetPluginValue(*second);
    EXPECT_EQ(factory.log.made, c.skinEditor ? 2 : 0);
    EXPECT_EQ(factory.log.destroyed, c.skinEditor ? 1 : 0);
    // Emptied: the last one goes too.
    slot->RemovePlugin();
    EXPECT_EQ(slot->GetSkinEditor(), nullptr);
    // With a skin editor this compares 2 with 2, one for each plug-in the slot held; without one,
    // 0 with 0.
    EXPECT_EQ(factory.log.destroyed, factory.log.made);
    // A window that still pointed to a destroyed editor would use freed memory, so the slot has to
    // close the window, or give it another editor, before it drops the skin editor.
    EXPECT_EQ(factory.log.destroyedWhileShown, 0);
    // The slot is a local on a model shared by all cases, so it is disconnected before it goes out
    // of scope and the next case connects its own.
    slot->Disconnect();
    thread.drain();
    widget.window = nullptr;
  }
}

// Here show-editor is set before there is a plug-in, so the window opens as soon as one arrives.
// It then survives a second plug-in and is destroyed when the slot is emptied.
TEST_F(SlotEditorTest, TheWindowIsKeptAcrossAReplacementAndGoesWithThePlugin) {
  connectWithWidget();
  set("show_editor", 1.0);
  auto first = loadedValue();
  action->SetPluginValue(*first);
  ASSERT_EQ(widget.made, 1);
  FakeEditorWindow* w = widget.window;
  EXPECT_TRUE(w->open);
  w->UserMoves(300, 200);
  EXPECT_EQ(value("hpos"), 300.0);
  EXPECT_EQ(value("vpos"), 200.0);

  auto second = loadedValue();
  action->SetPluginValue(*second);
  EXPECT_EQ(widget.made, 1) << "the same window shows the new plug-in";
  // One close and a second show on the same object: the old editor is taken out before the new one
  // goes in.
  EXPECT_EQ(w->closes, 1);
  EXPECT_EQ(w->shows, 2);
  EXPECT_TRUE(w->open);
  EXPECT_EQ(value("show_editor"), 1.0);

  action->RemovePlugin();
  // From here on w points to a destroyed window, so the checks use the flag and the parameters
  // alone.
  EXPECT_FALSE(widget.windowAlive);
  EXPECT_EQ(action->GetEditorWindow(), nullptr);
  // The position belongs to the plug-in that was removed. With both coordinates back at not
  // placed, the next one starts centred and does not inherit 300, 200.
  EXPECT_EQ(value("hpos"), CLoadAudioPluginAction::kNotPlaced);
  EXPECT_EQ(value("vpos"), CLoadAudioPluginAction::kNotPlaced);
  EXPECT_EQ(value("show_editor"), 0.0);
}

TEST_F(SlotEditorTest, APluginThatIsMissingTakesTheWindowAlong) {
  connectWithWidget();
  set("show_editor", 1.0);
  auto value = loadedValue();
  action->SetPluginValue(*value);
  ASSERT_TRUE(widget.windowAlive);
  // Holds no plug-in, as nothing was loaded into it, and so stands for one that could not be
  // found.
  Audio::VSTHost::CVSTPluginPropertyValue missing;
  action->SetPluginValue(missing);
  EXPECT_FALSE(widget.windowAlive);
  // The local variable value hides the fixture's method of the same name, hence the explicit this.
  EXPECT_EQ(this->value("show_editor"), 0.0);
}

TEST_F(SlotEditorTest, ThePositionParametersPlaceTheWindowOnTheScreen) {
  connectWithWidget();
  set("show_editor", 1.0);
  auto v = loadedValue();
  action->SetPluginValue(*v);
  FakeEditorWindow& w = *widget.window;
  // The last row shows that fractions are cut off and not rounded: 250.9 places the window at 250.
  // The fourth row leaves hpos unplaced, which centres the window although vpos holds a valid 100.
  const struct {
    double x, y;
    int wantX, wantY;
    bool centred;
  } cases[] = {{300, 200, 300, 200, false},
               {5000, 200, 1520, 200, false}, // clamped into the screen
               {-80, -10, 0, 0, false},
               {CLoadAudioPluginAction::kNotPlaced, 100, 760, 390, true},
               {250.9, 120.2, 250, 120, false}};
  // One coordinate at a time: while the other is not placed the window is
  // centred, so only the second write is judged.
  for (const auto& c : cases) {
    set("vpos", c.y);
    // Taken after the write to vpos, which may itself centre the window: in the last row hpos is
    // still unplaced from the row before.
    const int centres = w.centres;
    set("hpos", c.x);
    EXPECT_EQ(w.position, C2DPoint(c.wantX, c.wantY)) << c.x << ", " << c.y;
    EXPECT_EQ(w.centres - centres > 0, c.centred) << c.x << ", " << c.y;
  }
  // The user's own move is written back and does not move the window again.
  const int moves = w.moves;
  w.UserMoves(640, 480);
  EXPECT_EQ(value("hpos"), 640.0);
  EXPECT_EQ(value("vpos"), 480.0);
  EXPECT_EQ(w.moves, moves);
  EXPECT_EQ(w.position, C2DPoint(640, 480));
}

TEST_F(SlotEditorTest, UntilTheSkinIsAliveTheWindowStaysHidden) {
  // Cleared before connecting, so the action meets a skin that is not alive yet, with position and
  // show-editor already waiting in the parameters.
  params["alive"]->SetValue(0.0);
  connectWithWidget();
  set("hpos", 300);
  set("vpos", 200);
  set("show_editor", 1.0);
  auto v = loadedValue();
  action->SetPluginValue(*v);
  FakeEditorWindow& w = *widget.window;
  // Open and shown are separate states: the editor is put into the window at once, but the window
  // stays invisible until alive becomes 1.
  EXPECT_TRUE(w.open);
  EXPECT_FALSE(w.shown);
  EXPECT_EQ(w.moves, 0) << "not placed while not alive";
  set("alive", 1.0);
  EXPECT_TRUE(w.shown);
  EXPECT_EQ(w.position, C2DPoint(300, 200));
  // Alive with the editor not to be shown: hidden.
  set("alive", 0.0);
  // Changed while the skin is not alive, so the following switch to alive has to go by the
  // parameter's present value and not by the earlier wish to show the editor.
  params["show_editor"]->SetValue(0.0);
  set("alive", 1.0);
  EXPECT_FALSE(w.shown);
}

TEST_F(SlotEditorTest, ClosingTheWindowClearsShowEditorUnderTheModelLock) {
  connectWithWidget();
  set("show_editor", 1.0);
  auto v = loadedValue();
  action->SetPluginValue(*v);
  LockDepthProbe probe(lock.depth);
  // Added after the window was opened, so the probe records what the closing writes and nothing
  // from the set-up.
  params["show_editor"]->GetValueChangedEvent()->AddListener(&probe);
  widget.window->UserCloses();
  EXPECT_EQ(value("show_editor"), 0.0);
  // One entry means the parameter changed once, and its value 1 that the lock was held at that
  // moment, one level deep. A write without the lock would give 0.
  EXPECT_EQ(probe.depths, std::vector<int>{1});
  EXPECT_EQ(widget.window->shows, 1) << "the action's own write does not reopen it";
  // The event was given a pointer to a local object, which must be taken out before the test ends.
  params["show_editor"]->GetValueChangedEvent()->RemoveListener(&probe);
}

// The parameter and its attribute are added before the action is created, since the action is
// built from the attributes.
TEST_F(SlotEditorTest, AlwaysOnTopKeepsTheWindowAboveOthers) {
  AddParam("on_top", 1.0);
  attributes.SetAttribute("always_on_top_param_id", "on_top");
  connectWithWidget();
  set("show_editor", 1.0);
  auto v = loadedValue();
  action->SetPluginValue(*v);
  FakeEditorWindow& w = *widget.window;
  EXPECT_EQ(w.fronts, 1);
  EXPECT_EQ(w.topMost, 0);
  set("on_top", 1.0);
  set("show_editor", 0.0);
  set("show_editor", 1.0);
  // The editor was hidden and shown again after on_top was set. That opening makes the window
  // topmost in place of raising it, so fronts stays at 1 from the first opening.
  EXPECT_EQ(w.topMost, 1);
  EXPECT_EQ(w.fronts, 1);
}

// Connects through the base fixture, without a window factory. Neither the parameter nor a direct
// call may then produce a window, and both must cope with its absence.
TEST_F(SlotEditorTest, WithoutAWidgetTheEditorIsNeverShown) {
  connect();
  set("show_editor", 1.0);
  auto v = loadedValue();
  action->SetPluginValue(*v);
  EXPECT_EQ(action->GetEditorWindow(), nullptr);
  action->SetEditorShown(true, true);
  EXPECT_EQ(action->GetEditorWindow(), nullptr);
}

TEST_F(SlotEditorTest, AMissingPluginIsExplainedWhenItsEditorIsAskedFor) {
  connectWithWidget();
  Audio::VSTHost::CVSTPluginPropertyValue missing;
  // The load fails, but the value keeps the path it was given. The message is built from that: the
  // caption uses the file name without folder and extension, the text the full path.
  EXPECT_FALSE(missing.LoadPlugin(folder + "/Gone Reverb.so", 0));
  action->SetPluginValue(missing);
  action->ShowEditorOrError(true, true);
  EXPECT_EQ(value("show_editor"), 0.0) << "nothing is shown";
  ASSERT_EQ(widget.infos.size(), 1u);
  EXPECT_EQ(widget.infos[0].first, "Error Loading Gone Reverb");
  EXPECT_EQ(widget.infos[0].second, "Could not load the following plug-in:\n" + folder +
                                        "/Gone Reverb.so\n\nPlease check that your VST plug-in is properly "
                                        "installed and 64-bit compatible.\n\nYou may also want to verify your vst "
                                        "plug-ins directory in the preferences.");
  // A loaded plug-in needs no explanation.
  auto v = loadedValue();
  // The same slot gets a working plug-in, so the earlier failure must be forgotten: no second box,
  // and show-editor goes to 1.
  action->SetPluginValue(*v);
  action->ShowEditorOrError(true, true);
  EXPECT_EQ(widget.infos.size(), 1u);
  EXPECT_EQ(value("show_editor"), 1.0);
}

// A saved song naming a module outside the plug-in folders: nothing is
// wrong with the plug-in, and the box says that the folders are why.
TEST_F(SlotEditorTest, AModuleRefusedForLyingOutsideThePluginFoldersIsExplainedSo) {
  connectWithWidget();
  Serialization::CMemDataObject state;
  // The value serialized is a temporary that ends with this statement, so the restored value has
  // only the saved state to go by.
  ASSERT_TRUE(loadedValue()->Serialize(&state)) << "the recorder, outside the one plug-in folder";
  Audio::VSTHost::CVSTPluginPropertyValue restored;
  // Connected before DeSerialize, so the plug-in folders are known when the saved path is judged.
  preferences.connect(restored);
  restored.DeSerialize(&state);
  ASSERT_EQ(restored.GetPlugin(), nullptr);
  action->SetPluginValue(restored);
  action->ShowEditorOrError(true, true);
  ASSERT_EQ(widget.infos.size(), 1u);
  EXPECT_EQ(widget.infos[0].second,
            "Could not load the following plug-in:\n" + restored.GetPath() +
                "\n\nThis file is not in any of the VST plug-in folders, and a saved song only loads plug-ins from "
                "there.\n\nPlease move the plug-in into a VST plug-in folder, or add its folder to the vst plug-ins "
                "directories in the preferences.");
  // A module that is missing inside the folders is still blamed on its
  // installation.
  Audio::VSTHost::CVSTPluginPropertyValue missing;
  // Loaded directly and not from a saved state, with a path inside the folder where no such file
  // exists, so the message has to differ from the first one.
  EXPECT_FALSE(missing.LoadPlugin(folder + "/Gone Reverb.so", 0));
  action->SetPluginValue(missing);
  action->ShowEditorOrError(true, true);
  ASSERT_EQ(widget.infos.size(), 2u);
  EXPECT_NE(widget.infos[1].second.find("properly installed"), std::string::npos) << widget.infos[1].second;
}

} // namespace
} // namespace lmx::hosting_test

#include "Wicker/Hosting/CLoadAudioPluginCustomAction.h"

namespace lmx::hosting_test {
namespace {

/// The skin model's connect view over the stand-in model's objects; counts
/// the lookups and can be told to find nothing.
class FakeModelConnect : public AppEngine::IAppModelConnect {
public:
  // Keeps a reference to the objects and a plain pointer to the invoker; both must outlive the
  // view.
  FakeModelConnect(const Runtime::IConstDynamicObjectsDictionary& objects, System::IThreadInvoker* invoker)
      : mObjects(objects), mInvoker(invoker) {}
  Runtime::IDynamicObject* FindObject(const char* id) override {
    // Counted before findsNothing is looked at, so refused lookups are included.
    ++lookups;
    return findsNothing ? nullptr : mObjects.FindObject(id);
  }
  System::IThreadInvoker* GetThreadInvoker() override { return mInvoker; }
  System::ITimerProvider* GetTimerProvider() override { return nullptr; }
  int lookups = 0;
  bool findsNothing = false;

private:
  const Runtime::IConstDynamicObjectsDictionary& mObjects;
  System::IThreadInvoker* mInvoker;
};

// Drives the slot through the custom action's own cycle of connect, use and release, and ends with
// a connect that has to fail. The widget comes from the factory here, not from the connect call.
TEST_F(SlotEditorTest, AsACustomActionTheSlotBindsThroughTheModelsConnectView) {
  Audio::PluginHost::CLoadAudioPluginCustomActionFactory factory(&lock, &change, &widget);
  std::unique_ptr<AppEngine::ICustomAction> custom(factory.CreateAction(attributes));
  ASSERT_NE(custom, nullptr);
  // An unchecked cast, valid because this factory makes that type; it gives the test access to the
  // slot action inside.
  auto& slot = static_cast<Audio::PluginHost::CLoadAudioPluginCustomAction&>(*custom);
  {
    // The view lives for the call only.
    FakeModelConnect view(model.objects, &thread);
    // The view is destroyed at the end of this block, so the custom action may not keep a pointer
    // to it. The steps that follow have to work with the objects found during the call.
    ASSERT_TRUE(custom->Connect(view));
    EXPECT_GT(view.lookups, 10);
  }
  EXPECT_EQ(slot.GetAction().GetSlotIndex(), 2);
  auto value = loadedValue();
  slot.GetAction().SetPluginValue(*value);
  EXPECT_EQ(text("name"), "Recording Plug-In");
  EXPECT_EQ(this->value("loaded"), 1.0);
  set("show_editor", 1.0);
  EXPECT_EQ(widget.made, 1) << "the factory's widget makes the editor window";

  // Release takes the editor window down although the plug-in is still loaded.
  custom->Release();
  EXPECT_FALSE(widget.windowAlive);
  // Changes the slot after its release. The name in the model keeps its old text, which shows that
  // the connection to the parameters is cut.
  slot.GetAction().RemovePlugin();
  EXPECT_EQ(text("name"), "Recording Plug-In") << "released: the slot no longer follows";

  FakeModelConnect empty(model.objects, &thread);
  empty.findsNothing = true;
  // With no object found, Connect has to report failure. The release after it shows that a slot
  // whose connect failed can still be released.
  EXPECT_FALSE(custom->Connect(empty));
  custom->Release();
}

} // namespace
} // namespace lmx::hosting_test
