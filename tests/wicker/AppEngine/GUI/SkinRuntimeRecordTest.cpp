// The runtime record of a running skin and the light widgets' drawn
// content: gestures counted with nesting and passed to the parent record,
// the opened state of a nested record following its parent's, close and
// unload commands, and the root's content replaced at its size with its
// invalidations relayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Wicker/AppEngine/CGUISkinData.h"
#include "Wicker/AppEngine/SkinLightWidgets.h"
#include "Wicker/Core/CCapture.h"
#include "Wicker/Graphics/CColorDrawer.h"

namespace Wicker::AppEngine {
namespace {

/// Appends its name to a log when it runs.
class CLogCommand : public Core::ICommand {
public:
  // The log is borrowed and must outlive the command's last run. Commands that share one log
  // record the order in which they ran relative to each other.
  CLogCommand(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
  void Execute() override { mLog->push_back(mName); }

private:
  std::string mName;
  std::vector<std::string>* mLog;
};

TEST(CGUISkinData, GesturesNestAndCountAsTheParentsToo) {
  CGUISkinData parent(nullptr, nullptr, nullptr, nullptr);
  // The third argument makes the first record this one's parent, the link that passes gestures
  // upwards.
  CGUISkinData child(nullptr, nullptr, &parent, nullptr);
  std::vector<std::string> log;
  CLogCommand parentBegin("parent begin", &log), parentEnd("parent end", &log);
  CLogCommand childBegin("child begin", &log), childEnd("child end", &log);
  parent.GetBeginCaptureEvent()->AddListener(&parentBegin);
  parent.GetEndCaptureEvent()->AddListener(&parentEnd);
  child.GetBeginCaptureEvent()->AddListener(&childBegin);
  child.GetEndCaptureEvent()->AddListener(&childEnd);
  // The expected flags follow the open begins. The child is begun twice, so its first end leaves
  // it capturing and its second does not. The parent stays capturing through both because its own
  // begin is still open. The child's third end has nothing to close, and it must not eat into the
  // parent's gesture either. Only the parent's own end clears the last flag.
  const struct {
    bool begin; // else end
    CGUISkinData* on;
    bool childCapturing;
    bool parentCapturing;
  } steps[] = {
      {true, &child, true, true},     {true, &child, true, true},   {true, &parent, true, true},
      {false, &child, true, true},    {false, &child, false, true}, {false, &child, false, true},
      {false, &parent, false, false},
  };
  for (const auto& s : steps) {
    if (s.begin)
      s.on->BeginCapture();
    else
      s.on->EndCapture();
    // Both records are checked after each step, so a change that leaks to the wrong one shows at
    // the step that caused it.
    EXPECT_EQ(child.IsCapturing(), s.childCapturing);
    EXPECT_EQ(parent.IsCapturing(), s.parentCapturing);
  }
  // One begin and one end each: the nested ones fire nothing, an end with
  // nothing open is ignored.
  EXPECT_EQ(log, (std::vector<std::string>{"child begin", "parent begin", "child end", "parent end"}));
  // The commands are declared after the records and so are destroyed before them. Removing them
  // here leaves no record pointing at a dead listener.
  parent.GetBeginCaptureEvent()->RemoveListener(&parentBegin);
  parent.GetEndCaptureEvent()->RemoveListener(&parentEnd);
  child.GetBeginCaptureEvent()->RemoveListener(&childBegin);
  child.GetEndCaptureEvent()->RemoveListener(&childEnd);
}

TEST(CGUISkinData, ControlsGesturesAreTheSkinsOncePairedAndEndedWhenRemoved) {
  // Steps on two controls registered with the skin; "a+" begins a's
  // gesture, "a-" ends it, "add a" / "remove a" (un)register it.
  const struct {
    std::vector<std::string> steps;
    // These are the events of the skin's own record. Nothing listens to the controls directly.
    std::vector<std::string> log;
    bool capturing; // the skin, at the end
  } cases[] = {
      {{"add a", "a+", "a-"}, {"begin", "end"}, false},
      {{"add a", "add b", "a+", "b+", "a-", "b-"}, {"begin", "end"}, false}, // overlapping: one gesture
      {{"add a", "add a", "a+", "a-"}, {"begin", "end"}, false},             // registered once
      {{"a+", "add a", "a-"}, {}, false},                                    // began before: not the skin's
      {{"add a", "a+", "remove a", "a-"}, {"begin", "end"}, false},          // removal ends it
      {{"add a", "remove a", "a+"}, {}, false},
      {{"add a", "a+"}, {"begin"}, true},
      {{"remove b", "b+"}, {}, false}, // unknown: nothing
  };
  for (const auto& c : cases) {
    // Each case gets a fresh record and fresh captures, so no gesture or registration carries over
    // from the case before.
    CGUISkinData skin(nullptr, nullptr, nullptr, nullptr);
    Core::CCapture a, b;
    std::vector<std::string> log;
    CLogCommand begin("begin", &log), end("end", &log);
    skin.GetBeginCaptureEvent()->AddListener(&begin);
    skin.GetEndCaptureEvent()->AddListener(&end);
    std::string trace;
    for (const std::string& step : c.steps) {
      trace += step + "; ";
      Core::CCapture& on = step.back() == 'a' || step[0] == 'a' ? a : b;
      // The words are tested before the second character is looked at. A search with rfind from
      // position 0 matches only a prefix, which tells "add a" from "a+".
      if (step.rfind("add", 0) == 0)
        skin.AddChildCapture(&on);
      else if (step.rfind("remove", 0) == 0)
        skin.RemoveChildCapture(&on);
      else if (step[1] == '+')
        on.BeginCapture();
      else
        on.EndCapture();
    }
    // The trace is set once all steps have run, so a failing check below prints the whole
    // sequence.
    SCOPED_TRACE(trace);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(skin.IsCapturing(), c.capturing);
    // The captures are destroyed before the skin, so they are unregistered first. In the case that
    // ends with a gesture open, this removal closes it, which is why the log is compared before
    // this point.
    skin.RemoveChildCapture(&a);
    skin.RemoveChildCapture(&b);
    // One removal for each control is enough to reach zero, also in the case that adds the same
    // control twice.
    EXPECT_EQ(skin.GetChildCaptureCount(), 0u);
    skin.GetBeginCaptureEvent()->RemoveListener(&begin);
    skin.GetEndCaptureEvent()->RemoveListener(&end);
  }
}

TEST(CGUISkinData, ANestedRecordIsOpenedOnlyWhileItsParentIs) {
  CGUISkinData parent(nullptr, nullptr, nullptr, nullptr);
  CGUISkinData child(nullptr, nullptr, &parent, nullptr);
  std::vector<std::string> log;
  CLogCommand changed("child changed", &log);
  child.GetOpenedChangedEvent()->AddListener(&changed);
  // The child's own flag is now on, but its opened state has not changed, so no event is expected
  // here.
  child.SetOpenedState(true);
  EXPECT_FALSE(child.IsOpened()) << "the parent is closed";
  parent.SetOpenedState(true);
  EXPECT_TRUE(child.IsOpened());
  parent.SetOpenedState(false);
  EXPECT_FALSE(child.IsOpened());
  child.SetOpenedState(false);
  parent.SetOpenedState(true);
  EXPECT_FALSE(child.IsOpened()) << "its own flag is off";
  // The two entries come from the parent opening and then closing while the child's flag was on.
  // Setting the child's flag before the parent opened, clearing it after the parent closed, and
  // opening the parent again all leave the child's state as it was and add nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"child changed", "child changed"}));
  // A record without a parent is at level 1, and each nesting adds one.
  EXPECT_EQ(child.GetLevel(), 2);
  EXPECT_EQ(parent.GetLevel(), 1);
  child.GetOpenedChangedEvent()->RemoveListener(&changed);
}

TEST(CGUISkinData, CloseAndUnloadCommandsRunInOrderAndMayRemoveThemselves) {
  CGUISkinData record(nullptr, nullptr, nullptr, nullptr);
  std::vector<std::string> log;
  CLogCommand first("first", &log), second("second", &log), unload("unload", &log);
  // Changes the list of close commands while that list is being run, which the record has to
  // withstand.
  struct CRemover : Core::ICommand {
    void Execute() override {
      log->push_back("remover");
      record->RemoveCloseCommand(this);
      record->RemoveCloseCommand(next);
    }
    CGUISkinData* record;
    // The command registered right after this one, so it is removed just before its turn would
    // come.
    Core::ICommand* next;
    std::vector<std::string>* log;
  } remover;
  remover.record = &record;
  remover.next = &second;
  remover.log = &log;
  record.AddCloseCommand(&first);
  record.AddCloseCommand(&remover);
  record.AddCloseCommand(&second);
  record.AddUnloadCommand(&unload);
  // The first close runs "first" and "remover". The remover takes out itself and "second", so
  // "second" never runs, and the next close finds only "first" left.
  record.Close();
  record.Close();
  record.Unload();
  // With its only unload command removed, the second unload adds nothing to the log.
  record.RemoveUnloadCommand(&unload);
  record.Unload();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "remover", "first", "unload"}));
}

