// The skin widget on the memory back end: a fixture skin goes empty ->
// loaded -> opened and paints; a skin with one error is released with its
// log shown; the same-skin test, the refresh priority switch, the opacity
// alpha, the persisted state, and model commands run on the window's thread
// through "wickerUI.model_thread".
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <thread>
#include <unistd.h>

#include "WidgetTestScene.h"
#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/AppEngine/CGUISubSkinLightWidget.h"
#include "Wicker/AppEngine/CWindowController.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/SkinShellOpen.h"
#include "Wicker/AppEngine/SkinObjectEntries.h"
#include "Wicker/DataModel/CDataModelPersistencyPolicy.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

namespace Wicker::AppEngine {
namespace {

using platform::gui::Rect;

// Runs a skin widget through load, open, paint, change and unload on a back end whose pixels can
// be read back. The fixture makes a top window first; a test then loads markup from a file or a
// string and creates the widget's window under the editor, in either order, and the skin opens
// once it has both. Work posted to the window's thread waits until the test pumps, and the test's
// own thread is that thread, so many checks come in pairs: before the pump and after it. Message
// boxes go to a recording service and are judged by their count and text.
const std::string kFixtures = std::string(LMX_SKIN_UI_FIXTURES) + "/widget/";

/// Runs a function (the test's probe).
class CProbe : public Core::ICommand {
public:
  // The function often captures a test's locals by reference, so a probe must have run, or been
  // removed as a listener, before those locals go.
  explicit CProbe(std::function<void()> body) : mBody(std::move(body)) {}
  void Execute() override { mBody(); }

private:
  std::function<void()> mBody;
};

/// Boxes recorded instead of shown, for the test's lifetime.
struct SRecordedBoxes {
  // Declared before the pointer below: the constructor hands this object's address to
  // SetMessageBoxService while it initialises that pointer, so the service must already be built.
  System::CScriptedMessageBoxService service;
  // The service that was in place before, kept to be put back.
  System::IMessageBoxService* previous;
  SRecordedBoxes() : previous(System::SetMessageBoxService(&service)) { service.SetEchoUnanswered(false); }
  // The body runs before the members are destroyed, so the global setting stops pointing at the
  // service while the service still exists.
  ~SRecordedBoxes() { System::SetMessageBoxService(previous); }
};

// Members are destroyed in reverse order: the widget goes first, while the recorded boxes, the
// editor and the scene are still there. Moving the widget above them would let it outlive the
// window tree and the box service it may still use while closing.
class SkinWidgetTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The top window lies at the origin, so a pixel read back from it is at the widget's position
    // plus the offset within the skin. A failed assertion here makes the test framework skip the
    // test's body.
    top = scene.Create(editor, nullptr, Rect::ofSize(0, 0, 300, 200));
    ASSERT_NE(top, nullptr);
  }
  // Looks the parameter up afresh in the model at every call and gives null for an id the model
  // does not hold, which tests use to see that an unload emptied it. Don't keep the result across
  // a load or unload, since the model's objects are replaced.
  DataModel::ICaptureParam* Param(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureParam>(widget.GetSkinData().GetModel().GetObjects().FindObject(id));
  }
  /// Pumps the window's thread until done() holds or two seconds passed.
  template <class F> bool PumpUntil(F done) {
    // The condition is tried before the first pump, so one that already holds costs no wait. It is
    // tried once more for the result, so a change made by the last pump still counts. It runs at
    // least twice and must therefore stand being repeated.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < end) {
      scene.Pump();
      // The short sleep lets time pass for timers and other threads, instead of spinning through
      // the two seconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  Testing::CWidgetScene scene;
  Testing::CRecordingWidget editor;
  platform::gui::Window* top = nullptr;
  SRecordedBoxes boxes;
  CGUISkinWidget widget;
};

// Takes the order a host may use when it loads first and makes the window later. The objects the
// widget publishes must already be found in the model at that point, before there is a window.
TEST_F(SkinWidgetTest, AFixtureSkinGoesFromEmptyToLoadedToOpenedAndPaints) {
  EXPECT_FALSE(widget.IsLoaded());
  EXPECT_FALSE(widget.IsOpened());
  const std::string path = kFixtures + "panel.xml";
  ASSERT_TRUE(widget.LoadSkin(path.c_str(), 1.0));
  // Loaded before the window exists: not opened.
  EXPECT_TRUE(widget.IsLoaded());
  EXPECT_FALSE(widget.IsOpened());
  EXPECT_EQ(widget.GetLoadedPath(), path);
  EXPECT_EQ(widget.GetRootLightWidget().GetSize(), Core::C2DSize(150, 60));
  EXPECT_NE(Param("gain"), nullptr);
  // The widget's objects are published to the skin.
  auto& objects = widget.GetSkinData().GetModel().GetObjects();
  EXPECT_EQ(Runtime::GetInterface<System::IThreadInvoker>(objects.FindObject("wickerUI.model_thread")),
            &widget.GetModelInvoker());
  EXPECT_EQ(Runtime::GetInterface<GUI::IWidget>(objects.FindObject("wickerUI.widget")),
            static_cast<GUI::IWidget*>(&widget));

  // Creating the window opens the skin.
  widget.SetPosition(Core::C2DPoint(5, 5));
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  EXPECT_TRUE(widget.IsOpened());
  // Nobody calls SetSize here: the widget takes the size of the skin's root.
  EXPECT_EQ(widget.GetSize(), Core::C2DSize(150, 60));
  scene.Pump();
  platform::gui::SharedImage screen = scene.backend_->readback(top->handle());
  // The centre of the first panel: 5 for the widget's position, 10 for the margin, 30 for half of
  // the panel's 60 pixels, and down 5 + 10 + 20. The mask drops the top byte so that just the
  // colour is compared.
  EXPECT_EQ(screen.pixel(5 + 10 + 30, 5 + 10 + 20) & 0xFFFFFFu, 0xD02020u) << "the first panel";
  // The second panel starts at 10 + 60 + 10 = 80 within the skin.
  EXPECT_EQ(screen.pixel(5 + 80 + 30, 5 + 10 + 20) & 0xFFFFFFu, 0x2040D0u) << "the second panel";
  EXPECT_TRUE(boxes.service.GetRecords().empty()) << "no box for a clean load";

  widget.UnloadSkin();
  EXPECT_FALSE(widget.IsLoaded());
  EXPECT_FALSE(widget.IsOpened());
  EXPECT_EQ(widget.GetRootLightWidget().GetChildCount(), 0u);
  EXPECT_EQ(Param("gain"), nullptr);
}

TEST_F(SkinWidgetTest, ASkinWithOneErrorIsReleasedAndItsLogShown) {
  // The window comes first here, so the failing load runs where a good one would have opened the
  // skin at once.
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  const std::string bad = kFixtures + "one_error.xml";
  EXPECT_FALSE(widget.LoadSkin(bad.c_str(), 1.0));
  EXPECT_FALSE(widget.IsLoaded());
  EXPECT_FALSE(widget.IsOpened());
  EXPECT_FALSE(widget.IsSameSkin(bad.c_str(), 1.0));
  EXPECT_EQ(widget.GetRootLightWidget().GetChildCount(), 0u) << "the partial tree is gone";
  EXPECT_EQ(Param("twice"), nullptr);
  // The summary comes after the load, from the window's thread's loop: the
  // caller of a load may hold locks that host calls wait on.
  EXPECT_TRUE(boxes.service.GetRecords().empty()) << "a box inside the load";
  ASSERT_TRUE(PumpUntil([&] { return !boxes.service.GetRecords().empty(); }));
  // One more pump after the first box gives a second one the chance to appear; without it the
  // count of one below would prove little.
  scene.Pump();
  const auto records = boxes.service.GetRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].caption, "SKARN Loading Error");
  EXPECT_NE(records[0].text.find("one_error.xml"), std::string::npos);

  // Usable for the next load; with the log off no box comes, even for an
  // error.
  const std::string good = kFixtures + "panel.xml";
  EXPECT_TRUE(widget.LoadSkin(good.c_str(), 1.0));
  // No further call is needed: the window already exists, so the load itself opens the skin.
  EXPECT_TRUE(widget.IsOpened());
  widget.SetShowLog(false);
  EXPECT_FALSE(widget.LoadSkin(bad.c_str(), 1.0));
  // Boxes come from the loop and not from the load, so the count means something only after a
  // pump. It stays at the one box of the first failure.
  scene.Pump();
  EXPECT_EQ(boxes.service.GetRecords().size(), 1u);
  EXPECT_FALSE(widget.IsLoaded());
  // A markup that does not parse fails the same way.
  EXPECT_FALSE(widget.LoadSkinString("<SKIN><ROW></SKIN>", 1.0));
  EXPECT_FALSE(widget.IsLoaded());
}

