// The fine-edit dialog a knob opens: over its host's window at the knob's
// corner (key) or the double-click point, one gesture while open, and a
// second opening that deletes the first even while its close is posted.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/GUI/SkinWidgets/CGUIImageParamKnob.h"

#include <gtest/gtest.h>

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
  // The first click's empty gesture, then the dialog's.
  EXPECT_EQ(k.recorder.log, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

} // namespace
} // namespace Wicker::Testing