TEST(SkinLightWidgets, TheRootsContentIsReplacedAtItsSizeAndItsInvalidationsRelayed) {
  CInternalSkinLightWidget root;
  // The size is set before there is any content, so the content's own 5 by 5 below has something
  // different to give way to.
  root.SetSize(Core::C2DSize(40, 30));
  EXPECT_TRUE(root.GetGraphicsWrapper().IsTransparent()) << "no content: nothing drawn";
  EXPECT_FALSE(root.GetGraphicsWrapper().HitTest(Core::C2DPoint(5, 5)));
  // Made with new because the widget takes ownership in SetRootGraphics. Do not use this pointer
  // after the next content is set.
  auto* content = new Graphics::CColorDrawer({1, 2, 3}, true);
  content->SetSize(Core::C2DSize(5, 5));
  root.SetRootGraphics(content);
  EXPECT_EQ(root.GetSize(), Core::C2DSize(40, 30));
  EXPECT_EQ(content->GetSize(), Core::C2DSize(40, 30)) << "the content takes the widget's size";
  EXPECT_TRUE(root.GetGraphicsWrapper().HitTest(Core::C2DPoint(5, 5)));
  std::vector<Core::C2DRectangle> areas;
  // Keeps each relayed area, so both the number of notifications and their coordinates can be
  // checked.
  struct CAreas : Core::TIArgCommand<const Core::C2DRectangle&> {
    void Execute(const Core::C2DRectangle& area) override { areas->push_back(area); }
    std::vector<Core::C2DRectangle>* areas;
  } listener;
  listener.areas = &areas;
  // The listener is registered with the wrapper and not with the content, so it is removed from
  // the same place at the end, after the content has been replaced.
  root.GetGraphicsWrapper().GetEventProvider()->AddListener(&listener);
  content->Invalidate(Core::C2DRectangle(Core::C2DPoint(1, 2), Core::C2DSize(3, 4)));
  ASSERT_EQ(areas.size(), 1u);
  // The area arrives with the coordinates the content gave, neither shifted nor widened to the
  // full 40 by 30.
  EXPECT_EQ(areas[0], Core::C2DRectangle(Core::C2DPoint(1, 2), Core::C2DSize(3, 4)));
  // The next content replaces (and frees) this one; the old one's
  // invalidations no longer arrive.
  root.SetRootGraphics(new Graphics::CColorDrawer({9, 9, 9}, false));
  areas.clear();
  root.GetGraphicsWrapper().GetContent()->SetSize(Core::C2DSize(40, 30));
  // The point lies well inside 40 by 30, so size does not explain the miss. This drawer was built
  // with false, where the one hit at the same point was built with true.
  EXPECT_FALSE(root.GetGraphicsWrapper().HitTest(Core::C2DPoint(5, 5)));
  root.GetGraphicsWrapper().GetEventProvider()->RemoveListener(&listener);
}