TEST_F(SkinWidgetTest, AStoppedLoadLeavesNoPartialTreeAndTheNextLoadWorks) {
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  const std::string panel = kFixtures + "panel.xml";
  ASSERT_TRUE(widget.LoadSkin(panel.c_str(), 1.0));
  // 6 differs from the default of 2, so reading 6 at the end shows that the value was kept and not
  // merely built anew.
  Param("gain")->SetValue(6);
  // A skin that reads itself as its own sub-skin: the pre-parse stops the
  // load nine levels in, with its first element already built.
  const std::string stopped = std::string(LMX_SKIN_UI_FIXTURES) + "/hostile/self_sub_skin.xml";
  EXPECT_FALSE(widget.LoadSkin(stopped.c_str(), 1.0));
  EXPECT_FALSE(widget.IsLoaded());
  EXPECT_EQ(widget.GetRootLightWidget().GetChildCount(), 0u);
  // The skin's cells are counted apart from the light widgets: both must be empty, or the next
  // load would build on leftovers of the stopped one.
  EXPECT_EQ(widget.GetSkinData().GetTopLevelCellCount(), 0u);
  // The state the first skin left is still there for the next load.
  ASSERT_TRUE(widget.LoadSkin(panel.c_str(), 1.0));
  EXPECT_TRUE(widget.IsOpened());
  // The value passed through two steps: replacing the first skin stored it, and the stopped load
  // in between did not overwrite it with an empty state.
  EXPECT_EQ(Param("gain")->GetValue(), 6.0);
}

TEST_F(SkinWidgetTest, IsSameSkinNeedsThePathAndTheZoom) {
  const std::string path = kFixtures + "panel.xml";
  const std::string other = kFixtures + "one_error.xml";
  // Asked with a zoom of 0, so that an unloaded widget is shown not to match even a zero zoom.
  EXPECT_FALSE(widget.IsSameSkin(path.c_str(), 0.0)) << "nothing loaded";
  ASSERT_TRUE(widget.LoadSkin(path.c_str(), 1.5));
  // Against the skin loaded at 1.5, each row after the first changes one thing, either the zoom or
  // the path, so that neither can match alone.
  const struct {
    const std::string* path;
    double zoom;
    bool same;
  } cases[] = {
      {&path, 1.5, true},
      {&path, 1.0, false},
      {&path, 0.0, false},
      {&other, 1.5, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(widget.IsSameSkin(c.path->c_str(), c.zoom), c.same) << *c.path << " at " << c.zoom;
  // A null path is a valid question, and the answer is no.
  EXPECT_FALSE(widget.IsSameSkin(nullptr, 1.5));
  EXPECT_DOUBLE_EQ(widget.GetSkinData().GetPixelScale(), 1.5) << "the zoom scales the skin";
}

// Priority 0 refreshes without the threaded timer, 1 and 2 with it. The test looks at the number
// and at the timer after every step, since the two could drift apart.
TEST_F(SkinWidgetTest, TheRefreshPrioritySwitchesTheModelsTimer) {
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "panel.xml").c_str(), 1.0));
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  EXPECT_EQ(widget.GetRefreshPriority(), 0);
  EXPECT_FALSE(widget.IsThreadedRefresh());
  const struct {
    int priority;
    // The repeated pairs 2, 2 and 0, 0 show that setting the same priority again does not toggle
    // the timer. The list ends at 1 because the unload and reload below rely on it.
    bool threaded;
  } steps[] = {{1, true}, {2, true}, {2, true}, {0, false}, {0, false}, {1, true}};
  for (const auto& s : steps) {
    widget.SetRefreshPriority(s.priority);
    EXPECT_EQ(widget.GetRefreshPriority(), s.priority);
    EXPECT_EQ(widget.IsThreadedRefresh(), s.threaded) << "priority " << s.priority;
  }
  // Closed, no timer runs; opened again, the threaded one does.
  widget.UnloadSkin();
  EXPECT_FALSE(widget.IsThreadedRefresh());
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "panel.xml").c_str(), 1.0));
  // The priority is not set again after the reload: the widget kept the 1 from the last step while
  // it had no skin, and opening started the timer to match.
  EXPECT_TRUE(widget.IsThreadedRefresh());
}

TEST_F(SkinWidgetTest, ModelCommandsRunOnTheWindowsThreadAtEveryPriority) {
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "panel.xml").c_str(), 1.0));
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  auto* invoker = Runtime::GetInterface<System::IThreadInvoker>(
      widget.GetSkinData().GetModel().GetObjects().FindObject("wickerUI.model_thread"));
  ASSERT_NE(invoker, nullptr);
  // The test's thread made the window and does the pumping, so its id stands for the window's
  // thread.
  const std::thread::id windowThread = std::this_thread::get_id();
  for (int priority : {0, 1}) {
    widget.SetRefreshPriority(priority);
    // Atomic because a command might run on the wrong thread, which is just what the test looks
    // for: it must then show up as a failed check and not as a data race.
    std::atomic<int> runs{0};
    std::atomic<bool> onWindowThread{true};
    // Posted from another thread, as a model's worker would.
    std::thread poster([&] {
      // The probes are made on the heap because they run long after this loop has ended. They hold
      // references to the counters outside the thread, which is why the test waits for all three
      // runs before the next priority starts with new counters.
      for (int i = 0; i < 3; ++i)
        invoker->AsyncExecute(new CProbe([&] {
                                if (std::this_thread::get_id() != windowThread)
                                  onWindowThread = false;
                                ++runs;
                              }),
                              true);
    });
    // Joined before the count is read, so the three commands are surely queued by then. A count of
    // 0 thus means they are waiting, not that they have yet to be posted.
    poster.join();
    EXPECT_EQ(runs.load(), 0) << "nothing runs before a tick";
    EXPECT_TRUE(PumpUntil([&] { return runs.load() == 3; })) << "priority " << priority;
    EXPECT_TRUE(onWindowThread.load());
  }
}

