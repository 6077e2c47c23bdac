// The fine-edit dialog a knob opens: over its host's window at the knob's
// corner (key) or the double-click point, one gesture while open, and a
// second opening that deletes the first even while its close is posted.
// A click that changed nothing holds its gesture for the double click that
// may follow, so the dialog's gesture is the click's, never a second one.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/GUI/SkinWidgets/CGUIImageParamKnob.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUIImageParamKnob;

struct CHostedKnob {
  CHostedKnob() {
    param->GetEditableInfo().SetName("Cutoff");
    knob->SetPosition({30, 20});
    knob->AttachToHost(&scene.parentWidget, nullptr);
    recorder.log.clear();
  }
  /// Where a point of the knob is on the screen.
  Core::C2DPoint OnScreen(int x, int y) {
    const Core::C2DPoint host = scene.parentWidget.GetScreenPosition();
    return {host.GetX() + 30 + x, host.GetY() + 20 + y};
  }
  CControlsScene scene;
  std::unique_ptr<DataModel::Objects::CCaptureParam> param = MakeParam(0, 10, 2);
  CParamRecorder recorder{*param};
  std::unique_ptr<CGUIImageParamKnob> knob = std::make_unique<CGUIImageParamKnob>(param.get());
};

TEST(KnobFineEditTest, ETwiceOpensAFreshDialogAndDeletesTheOneWhoseCloseIsPosted) {
  CHostedKnob k;
  CInput e = Char('E');
  EXPECT_TRUE(k.knob->GetKeyboardTarget()->AcceptsKey(e));
  k.knob->GetKeyboardTarget()->OnKeyDown(e);
  k.scene.Pump();
  auto* first = k.knob->GetKeyboardControl().GetFineEditDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->HasHandle());
  EXPECT_EQ(first->GetPosition(), k.OnScreen(0, 0));
  k.knob->GetKeyboardTarget()->OnKeyUp(e); // the key's release leaves the dialog's gesture open
  EXPECT_TRUE(k.param->IsCapturing());
  first->CloseIfUnfocused(); // its box has the focus, not its window: a close is posted
  ASSERT_TRUE(first->IsClosePending());
  k.knob->GetKeyboardTarget()->OnKeyDown(e); // before the posted close runs
  auto* second = k.knob->GetKeyboardControl().GetFineEditDialog();
  ASSERT_NE(second, nullptr);
  k.scene.Pump(); // the first one's close finds no dialog
  EXPECT_TRUE(second->HasHandle());
  EXPECT_TRUE(k.param->IsCapturing());
  EXPECT_EQ(k.recorder.log, (std::vector<std::string>{"begin", "end", "begin"}));
}

TEST(KnobFineEditTest, ADoubleClickOpensItAtThePointAndTheKnobClosesIt) {
  CHostedKnob k;
  CInput e(5, 7);
  // A double click comes as a click, then the double click and its release.
  k.knob->GetMouseTarget()->OnLeftButtonDown(e);
  k.knob->GetMouseTarget()->OnLeftButtonUp(e);
  k.knob->GetMouseTarget()->OnLeftButtonDoubleClick(e);
  k.knob->GetMouseTarget()->OnLeftButtonUp(e);
  k.scene.Pump();
  auto* dialog = k.knob->GetMouseControl().GetFineEditDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetPosition(), k.OnScreen(5, 7));
  EXPECT_TRUE(k.param->IsCapturing());
  // A knob going away takes its dialog, and the gesture, along.
  k.knob.reset();
  EXPECT_FALSE(k.param->IsCapturing());
  k.scene.Pump();
  // The click's gesture is the dialog's: one begin, one end.
  EXPECT_EQ(k.recorder.log, (std::vector<std::string>{"begin", "end"}));
}

TEST(KnobFineEditTest, AClickThatChangedNothingEndsItsGestureOnlyOnceNoDoubleClickCanFollow) {
  using Log = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(CHostedKnob&)> after; // what follows the click, within the double-click time
    Log atOnce;                              // the log right after it (no timer could run yet)
    Log atLast;                              // once the double-click time has passed
  };
  const auto mouse = [](CHostedKnob& k) -> GUI::IMouseTarget& { return *k.knob->GetMouseTarget(); };
  const Case cases[] = {
      {"nothing", [](CHostedKnob&) {}, {"begin"}, {"begin", "end"}},
      {"a drag: the same touch goes on",
       [&](CHostedKnob& k) {
         CInput e(5, 40);
         mouse(k).OnLeftButtonDown(e);
         e.point = {5, 34}; // 6 px up: +1
         mouse(k).OnMouseDrag(e);
         mouse(k).OnLeftButtonUp(e);
       },
       {"begin", "value 3.000000 in gesture", "end"},
       {"begin", "value 3.000000 in gesture", "end"}},
      {"the wheel: the click's touch ends first",
       [&](CHostedKnob& k) {
         CInput e(5, 40);
         e.notches = 1;
         mouse(k).OnMouseWheel(e);
       },
       {"begin", "end", "begin", "value 2.166667 in gesture", "end"},
       {"begin", "end", "begin", "value 2.166667 in gesture", "end"}},
      {"the knob goes", [](CHostedKnob& k) { k.knob.reset(); }, {"begin", "end"}, {"begin", "end"}},
      {"a key's step ends it, then a drag: the drag's own gesture",
       [&](CHostedKnob& k) {
         CInput up = Key(GUI::kKeyUp);
         k.knob->GetKeyboardTarget()->OnKeyDown(up);
         k.knob->GetKeyboardTarget()->OnKeyUp(up);
         CInput e(5, 40);
         mouse(k).OnLeftButtonDown(e);
         e.point = {5, 34};
         mouse(k).OnMouseDrag(e);
         mouse(k).OnLeftButtonUp(e);
       },
       {"begin", "value 2.166667 in gesture", "end", "begin", "value 3.166667 in gesture", "end"},
       {"begin", "value 2.166667 in gesture", "end", "begin", "value 3.166667 in gesture", "end"}},
  };
  for (const Case& c : cases) {
    CHostedKnob k;
    k.knob->GetControl().SetPositionsCount(-1); // continuous
    k.knob->SetPixelRange(60);                  // 10 units over 60 px
    CInput e(5, 40);
    mouse(k).OnLeftButtonDown(e);
    mouse(k).OnLeftButtonUp(e);
    c.after(k);
    EXPECT_EQ(k.recorder.log, c.atOnce) << c.name;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (k.recorder.log.size() < c.atLast.size() && std::chrono::steady_clock::now() < deadline)
      k.scene.ui->iterate(std::chrono::milliseconds(50));
    k.scene.Pump();
    EXPECT_EQ(k.recorder.log, c.atLast) << c.name;
    EXPECT_FALSE(k.param->IsCapturing()) << c.name;
  }
}

TEST(KnobFineEditTest, AClickThatChangedSomethingEndsItsGestureAtTheRelease) {
  CHostedKnob k;
  k.knob->GetControl().SetPositionsCount(-1);
  k.knob->SetPixelRange(60);
  CInput e(5, 40);
  k.knob->GetMouseTarget()->OnLeftButtonDown(e);
  e.point = {5, 34};
  k.knob->GetMouseTarget()->OnMouseDrag(e);
  k.knob->GetMouseTarget()->OnLeftButtonUp(e);
  EXPECT_FALSE(k.param->IsCapturing());
  EXPECT_FALSE(k.knob->GetMouseControl().IsHoldingClickCapture());
  EXPECT_EQ(k.recorder.log, (std::vector<std::string>{"begin", "value 3.000000 in gesture", "end"}));
}

} // namespace
} // namespace Wicker::Testing