TEST(SkinLightWidgets, ARightClickRunsTheInstalledCommandElseTheDefault) {
  CSkinWidgetMouseTarget target;
  std::vector<std::string> log;
  CLogCommand fallback("default", &log);
  EXPECT_EQ(target.GetRightClickCommand(), nullptr);
  // The false flag leaves ownership with the test, as it must for a command on the stack.
  target.SetDefaultCommand(&fallback, false);
  EXPECT_EQ(target.GetRightClickCommand(), &fallback);
  auto* owned = new CLogCommand("owned", &log);
  target.SetRightClickCommand(owned, true);
  EXPECT_EQ(target.GetRightClickCommand(), owned);
  // Run by hand while the pointer is still valid, because the next SetRightClickCommand frees this
  // command.
  owned->Execute();
  // Replacing an owned command frees it (the sanitizer sees a leak if not).
  CLogCommand plain("plain", &log);
  target.SetRightClickCommand(&plain, false);
  EXPECT_EQ(target.GetRightClickCommand(), &plain);
  // Null removes the installed command and leaves the default alone, so the default shows through
  // again.
  target.SetRightClickCommand(nullptr, false);
  EXPECT_EQ(target.GetRightClickCommand(), &fallback);
  // Only the explicit Execute is logged, so installing, replacing and looking up commands ran none
  // of them.
  EXPECT_EQ(log, (std::vector<std::string>{"owned"}));
}

TEST(SkinLightWidgets, AControlLeftClickCountsAsARightClick) {
  class CClick : public GUI::IMouseEvent {
  public:
    explicit CClick(int modifier) : mModifier(modifier) {}
    GUI::INativeEvent* GetNativeEvent() override { return nullptr; }
    // Exactly one modifier is reported as down, the one given to the constructor, so each row of
    // the table tests a single key.
    bool IsKeyDown(int modifier) const override { return modifier == mModifier; }
    bool IsButtonDown(int) const override { return false; }
    bool IsAnyButtonDown() const override { return false; }

  private:
    int mModifier;
  };
  CSkinWidgetMouseTarget target;
  std::vector<std::string> log;
  CLogCommand command("menu", &log);
  target.SetRightClickCommand(&command, false);
  const struct {
    int modifier;
    std::size_t runs;
  } table[] = {{GUI::kModifierNone, 0}, {GUI::kModifierShift, 0}, {GUI::kModifierControl, 1}};
  for (const auto& row : table) {
    log.clear();
    CClick click(row.modifier);
    // A left click is sent in all rows. It runs the right-click command once with Control and not
    // at all with Shift or no modifier.
    target.OnLeftClick(click);
    EXPECT_EQ(log.size(), row.runs) << row.modifier;
  }
}

} // namespace
} // namespace Wicker::AppEngine