// A model write notifies in two ways: on the window's thread the listener runs within SetValue,
// from another thread it runs later, when the window's thread pumps.
TEST_F(SkinWidgetTest, ModelChangesReachTheValueChangedEventOnTheWindowsThread) {
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "panel.xml").c_str(), 1.0));
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  const std::thread::id windowThread = std::this_thread::get_id();
  int count = 0;
  bool onWindowThread = true;
  // The listener lives on the stack and counts in plain variables; it is taken off the event at
  // the end, before it goes out of scope.
  CProbe listener([&] {
    ++count;
    onWindowThread = onWindowThread && std::this_thread::get_id() == windowThread;
  });
  widget.GetValueChangedEvent()->AddListener(&listener);
  Param("gain")->SetValue(5);
  // Greater than 0 and not equal to 1: one write may raise the event more than once. The count
  // reached here is the base for the second half.
  EXPECT_GT(count, 0) << "on the window's thread: at once";
  const int before = count;
  // The model written from another thread (the window's thread waits):
  // the notification is posted to the window's thread.
  std::thread other([&] { Param("gain")->SetValue(6); });
  other.join();
  // Unchanged although the write is complete, as the join proves. A notification run on the
  // writing thread would have raised the count already.
  EXPECT_EQ(count, before);
  EXPECT_TRUE(PumpUntil([&] { return count > before; }));
  EXPECT_TRUE(onWindowThread);
  widget.GetValueChangedEvent()->RemoveListener(&listener);
}

TEST_F(SkinWidgetTest, TheOwnerWindowTakesTheOpacityAlpha) {
  // The alpha is linear in the opacity, (35.5 + 220 * opacity) / 255. For 0.25 that gives 35.5 +
  // 55 = 90.5 over 255. An opacity of 0 thus still leaves the window faintly visible, at about
  // 0.14, and 1 comes out slightly above full.
  const struct {
    double opacity;
    float alpha;
  } table[] = {{0.0, 35.5f / 255}, {0.5, 145.5f / 255}, {1.0, 255.5f / 255}, {0.25, 90.5f / 255}};
  for (const auto& row : table)
    EXPECT_FLOAT_EQ(CGUISkinWidget::WindowAlphaForOpacity(row.opacity), row.alpha) << row.opacity;

  GUI::CGenericWindow window;
  ASSERT_TRUE(window.Create(editor.GetHandle()));
  widget.SetSize(Core::C2DSize(50, 40));
  // The window made just above becomes the widget's owner window, the one that takes the alpha.
  // The widget is put straight into it, not under the editor as in other tests.
  ASSERT_TRUE(widget.CreateInNativeParent(&window));
  ASSERT_EQ(widget.GetOwnerWindow(), &window);
  Testing::CCountingListener changed;
  widget.GetSkinOpacityChangedEvent()->AddListener(&changed);
  EXPECT_DOUBLE_EQ(widget.GetSkinOpacity(), 1.0);
  widget.SetSkinOpacity(0.0);
  // The window's opacity is read after a pump, while the widget's own value is the plain 0 to 1
  // setting and never the alpha worked out from it.
  scene.Pump();
  EXPECT_FLOAT_EQ(window.GetOpacity(), 35.5f / 255);
  EXPECT_DOUBLE_EQ(widget.GetSkinOpacity(), 0.0);
  EXPECT_EQ(changed.count, 1);
  widget.SetSkinOpacity(0.0);
  EXPECT_EQ(changed.count, 1) << "no change, no event";
  widget.SetSkinOpacity(1.0);
  scene.Pump();
  // At least 1 and not exactly 1, because the formula gives 255.5 / 255 for full opacity; the
  // check holds whether or not the window cuts that to 1.
  EXPECT_GE(window.GetOpacity(), 1.0f) << "opaque again";
  EXPECT_DOUBLE_EQ(widget.GetSkinOpacity(), 1.0);
  EXPECT_EQ(changed.count, 2);
  // The listener is a local and must leave the event before the test returns.
  widget.GetSkinOpacityChangedEvent()->RemoveListener(&changed);
  // The widget goes before the window that contains it, and the adapters are collected last, once
  // their window is gone.
  widget.DestroyWindow();
  window.DestroyWindow();
  // The window's passive adapter goes with the window.
  GUI::CWidgetAdapter::CollectGone();
}

// The opacity is set once, while the first window owns the widget. Nothing sets it again after the
// move, so the second window can have it just from the value the widget stored.
TEST_F(SkinWidgetTest, AMovedWidgetGivesItsNewOwnerWindowTheOpacity) {
  GUI::CGenericWindow first;
  GUI::CGenericWindow second;
  ASSERT_TRUE(first.Create(editor.GetHandle()));
  ASSERT_TRUE(second.Create(editor.GetHandle()));
  widget.SetSize(Core::C2DSize(50, 40));
  ASSERT_TRUE(widget.CreateInNativeParent(&first));
  widget.SetSkinOpacity(0.5);
  scene.Pump();
  ASSERT_FLOAT_EQ(first.GetOpacity(), 145.5f / 255);
  // The second window is wrapped in an adapter widget, since a parent is given as a widget and not
  // as a window.
  widget.SetParentWidget(GUI::CWidgetAdapter::FindOrCreate(second.GetHandle()));
  widget.InvalidateAll();
  // The pump lets the move and the repaint be handled; the new owner and its opacity are checked
  // after it.
  scene.Pump();
  ASSERT_EQ(widget.GetOwnerWindow(), &second);
  EXPECT_FLOAT_EQ(second.GetOpacity(), 145.5f / 255) << "the stored opacity follows the widget";
  widget.DestroyWindow();
  first.DestroyWindow();
  second.DestroyWindow();
  GUI::CWidgetAdapter::CollectGone();
}

// The state travels two ways: through a stream, by Serialize and DeSerialize, and inside the
// widget, from an unload to the next load. Three values other than the default, 7, 4 and 9, tell
// apart which way a result came.
TEST_F(SkinWidgetTest, TheStateRoundTripsWithVersionTwo) {
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "panel.xml").c_str(), 1.0));
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  ASSERT_NE(Param("gain"), nullptr);
  Param("gain")->SetValue(7);
  Serialization::CMemDataObject stored;
  ASSERT_TRUE(widget.Serialize(&stored));
  std::int32_t version = 0;
  ASSERT_TRUE(stored.ReadInt("version", version));
  EXPECT_EQ(version, 2);
  EXPECT_TRUE(stored.Contains("state"));

  // Moved away from the stored 7, so that reading 7 after the restore cannot be the value left
  // standing.
  Param("gain")->SetValue(4);
  ASSERT_TRUE(widget.DeSerialize(&stored));
  EXPECT_EQ(Param("gain")->GetValue(), 7.0) << "restored into the running model";
  // The state outlives a reload: the value comes back with the skin.
  Param("gain")->SetValue(9);
  // No Serialize comes before this unload: the unload itself takes the 9 out of the model and
  // keeps it for the load that follows.
  widget.UnloadSkin();
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "panel.xml").c_str(), 1.0));
  EXPECT_EQ(Param("gain")->GetValue(), 9.0);

  // A full stream without "state" clears the widget's state.
  Serialization::CMemDataObject empty;
  // Unloaded before the empty stream is read. An unload keeps the model's values, so in the other
  // order it would put the 9 back into the state just cleared.
  widget.UnloadSkin();
  widget.DeSerialize(&empty);
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "panel.xml").c_str(), 1.0));
  EXPECT_EQ(Param("gain")->GetValue(), 2.0) << "back to the default";
}

TEST_F(SkinWidgetTest, TheStateContextChoosesTheValuesKept) {
  // "a" is kept only under the "presets" context; "b" under any.
  const char* skin = "<SKIN><MODEL><PARAM id='a' max='10' default='1' persistent='true' "
                     "persistence_context='presets'/><PARAM id='b' max='10' default='1' persistent='true'/>"
                     "</MODEL></SKIN>";
  // Without a context nothing is filtered and both values are kept; "presets" matches the one "a"
  // names; "settings" matches neither, and "b", which names none, stays in.
  const struct {
    const char* context; // null: none set
    bool keepsA;
  } cases[] = {{nullptr, true}, {"presets", true}, {"settings", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.context != nullptr ? c.context : "(none)");
    // A widget of its own for each row, so that neither the context nor the kept values of one row
    // reach the next.
    CGUISkinWidget w;
    Containers::CNamedAttributes context;
    if (c.context != nullptr) {
      context.SetAttribute(DataModel::CDataModelPersistencyPolicy::kContextAttribute, c.context);
      w.SetStateContext(&context);
    }
    // The string comparison takes two nulls as equal, so the first row checks that the attribute
    // is absent, not that it is empty.
    EXPECT_STREQ(w.GetModelState().GetContext().GetValue(DataModel::CDataModelPersistencyPolicy::kContextAttribute),
                 c.context);
    ASSERT_TRUE(w.LoadSkinString(skin, 1.0));
    ASSERT_TRUE(w.CreateNativeWindow(&editor));
    Serialization::CMemDataObject stored;
    // Serializing takes the values from the running model into the widget's state, and the loop
    // below reads that state, not the stream.
    ASSERT_TRUE(w.Serialize(&stored));
    bool a = false;
    bool b = false;
    for (const auto& param : w.GetModelState().params) {
      a = a || std::string(param.name.CStr()) == "a";
      b = b || std::string(param.name.CStr()) == "b";
    }
    EXPECT_EQ(a, c.keepsA);
    // Checked in every row: a filter that dropped everything would otherwise pass the "settings"
    // row.
    EXPECT_TRUE(b);
    w.UnloadSkin();
  }
}

// The link needs "host.gain", which the skin does not define. With the parent dictionary the
// lookup falls through to the shared model and the skin loads; without it the link has no source
// and the load fails.
TEST_F(SkinWidgetTest, IdsTheSkinDoesNotHoldComeFromTheParentDictionary) {
  CSkinModel shared(nullptr, nullptr, nullptr, nullptr);
  auto* gain = new DataModel::Objects::CCaptureParam;
  ASSERT_TRUE(shared.AddParam("host.gain", static_cast<DataModel::ICaptureParam*>(gain), nullptr, true));
  const char* skin = "<SKIN><MODEL><PARAM id='local' max='10'/><PARAM_LINK from='host.gain' to='local'/></MODEL>"
                     "</SKIN>";
  for (const bool withParent : {true, false}) {
    SCOPED_TRACE(withParent);
    // The dictionary is handed over by pointer, and the shared model is declared outside the loop,
    // so it outlives each widget that looks things up in it.
    CGUISkinWidget w(withParent ? &shared.GetObjects() : nullptr);
    EXPECT_EQ(w.LoadSkinString(skin, 1.0), withParent);
    // Asked of the widget's own model: objects of the parent are found through it just like its
    // own.
    EXPECT_EQ(w.GetSkinData().GetModel().GetObjects().FindObject("host.gain") != nullptr, withParent);
    // The model's own objects stay its own.
    EXPECT_EQ(shared.GetObjects().FindObject("local"), nullptr);
  }
}

TEST_F(SkinWidgetTest, PreParsingASkinFileAnswersTheIdsItAsksForAndLeavesTheShownSkin) {
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("lmx_preparse_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The second text lacks its closing SKIN tag. It names the same knob as the first, so the
  // difference in the answer comes from the markup being broken.
  const struct {
    const char* text;
    bool parsed;
  } cases[] = {
      {"<SKIN><ROW><IMAGE_PARAM_KNOB param_id='host.gain'/><TEXT string_id='host.name'/></ROW></SKIN>", true},
      {"<SKIN><ROW><IMAGE_PARAM_KNOB param_id='host.gain'/></ROW>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = (folder / "skin.xml").string();
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the pre-parse opens the file.
    std::ofstream(path) << c.text;
    widget.SetShowLog(false);
    ASSERT_TRUE(widget.LoadSkin((kFixtures + "panel.xml").c_str(), 1.0));
    ASSERT_TRUE(widget.GetSkinData().GetModel().GetRequiredObjects().IsExposed("gain"));
    // The answer is null when the file cannot be parsed. Otherwise it is a set of ids apart from
    // the shown model's own, and the test has finished with it before the next load clears the
    // pre-parse.
    const ISkinModelExposure* ids = widget.PreParseSkin(path.c_str());
    ASSERT_EQ(ids != nullptr, c.parsed);
    // Read or not, the pre-parse leaves the shown skin as it was: loaded,
    // its model still holding its own objects and ids, none of the file's.
    EXPECT_TRUE(widget.IsLoaded());
    EXPECT_EQ(widget.GetLoadedPath(), kFixtures + "panel.xml");
    EXPECT_NE(widget.GetSkinData().GetModel().GetObjects().FindObject("gain"), nullptr);
    EXPECT_TRUE(widget.GetSkinData().GetModel().GetRequiredObjects().IsExposed("gain"));
    EXPECT_FALSE(widget.GetSkinData().GetModel().GetRequiredObjects().IsExposed("host.name"));
    // A failed pre-parse leaves the path empty, also in the second row, which comes after a
    // successful one.
    EXPECT_EQ(widget.GetPreParsedPath(), c.parsed ? path : "");
    if (ids != nullptr) {
      EXPECT_TRUE(ids->IsExposed("host.gain"));
      EXPECT_TRUE(ids->IsExposed("host.name"));
      EXPECT_FALSE(ids->IsExposed("gain")) << "nothing of the shown skin";
      ASSERT_TRUE(widget.LoadSkin((kFixtures + "panel.xml").c_str(), 1.0));
      EXPECT_EQ(widget.GetPreParsedPath(), "") << "a load clears it";
    }
  }
  std::filesystem::remove_all(folder);
}

/// The first nested-skin widget of the tree, or null.
CGUISubSkinLightWidget* FindSubSkin(GUI::CLightWidget& widget) {
  // The widget itself is tried before its children, so the search goes depth first and does not
  // look inside a nested skin it has found.
  if (auto* sub = dynamic_cast<CGUISubSkinLightWidget*>(&widget))
    return sub;
  CGUISubSkinLightWidget* found = nullptr;
  widget.ForEachChild([&](GUI::CLightWidget* child) {
    // The walk visits the remaining children even after a hit; this test keeps a later one from
    // replacing the first.
    if (found == nullptr)
      found = FindSubSkin(*child);
  });
  return found;
}

/// Every nested-skin widget of the tree, in tree order.
void FindSubSkins(GUI::CLightWidget& widget, std::vector<CGUISubSkinLightWidget*>& found) {
  if (auto* sub = dynamic_cast<CGUISubSkinLightWidget*>(&widget)) {
    found.push_back(sub);
    // Stops at a nested skin, so the list holds those of the showing skin and not any that sit
    // inside them.
    return;
  }
  widget.ForEachChild([&](GUI::CLightWidget* child) { FindSubSkins(*child, found); });
}

// A nested skin has a model of its own, so the fixture's Param, which asks the showing skin's
// model, would not find these ids.
DataModel::ICaptureParam* NestedParam(CGUISubSkinLightWidget& sub, const char* id) {
  return Runtime::GetInterface<DataModel::ICaptureParam>(sub.GetSkinData().GetModel().GetObjects().FindObject(id));
}

// A persistent nested skin's values go with the showing skin's state; a
// nested skin that is not persistent keeps nothing.
TEST_F(SkinWidgetTest, APersistentNestedSkinsValuesComeBackWithTheShowingSkinsState) {
  const std::string host = kFixtures + "persistent_host.xml";
  ASSERT_TRUE(widget.LoadSkin(host.c_str(), 1.0));
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  std::vector<CGUISubSkinLightWidget*> subs;
  FindSubSkins(widget.GetRootLightWidget(), subs);
  // In tree order: index 0 is the persistent one and index 1 the plain one, which the checks on
  // the restored widgets below depend on.
  ASSERT_EQ(subs.size(), 2u);
  const IAppObjectsDictionary& objects = widget.GetSkinData().GetModel().GetObjects();
  // Made although the skin refers to neither, configured by the element.
  auto* data = Runtime::GetInterface<DataModel::ICaptureCustomProperty>(objects.FindObject("kept.persistent_data"));
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(data->GetInfo()->GetName(), "Nested State");
  EXPECT_EQ(objects.FindObject("plain.persistent_data"), nullptr);
  for (CGUISubSkinLightWidget* sub : subs) {
    ASSERT_TRUE(sub->IsLoaded());
    ASSERT_NE(NestedParam(*sub, "level"), nullptr);
    // Both nested skins get the same 7, so the difference after the restore can come just from the
    // one being persistent.
    NestedParam(*sub, "level")->SetValue(7);
  }
  Serialization::CMemDataObject stored;
  ASSERT_TRUE(widget.Serialize(&stored));

  // A new widget given the state: the persistent nested skin shows the
  // value once it has loaded, the other one its default; loaded before its
  // window exists or into it.
  for (const bool windowFirst : {false, true}) {
    SCOPED_TRACE(windowFirst ? "loaded into its window" : "loaded, then its window made");
    CGUISkinWidget again;
    // The state arrives before there is any skin to take it. The widget holds it until the host
    // skin has loaded, and the nested skin takes its part when it loads in turn.
    ASSERT_TRUE(again.DeSerialize(&stored));
    if (windowFirst) {
      ASSERT_TRUE(again.CreateNativeWindow(&editor));
    }
    ASSERT_TRUE(again.LoadSkin(host.c_str(), 1.0));
    if (!windowFirst) {
      ASSERT_TRUE(again.CreateNativeWindow(&editor));
    }
    std::vector<CGUISubSkinLightWidget*> restored;
    FindSubSkins(again.GetRootLightWidget(), restored);
    ASSERT_EQ(restored.size(), 2u);
    for (CGUISubSkinLightWidget* sub : restored)
      ASSERT_TRUE(PumpUntil([&] { return sub->IsLoaded() && NestedParam(*sub, "level") != nullptr; }));
    // Waited for and not read at once, because a nested value may arrive after the nested skin
    // reports itself loaded.
    EXPECT_TRUE(PumpUntil([&] { return NestedParam(*restored[0], "level")->GetValue() == 7.0; }))
        << NestedParam(*restored[0], "level")->GetValue();
    EXPECT_EQ(NestedParam(*restored[1], "level")->GetValue(), 2.0);
    // Read again, the state holds the restored value.
    Serialization::CMemDataObject again2;
    ASSERT_TRUE(again.Serialize(&again2));
    // Changed after the second capture, so the 7 seen next must come from that capture: the
    // restored value had become part of the state and could be stored again.
    NestedParam(*restored[0], "level")->SetValue(4);
    ASSERT_TRUE(again.DeSerialize(&again2));
    EXPECT_TRUE(PumpUntil([&] { return NestedParam(*restored[0], "level")->GetValue() == 7.0; }));
    again.UnloadSkin();
  }
  widget.UnloadSkin();
}

TEST_F(SkinWidgetTest, ANestedSkinLoadsWhenTheSkinOpensAndReloadsOnTheGUIThreadWhenItsSourceChanges) {
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "host.xml").c_str(), 1.0));
  // The nested widget belongs to the showing skin's tree and exists as soon as that is built,
  // while its own skin is still unloaded.
  CGUISubSkinLightWidget* sub = FindSubSkin(widget.GetRootLightWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_FALSE(sub->IsLoaded()) << "not before the skin opens";
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  EXPECT_TRUE(sub->IsLoaded());
  EXPECT_EQ(sub->GetLoadCount(), 1);
  EXPECT_TRUE(sub->GetSkinData().IsOpened());
  // Pumps before each reading, so each call also moves the painting on. The widget was given no
  // position here, so the offsets count from the origin.
  const auto pixel = [&] {
    scene.Pump();
    return scene.backend_->readback(top->handle()).pixel(10 + 20, 10 + 15) & 0xFFFFFFu;
  };
  EXPECT_EQ(pixel(), 0x20B040u) << "the first nested skin";

  auto* choice = Runtime::GetInterface<DataModel::ICaptureString>(
      widget.GetSkinData().GetModel().GetObjects().FindObject("choice"));
  ASSERT_NE(choice, nullptr);
  choice->SetValue("inner_b.xml");
  // The change returns before the load: it follows on the GUI thread.
  EXPECT_EQ(sub->GetLoadCount(), 1);
  // Setting the string just queues a reload, while the source text already names the new file. The
  // load count moves on when the window's thread pumps.
  EXPECT_EQ(sub->GetPendingCount(), 1u);
  EXPECT_EQ(sub->GetSourceText(), "inner_b.xml");
  ASSERT_TRUE(PumpUntil([&] { return sub->GetLoadCount() == 2; }));
  EXPECT_TRUE(sub->IsLoaded());
  // The skin paints at its refresh rate: the reload shows within one interval.
  EXPECT_TRUE(PumpUntil([&] { return pixel() == 0xE0D020u; })) << "the second nested skin";
  // The nested skin sees the showing skin's objects.
  auto* copy = Runtime::GetInterface<DataModel::IConstCaptureParam>(
      sub->GetSkinData().GetModel().GetObjects().FindObject("copy"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetValue(), 3.0);

  // Changes that come while a reload is pending make one reload, of the
  // newest source; the same file written differently is no change.
  choice->SetValue("inner_a.xml");
  // Two changes in a row, yet one reload: the pending one is given the newer source. The count
  // therefore goes from 2 to 3 and not to 4.
  choice->SetValue("./inner_b.xml");
  EXPECT_EQ(sub->GetPendingCount(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return sub->GetPendingCount() == 0; }));
  EXPECT_EQ(sub->GetLoadCount(), 3);
  // The loaded source was written "./inner_b.xml"; once normalised it is the same path, so nothing
  // is queued.
  choice->SetValue("inner_b.xml");
  EXPECT_EQ(sub->GetPendingCount(), 0u) << "the same file normalised";

  // Unloading the showing skin unloads the nested one before its objects go.
  widget.UnloadSkin();
  EXPECT_EQ(widget.GetRootLightWidget().GetChildCount(), 0u);
}

TEST_F(SkinWidgetTest, ANestedSkinImportsOnlyTheShowingSkinsObjectsItRefersTo) {
  // Each flag says whether the nested markup names that object of the showing skin. The last row
  // defines a parameter without linking it, so neither object is imported.
  const struct {
    const char* markup;
    bool gain;
    bool choice;
  } cases[] = {
      {"<SKIN><MODEL><PARAM id='copy' max='10' persistent='true'/><PARAM_LINK from='gain' to='copy'/></MODEL></SKIN>",
       true, false},
      {"<SKIN><MODEL><STRING id='mine'/><STRING_LINK from='choice' to='mine'/></MODEL></SKIN>", false, true},
      {"<SKIN><MODEL><PARAM id='copy' max='10'/></MODEL></SKIN>", false, false},
  };
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "host.xml").c_str(), 1.0));
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  CGUISubSkinLightWidget* sub = FindSubSkin(widget.GetRootLightWidget());
  ASSERT_NE(sub, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    // Taken before the new markup is set, so the wait below ends on the reload this row caused and
    // not on an earlier one.
    const int loads = sub->GetLoadCount();
    sub->SetInlineMarkup(c.markup);
    ASSERT_TRUE(PumpUntil([&] { return sub->GetLoadCount() == loads + 1; }));
    ASSERT_TRUE(sub->IsLoaded());
    const IAppObjectsDictionary& objects = sub->GetSkinData().GetModel().GetObjects();
    EXPECT_EQ(objects.FindObject("gain") != nullptr, c.gain);
    EXPECT_EQ(objects.FindObject("choice") != nullptr, c.choice);
    // No row refers to this string of the showing skin, so it must stay out of the nested model in
    // each of them.
    EXPECT_EQ(objects.FindObject("sub.src"), nullptr);
    // The capture answers false by contract; what it holds tells.
    CModelState state;
    sub->WriteState(state);
    // In the first row "copy" is persistent and counts, while the imported "gain" does not, which
    // makes one. The last row has a "copy" too, but without the persistent mark, so it gives none.
    EXPECT_EQ(state.params.size(), c.gain ? 1u : 0u) << "the persistent copy only";
  }
}

// The element hands the nested skin what its attributes let it import of
// the showing parser, as it is at the element, for the nested skin's
// pre-parse and its build alike.
TEST_F(SkinWidgetTest, ANestedSkinBuildsWithWhatItsElementLetsItImport) {
  // An import left unspecified works like 'true'. With 'false', or with the variable defined just
  // after the element, $W$ stays as written. A later 9 does not replace the 7 that held when the
  // element was read.
  const struct {
    const char* before; ///< the showing skin's markup before the element
    const char* imports;
    const char* after;
    const char* seen; ///< the nested skin's string that reads $W$
  } cases[] = {
      {"<VARIABLE id='W' value='7'/>", "import_variables='true'", "", "7"},
      {"<VARIABLE id='W' value='7'/>", "", "", "7"},
      {"<VARIABLE id='W' value='7'/>", "import_variables='false'", "", "$W$"},
      {"<VARIABLE id='W' value='7'/>", "import_variables='true'", "<VARIABLE id='W' value='9'/>", "7"},
      {"", "import_variables='true'", "<VARIABLE id='W' value='9'/>", "$W$"},
  };
  const std::string folder = testing::TempDir() + "/nested-imports-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/nested.xml")
      << "<SKIN><MODEL><STRING id='seen' default='$W$' persistent='true'/></MODEL></SKIN>";
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + c.imports + c.after);
    const std::string host = folder + "/host.xml";
    // The source is given as a bare file name and is found beside host.xml. The host file is
    // rewritten for each row under the same path, so the skin is unloaded and loaded again each
    // time.
    std::ofstream(host) << "<SKIN id='host'>" << c.before << "<ROW><SKARN_WIDGET id='sub' src='nested.xml' "
                        << c.imports << " width='40' height='30'/></ROW>" << c.after << "</SKIN>";
    widget.UnloadSkin();
    ASSERT_TRUE(widget.LoadSkin(host.c_str(), 1.0));
    CGUISubSkinLightWidget* sub = FindSubSkin(widget.GetRootLightWidget());
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return sub->IsLoaded(); }));
    auto* seen = Runtime::GetInterface<DataModel::IConstCaptureString>(
        sub->GetSkinData().GetModel().GetObjects().FindObject("seen"));
    ASSERT_NE(seen, nullptr);
    // The string's default was spelled with the variable, so its value shows what the nested build
    // knew of W.
    EXPECT_STREQ(seen->GetValue(), c.seen);
  }
  widget.UnloadSkin();
  std::filesystem::remove_all(folder);
}

// No window is created, so the showing skin never opens and the nested one never loads. Whatever
// ids appear in its model can come just from the pre-parse.
TEST_F(SkinWidgetTest, ANestedSkinPreParsesItsSourceWithoutLoadingIt) {
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "host.xml").c_str(), 1.0));
  CGUISubSkinLightWidget* sub = FindSubSkin(widget.GetRootLightWidget());
  ASSERT_NE(sub, nullptr);
  // Besides good and broken sources: an empty file name counts as parsed, as there is nothing to
  // read, and an index of 2, which is neither inline nor file, is refused even with a good name.
  const struct {
    const char* text;
    int index;
    bool parsed;
  } cases[] = {
      {"<SKIN><ROW><IMAGE_PARAM_KNOB param_id='gain'/></ROW></SKIN>", CGUISubSkinLightWidget::kInline, true},
      {"<SKIN><ROW>", CGUISubSkinLightWidget::kInline, false},
      {"inner_b.xml", CGUISubSkinLightWidget::kFile, true},
      {"missing.xml", CGUISubSkinLightWidget::kFile, false},
      {"", CGUISubSkinLightWidget::kFile, true},
      {"inner_b.xml", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CoreUtilities::CMemMessageLog log;
    EXPECT_EQ(sub->SetSourceAndPreParse(c.text, c.index, &log), c.parsed) << log.GetMessagesCount(0);
    EXPECT_FALSE(sub->IsLoaded());
    // The empty source is left out because it names no ids to look for.
    if (c.parsed && *c.text != 0) {
      // The ids tell the two sources apart: the inline markup asks for "gain", the file for
      // "copy".
      EXPECT_TRUE(sub->GetSkinData().GetModel().GetRequiredObjects().IsExposed(
          c.index == CGUISubSkinLightWidget::kInline ? "gain" : "copy"));
      EXPECT_EQ(sub->GetSourceText(), c.text);
    }
  }
  EXPECT_TRUE(sub->PreParseFile("inner_a.xml", nullptr));
  // The two shorthand calls also switch the source's kind, so a caller need not set the index.
  // Both accept a null log.
  EXPECT_EQ(sub->GetSourceIndex(), CGUISubSkinLightWidget::kFile);
  EXPECT_TRUE(sub->PreParseString("<SKIN/>", nullptr));
  EXPECT_EQ(sub->GetSourceIndex(), CGUISubSkinLightWidget::kInline);
}

TEST_F(SkinWidgetTest, ANestedSkinsRootPathIsFoundAgainstTheSkinFolder) {
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "host.xml").c_str(), 1.0));
  CGUISubSkinLightWidget* sub = FindSubSkin(widget.GetRootLightWidget());
  ASSERT_NE(sub, nullptr);
  // An empty root path leaves the skin folder itself, a relative one is joined to it and
  // normalised, and an absolute one replaces it. "./a/../b" loses its "a" again and ends as
  // /skins/main/b.
  const struct {
    const char* rootPath;
    const char* folder;
  } cases[] = {{"", "/skins/main"},
               {"nested", "/skins/main/nested"},
               {"./a/../b", "/skins/main/b"},
               {"/elsewhere", "/elsewhere"}};
  sub->SetSkinFolder("/skins/main");
  for (const auto& c : cases) {
    sub->SetRootPath(c.rootPath);
    EXPECT_EQ(sub->GetSourceFolder(), c.folder) << c.rootPath;
  }
}

TEST_F(SkinWidgetTest, ANestedSkinThatFailsLeavesItsWidgetEmptyAndTheShowingSkinRunning) {
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "host.xml").c_str(), 1.0));
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  CGUISubSkinLightWidget* sub = FindSubSkin(widget.GetRootLightWidget());
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(sub->IsLoaded());
  // Markup that does not parse: no fallback, the widget ends empty and its
  // log is shown.
  sub->SetInlineMarkup("<SKIN><ROW></SKIN>");
  // Waits for the queue and not for IsLoaded, which is still true from the first nested skin until
  // the reload has run.
  ASSERT_TRUE(PumpUntil([&] { return sub->GetPendingCount() == 0; }));
  EXPECT_FALSE(sub->IsLoaded());
  // The children of the skin shown before are gone as well: the widget does not keep its last good
  // skin.
  EXPECT_EQ(sub->GetChildCount(), 0u);
  EXPECT_TRUE(widget.IsOpened()) << "the showing skin runs on";
  auto records = boxes.service.GetRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].caption, "SKARN Loading Error");
  // A missing file: the element's own file is loaded instead, and no box
  // comes for the missing one.
  sub->SetSourceFile("missing.xml");
  ASSERT_TRUE(PumpUntil([&] { return sub->GetPendingCount() == 0; }));
  // The two failures end differently: broken markup empties the widget, while a file that cannot
  // be found falls back to the source the element was written with.
  EXPECT_TRUE(sub->IsLoaded());
  EXPECT_GT(sub->GetChildCount(), 0u);
  EXPECT_EQ(boxes.service.GetRecords().size(), 1u);
}

TEST_F(SkinWidgetTest, ANestedSkinsLogListsWhatItsSkinElementAsksFor) {
  ASSERT_TRUE(widget.LoadSkin((kFixtures + "host.xml").c_str(), 1.0));
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  CGUISubSkinLightWidget* sub = FindSubSkin(widget.GetRootLightWidget());
  ASSERT_NE(sub, nullptr);
  // Parses, but its link names a parameter that does not exist.
  sub->SetInlineMarkup("<SKIN show_info='true'><MODEL><PARAM id='target' max='1'/>"
                       "<PARAM_LINK from='missing' to='target'/></MODEL><ROW/></SKIN>");
  // The box follows the load, so the test waits for the record itself; the loaded state would not
  // say when the log was shown.
  ASSERT_TRUE(PumpUntil([&] { return !boxes.service.GetRecords().empty(); }));
  const auto records = boxes.service.GetRecords();
  EXPECT_EQ(records[0].caption, "SKARN Loading Error");
  // The "- info: " lines are in the text because the nested SKIN element sets show_info, although
  // the box is raised for an error.
  EXPECT_NE(records[0].text.find("- info: "), std::string::npos) << records[0].text;
}

TEST_F(SkinWidgetTest, TheSkinElementDescribesTheSkinAndASkarnWindowNamesItsNestedSkin) {
  const std::string inner = kFixtures + "inner_a.xml";
  const std::string skin = "<SKIN name='n' author='a' window.opacity='50%' refresh_priority='normal'>"
                           "<TEXT string_id='w.content.src'/><SKARN_WINDOW id='w' width='40' height='30' src='" +
                           inner + "'/></SKIN>";
  // Loaded without any window, so the descriptions, the priority and the opacity come from reading
  // the element and not from opening the skin.
  ASSERT_TRUE(widget.LoadSkinString(skin.c_str(), 1.0))
      << (boxes.service.GetRecords().empty() ? "" : boxes.service.GetRecords()[0].text);
  EXPECT_EQ(widget.GetSkinDescription(0), "n");
  EXPECT_EQ(widget.GetSkinDescription(1), "a");
  EXPECT_EQ(widget.GetSkinDescription(3), "2.4");
  // The word 'normal' in the markup becomes priority 1.
  EXPECT_EQ(widget.GetRefreshPriority(), 1);
  EXPECT_DOUBLE_EQ(widget.GetSkinOpacity(), 0.5) << "no owner window yet: the stored value";
  // The window's content is the nested skin, named "<id>.content".
  auto* src = Runtime::GetInterface<DataModel::ICaptureString>(
      widget.GetSkinData().GetModel().GetObjects().FindObject("w.content.src"));
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(std::string(src->GetValue()), inner);
  // The source string goes by the content's id alone; the window's own id has none.
  EXPECT_EQ(widget.GetSkinData().GetModel().GetObjects().FindObject("w.src"), nullptr);
}

TEST_F(SkinWidgetTest, ANestedSkinIsLoadedOnceTheShowingSkinOpens) {
  // The text names 's.loaded' before the element that provides it, so the reference has to hold
  // whatever the order in the markup.
  const std::string skin = "<SKIN><PARAM_TEXT param_id='s.loaded'/><SKARN_WIDGET id='s' width='40' height='30' src='" +
                           kFixtures + "inner_a.xml'/></SKIN>";
  ASSERT_TRUE(widget.LoadSkinString(skin.c_str(), 1.0));
  auto* loaded = Runtime::GetInterface<DataModel::IConstCaptureParam>(
      widget.GetSkinData().GetModel().GetObjects().FindObject("s.loaded"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetValue(), 0.0) << "not before the skin opens";
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  // Read through the pointer fetched before the window existed: opening the skin changes this
  // object's value and does not replace the object.
  EXPECT_EQ(loaded->GetValue(), 1.0);
}

TEST_F(SkinWidgetTest, ASkinOfItsOwnIsBlackWithoutABackgroundAndTakesItsColour) {
  struct SCase {
    const char* skin;
    std::uint32_t pixel;
  };
  const SCase cases[] = {
      {"<SKIN><ROW><WIDGET width='50' height='40'/></ROW></SKIN>", 0x000000u},
      {"<SKIN background_color='#3070B0'><ROW><WIDGET width='50' height='40'/></ROW></SKIN>", 0x3070B0u},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(widget.LoadSkinString(c.skin, 1.0)) << c.skin;
    // The window is made in the first round, after its load. The second round reloads into a
    // living window, so a change of background has to reach an open skin too.
    if (!widget.HasHandle()) {
      widget.SetPosition(Core::C2DPoint(5, 5));
      ASSERT_TRUE(widget.CreateNativeWindow(&editor));
    }
    // A skin window paints at most once per refresh interval: the reload
    // shows within one.
    const auto pixel = [&] { return scene.backend_->readback(top->handle()).pixel(5 + 25, 5 + 20) & 0xFFFFFFu; };
    // The result is dropped on purpose: the comparison that follows reports the colour actually
    // found, which tells more than a failed wait.
    PumpUntil([&] { return pixel() == c.pixel; });
    EXPECT_EQ(pixel(), c.pixel) << c.skin;
  }
}

TEST_F(SkinWidgetTest, ARightClickActionOfTheSkinIsTheRootsCommandUntilUnload) {
  ASSERT_TRUE(widget.LoadSkinString("<SKIN right_click_action='open'><MODEL><FUNCTION_INVOKE_ACTION id='open' "
                                    "function='OpenUrl' arg_url=\"'https://a.example/'\"/></MODEL></SKIN>",
                                    1.0));
  auto* action = Runtime::GetInterface<DataModel::Objects::IConstAction>(
      widget.GetSkinData().GetModel().GetObjects().FindObject("open"));
  ASSERT_NE(action, nullptr);
  // Both sides are brought to the same base type, since an object's address may differ from one
  // base to another.
  EXPECT_EQ(widget.GetRightClickCommand(), static_cast<Core::ICommand*>(action));
  widget.UnloadSkin();
  EXPECT_EQ(widget.GetRightClickCommand(), nullptr);
}

TEST_F(SkinWidgetTest, ARightClickThatNoWidgetTakesRunsTheSkinsRightClickAction) {
  std::vector<std::vector<std::string>> started;
  // Stands in for the program starter: the arguments are recorded, success is reported and nothing
  // is launched. It holds a reference to the local list, so the earlier one must be put back
  // before the test ends.
  const TShellSpawner previousSpawner = SetShellSpawner([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  const TShellOpenLog previousLog = SetShellOpenLog([](const std::string&) {});
  // 100 x 40: a 10-pixel margin around a plain widget and one that takes
  // the mouse.
  const std::string row = "<ROW margin='10'><WIDGET width='40' height='20'/>"
                          "<WIDGET width='40' height='20' mouse_sensitive='true'/></ROW>";
  const std::string action = "<ACTION id='go' type='OpenUrl' url='https://lanternmix.example/manual'/>";
  // The widgets span 10 to 50 and 50 to 90 across, and 10 to 30 down. So 3,3 lies in the margin,
  // 20,20 on the plain widget and 60,20 on the one that takes the mouse and keeps the click from
  // the skin's action.
  struct SCase {
    const char* name;
    std::string skin;
    int x, y;
    bool runs;
  } cases[] = {
      {"in the margin", "<SKIN right_click_action='go'>" + action + row + "</SKIN>", 3, 3, true},
      {"over a widget that does not take the mouse", "<SKIN right_click_action='go'>" + action + row + "</SKIN>", 20,
       20, true},
      {"over a widget that takes the mouse", "<SKIN right_click_action='go'>" + action + row + "</SKIN>", 60, 20,
       false},
      {"without a right-click action", "<SKIN>" + action + row + "</SKIN>", 3, 3, false},
  };
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    started.clear();
    ASSERT_TRUE(widget.LoadSkinString(c.skin.c_str(), 1.0));
    scene.Pump();
    // The click positions rest on this layout, so the row stops here if the size is off.
    ASSERT_EQ(widget.GetRootLightWidget().GetSize(), Core::C2DSize(100, 40));
    // A click is a press and a release, each pumped by itself so that the widget handles them in
    // order.
    for (const platform::gui::InputKind kind :
         {platform::gui::InputKind::ButtonDown, platform::gui::InputKind::ButtonUp}) {
      platform::gui::InputEvent click;
      click.kind = kind;
      click.button = 3;
      click.x = c.x;
      click.y = c.y;
      ASSERT_TRUE(scene.backend_->inject(top->handle(), click, 1000));
      scene.Pump();
    }
    EXPECT_EQ(started.size(), c.runs ? 1u : 0u);
  }
  widget.UnloadSkin();
  // Done after the unload, so the recording starter stays in place as long as the skin with its
  // action does.
  SetShellSpawner(previousSpawner);
  SetShellOpenLog(previousLog);
}

TEST_F(SkinWidgetTest, ASkinScaledBeyondAWindowsReachIsClamped) {
  // 16384 skin pixels (the extent limit) at scaling 1000 (the scaling
  // limit): the root takes at most 32767 pixels a side.
  ASSERT_TRUE(widget.LoadSkinString("<SKIN><WIDGET width='99999' height='3' scaling='1e9'/></SKIN>", 1.0));
  // Across, 16384 * 1000 is far above the limit and is cut to it; down, 3 * 1000 = 3000 fits and
  // stays. Each side is clamped by itself, so the proportions are not kept.
  EXPECT_EQ(widget.GetRootLightWidget().GetSize(), Core::C2DSize(CWindowController::kMaxWindowExtent, 3000));
  // A negative side becomes 0, and 40000 comes down to the same upper limit.
  EXPECT_EQ(CWindowController::ClampWindowSize(Core::C2DSize(-4, 40000)),
            Core::C2DSize(0, CWindowController::kMaxWindowExtent));
}

TEST_F(SkinWidgetTest, ASkinsRightClickShowsItsPopupMenuOverTheWidgetAndRunsTheChoice) {
  // A skin in a plug-in's widget has no window of its own: the menu shows
  // over the widget, at the mouse position on the screen. An action's entry
  // is named after the action.
  std::vector<std::string> shown;
  // Replaces the on-screen menu: it writes down the entry texts and the position, then answers
  // with the first entry as if the user had picked it.
  const GUI::CPopupMenu::TTracker previous =
      GUI::CPopupMenu::SetTracker([&](platform::gui::UiThread&, std::vector<platform::gui::controls::MenuItem> items,
                                      std::int32_t x, std::int32_t y) {
        std::string texts;
        // A separator has no text and adds just its semicolon, hence the double one in
        // "Manual;;Plain;".
        for (const auto& item : items)
          texts += item.text + ";";
        shown.push_back(texts + "@" + std::to_string(x) + "," + std::to_string(y));
        return std::optional<platform::gui::controls::MenuPath>(platform::gui::controls::MenuPath{0});
      });
  std::vector<std::vector<std::string>> started;
  const TShellSpawner previousSpawner = SetShellSpawner([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  const TShellOpenLog previousLog = SetShellOpenLog([](const std::string&) {});
  widget.SetPosition(Core::C2DPoint(7, 9));
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  ASSERT_TRUE(
      widget.LoadSkinString("<SKIN right_click_action='m.Popup'>"
                            "<ACTION id='go' name='Manual' type='OpenUrl' url='https://lanternmix.example/manual'/>"
                            "<POPUP_MENU id='m'><MENU_ITEM name='Ignored' action_id='go'/><MENU_SEPARATOR/>"
                            "<MENU_ITEM name='Plain'/></POPUP_MENU>"
                            "<INVISIBLE_ACTION_BUTTON action_id='m.Popup'/></SKIN>",
                            1.0));
  ASSERT_NE(widget.GetRightClickCommand(), nullptr);
  // The pointer over the widget: the menu opens where it is.
  platform::gui::InputEvent move;
  move.kind = platform::gui::InputKind::PointerMove;
  // 30 and 20 in the top window: the widget's position plus a point inside it. The expected menu
  // position adds the top window's own place on the screen to these.
  move.x = 7 + 23;
  move.y = 9 + 11;
  ASSERT_TRUE(scene.backend_->inject(top->handle(), move, 1000));
  scene.Pump();
  // Runs the command directly, with no click, so the position must come from the pointer and not
  // from a mouse event.
  widget.GetRightClickCommand()->Execute();
  ASSERT_EQ(shown.size(), 1u);
  const platform::gui::Rect place = top->bounds();
  EXPECT_EQ(shown[0], "Manual;;Plain;@" + std::to_string(place.left + 30) + "," + std::to_string(place.top + 20));
  // The answer {0} picks the first entry, whose action opens the address through the desktop's
  // opener. The shown name is the action's "Manual" and not the "Ignored" written in the menu.
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", "https://lanternmix.example/manual"}}));
  widget.UnloadSkin();
  // The tracker and the starter hold references to locals of this test, so the earlier ones go
  // back before it returns.
  GUI::CPopupMenu::SetTracker(previous);
  SetShellSpawner(previousSpawner);
  SetShellOpenLog(previousLog);
}

// The zoom scales the whole skin: its root, and with it the widget and the
// window a host sizes from it, take the skin's size times the zoom, and a
// reload at another zoom resizes them again.
TEST_F(SkinWidgetTest, TheZoomScalesTheSkinsSize) {
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  const std::string path = kFixtures + "panel.xml";
  // 10 + 60 + 10 + 60 + 10 by 10 + 40 + 10 at zoom 1.
  for (const double zoom : {1.0, 2.0, 1.5, 1.0}) {
    SCOPED_TRACE(zoom);
    ASSERT_TRUE(widget.LoadSkin(path.c_str(), zoom));
    scene.Pump();
    const Core::C2DSize root = widget.GetRootLightWidget().GetSize();
    // At 1.5 this is 225 by 90. The products are whole for each zoom in the list, so the cast cuts
    // nothing off. The list ends at 1.0 again to show that the skin also shrinks back.
    EXPECT_EQ(root.GetWidth(), static_cast<int>(150 * zoom));
    EXPECT_EQ(root.GetHeight(), static_cast<int>(60 * zoom));
    const Core::C2DSize own = widget.GetSize();
    // The widget follows its root at each reload, and not just when its window is created.
    EXPECT_EQ(own.GetWidth(), root.GetWidth());
    EXPECT_EQ(own.GetHeight(), root.GetHeight());
  }
}

} // namespace
} // namespace Wicker::AppEngine
