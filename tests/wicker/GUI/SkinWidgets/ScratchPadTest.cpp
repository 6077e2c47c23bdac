// The XYZ scratch pad over three recording parameters: drags that map
// pixels to positions, Shift switched mid-drag without a jump, the reset
// gestures, keyboard and wheel steps on discrete and continuous
// parameters, and z's fine-edit dialog, replaced safely while its close is
// posted; the end of the pad's modes (its host window going) ends a drag
// and a held key and closes the dialog, writing nothing.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/GUI/SkinWidgets/CParamScratchPad.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CParamScratchPad;

/// A pad of 80 x 60 on a host at (30, 20) over x, y and z, each 0..1 at 0.5
/// with default 0.
struct CPadFixture {
  explicit CPadFixture(bool withZ = true) {
    for (auto* p : {x.get(), y.get(), z.get()})
      p->GetEditableInfo().SetDefault(0);
    pad = std::make_unique<CParamScratchPad>(x.get(), y.get(), withZ ? z.get() : nullptr);
    pad->SetFineEditEnabled(withZ);
    pad->SetPosition({30, 20});
    pad->SetSize({80, 60});
    pad->AttachToHost(&scene.parentWidget, nullptr);
  }
  GUI::IMouseTarget& Mouse() { return *pad->GetMouseTarget(); }
  GUI::IKeyboardTarget& Keys() { return *pad->GetKeyboardTarget(); }
  CInput At(int px, int py, bool shift = false) {
    CInput e(px, py);
    e.shift = shift;
    return e;
  }
  void Press(const CInput& key) {
    CInput e = key;
    Keys().OnKeyDown(e);
    Keys().OnKeyUp(e);
  }
  CControlsScene scene;
  std::unique_ptr<DataModel::Objects::CCaptureParam> x = MakeParam(0, 1, 0.5), y = MakeParam(0, 1, 0.5),
                                                     z = MakeParam(0, 1, 0.5);
  std::unique_ptr<CParamScratchPad> pad;
};

TEST(ScratchPadTest, ADragMovesXAcrossAndYUpAndShiftSwitchesScaleWithoutAJump) {
  struct Step {
    int px, py;
    bool shift;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps; // the first is the press
  };
  const Case cases[] = {
      {"plain", {{10, 30, false}, {20, 30, false}, {30, 20, false}}},
      {"Shift on midway", {{10, 30, false}, {20, 30, false}, {30, 25, true}, {50, 10, true}}},
      {"Shift off midway", {{10, 30, true}, {30, 30, true}, {40, 20, false}, {45, 18, false}}},
      {"Shift on and off", {{0, 40, false}, {8, 36, false}, {16, 32, true}, {24, 28, false}, {26, 27, true}}},
  };
  for (const Case& c : cases) {
    CPadFixture f;
    CParamRecorder rx(*f.x);
    CInput down = f.At(c.steps[0].px, c.steps[0].py, c.steps[0].shift);
    f.Mouse().OnLeftButtonDown(down);
    EXPECT_TRUE(f.pad->GetMouseControl().IsDragging());
    // Each step moves by its own pixels at the scale in force: 1/40 per
    // pixel, a tenth of that with Shift.
    double ex = 0.5, ey = 0.5;
    for (std::size_t i = 1; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const Step& last = c.steps[i - 1];
      const double scale = (s.shift ? 0.1 : 1.0) / 40;
      ex += (s.px - last.px) * scale;
      ey += (last.py - s.py) * scale;
      CInput e = f.At(s.px, s.py, s.shift);
      EXPECT_TRUE(f.Mouse().OnMouseDrag(e));
      EXPECT_NEAR(f.x->GetValue(), std::clamp(ex, 0.0, 1.0), 1e-12) << c.what << ", step " << i;
      EXPECT_NEAR(f.y->GetValue(), std::clamp(ey, 0.0, 1.0), 1e-12) << c.what << ", step " << i;
    }
    CInput up = f.At(c.steps.back().px, c.steps.back().py);
    f.Mouse().OnLeftButtonUp(up);
    EXPECT_FALSE(f.pad->GetMouseControl().IsDragging());
    EXPECT_EQ(std::count(rx.log.begin(), rx.log.end(), "begin"), 1) << c.what;
    EXPECT_EQ(rx.log.back(), "end") << c.what;
    EXPECT_DOUBLE_EQ(f.z->GetValue(), 0.5) << c.what;
  }
}

TEST(ScratchPadTest, TheResetModifierResetsAllThreeAndStartsNoDrag) {
  CPadFixture f;
  f.pad->SetResetModifier(GUI::kModifierControl);
  CInput ctrl = f.At(5, 5);
  ctrl.ctrl = true;
  f.Mouse().OnLeftButtonDown(ctrl);
  EXPECT_FALSE(f.pad->GetMouseControl().IsDragging());
  for (auto* p : {f.x.get(), f.y.get(), f.z.get()}) {
    EXPECT_DOUBLE_EQ(p->GetValue(), 0);
    EXPECT_FALSE(p->IsCapturing());
  }
  f.Mouse().OnLeftButtonUp(ctrl);
  CInput alt = f.At(5, 5);
  alt.alt = true;
  f.Mouse().OnLeftButtonDown(alt); // Alt is no reset with Ctrl chosen: a drag
  EXPECT_TRUE(f.pad->GetMouseControl().IsDragging());
  CInput moved = f.At(25, 5);
  f.Mouse().OnMouseDrag(moved);
  EXPECT_DOUBLE_EQ(f.x->GetValue(), 0.5);
  f.Mouse().OnLeftButtonUp(moved);
  // The right button resets too, in a gesture held until its release.
  f.Mouse().OnRightButtonDown(moved);
  EXPECT_DOUBLE_EQ(f.x->GetValue(), 0);
  EXPECT_TRUE(f.x->IsCapturing());
  f.Mouse().OnRightButtonUp(moved);
  EXPECT_FALSE(f.x->IsCapturing());
}

TEST(ScratchPadTest, KeysAndTheWheelStepByPositionsOrByTheRange) {
  struct Case {
    const char* what;
    int positions; // of all three; -1 continuous
    CInput input;
    bool wheel;
    double x, y, z; // afterwards, from 0.5 each
  };
  auto wheel = [](int notches, bool shift = false) {
    CInput e;
    e.notches = notches;
    e.shift = shift;
    return e;
  };
  const Case cases[] = {
      {"Right, 5 positions", 5, Key(GUI::kKeyRight), false, 0.75, 0.5, 0.5},
      {"Left, continuous", -1, Key(GUI::kKeyLeft), false, 0.475, 0.5, 0.5},
      {"Up", -1, Key(GUI::kKeyUp), false, 0.5, 0.525, 0.5},
      {"Down with Shift", -1, Key(GUI::kKeyDown, true), false, 0.5, 0.4975, 0.5},
      {"Page Up", -1, Key(GUI::kKeyPageUp), false, 0.5, 0.5 + 5.0 / 40, 0.5},
      {"Page Down, 5 positions", 5, Key(GUI::kKeyPageDown), false, 0.5, 0, 0.5},
      {"+ repeated 2", -1, Key(GUI::kKeyCharacter, false, 2), false, 0.5, 0.5, 0.55},
      {"wheel, 5 positions", 5, wheel(1), true, 0.5, 0.5, 0.75},
      {"wheel, 5 positions, down", 5, wheel(-1), true, 0.5, 0.5, 0.25},
      // Fine mode multiplies a discrete count by the fine factor: 41 positions.
      {"wheel with Shift, 5 positions", 5, wheel(-1, true), true, 0.5, 0.5, 0.475},
      {"wheel, continuous", -1, wheel(2), true, 0.5, 0.5, 0.55},
      {"wheel with Shift, continuous", -1, wheel(4, true), true, 0.5, 0.5, 0.51},
      {"wheel, one position", 1, wheel(3), true, 0.5, 0.5, 0.5},
      {"Right, one position", 1, Key(GUI::kKeyRight), false, 0.5, 0.5, 0.5},
  };
  for (Case c : cases) {
    CPadFixture f;
    if (c.positions > 0)
      for (auto* control : {&f.pad->GetXControl(), &f.pad->GetYControl(), &f.pad->GetZControl()})
        control->SetPositionsCount(c.positions);
    if (std::string(c.what).rfind("+", 0) == 0)
      c.input.character = '+';
    if (c.wheel) {
      f.Mouse().OnMouseWheel(c.input);
    } else {
      EXPECT_TRUE(f.Keys().AcceptsKey(c.input)) << c.what;
      f.Press(c.input);
    }
    EXPECT_NEAR(f.x->GetValue(), c.x, 1e-12) << c.what;
    EXPECT_NEAR(f.y->GetValue(), c.y, 1e-12) << c.what;
    EXPECT_NEAR(f.z->GetValue(), c.z, 1e-12) << c.what;
    for (auto* p : {f.x.get(), f.y.get(), f.z.get()})
      EXPECT_FALSE(p->IsCapturing()) << c.what;
  }
}

TEST(ScratchPadTest, DResetsAllThreeAndPlusRaisesAReversedZToo) {
  CPadFixture f;
  f.pad->GetZControl().GetViewerConfig().SetReverse(true);
  f.Press(Char('+')); // a step down the reversed position: the value goes up
  EXPECT_NEAR(f.z->GetValue(), 0.525, 1e-12);
  f.Press(Char('-'));
  f.Press(Char('-'));
  EXPECT_NEAR(f.z->GetValue(), 0.475, 1e-12);
  f.Press(Char('d'));
  EXPECT_DOUBLE_EQ(f.x->GetValue(), 0);
  EXPECT_DOUBLE_EQ(f.y->GetValue(), 0);
  EXPECT_DOUBLE_EQ(f.z->GetValue(), 0);
}

TEST(ScratchPadTest, TheEndOfItsModesEndsADragAndAHeldKeyAndClosesZsDialogWritingNothing) {
  CPadFixture f;
  CParamRecorder rx(*f.x), rz(*f.z);
  // A drag under way, then z's dialog opened by a double click over it.
  CInput down = f.At(10, 30);
  f.Mouse().OnLeftButtonDown(down);
  CInput move = f.At(20, 30);
  f.Mouse().OnMouseDrag(move);
  CInput dbl = f.At(20, 30);
  f.Mouse().OnLeftButtonDoubleClick(dbl);
  f.scene.Pump();
  ASSERT_NE(f.pad->GetMouseControl().GetFineEditDialog(), nullptr);
  ASSERT_TRUE(f.x->IsCapturing());
  ASSERT_TRUE(f.z->IsCapturing());
  const double x = f.x->GetValue(), z = f.z->GetValue();
  static_cast<GUI::ICancelModeTarget&>(f.pad->GetMouseControl()).OnCancelMode();
  f.scene.Pump();
  EXPECT_FALSE(f.pad->GetMouseControl().IsDragging());
  EXPECT_EQ(f.pad->GetMouseControl().GetFineEditDialog(), nullptr);
  EXPECT_FALSE(f.x->IsCapturing());
  EXPECT_FALSE(f.y->IsCapturing());
  EXPECT_FALSE(f.z->IsCapturing());
  EXPECT_EQ(rx.log.back(), "end");
  EXPECT_EQ(rz.log, (std::vector<std::string>{"begin", "end"}));
  // A move that still arrives writes nothing.
  CInput late = f.At(40, 10);
  f.Mouse().OnMouseDrag(late);
  EXPECT_DOUBLE_EQ(f.x->GetValue(), x);
  EXPECT_DOUBLE_EQ(f.z->GetValue(), z);
  // A key held down (its step's gesture open until the release).
  CInput plus = Char('+');
  f.Keys().OnKeyDown(plus);
  ASSERT_TRUE(f.z->IsCapturing());
  static_cast<GUI::ICancelModeTarget&>(f.pad->GetKeyboardControl()).OnCancelMode();
  EXPECT_FALSE(f.z->IsCapturing());
}

TEST(ScratchPadTest, WithoutZTheFineEditDialogNeverOpens) {
  CPadFixture f(false);
  CInput e = f.At(5, 5);
  f.Mouse().OnLeftButtonDoubleClick(e);
  f.Press(Char('E'));
  f.scene.Pump();
  EXPECT_EQ(f.pad->GetMouseControl().GetFineEditDialog(), nullptr);
  EXPECT_EQ(f.pad->GetKeyboardControl().GetFineEditDialog(), nullptr);
}

TEST(ScratchPadTest, ZsFineEditDialogOpensAtTheClickOrTheCentreAndIsReplacedSafely) {
  CPadFixture f;
  CParamRecorder rz(*f.z);
  const Core::C2DPoint host = f.scene.parentWidget.GetScreenPosition();
  CInput e = f.At(5, 7);
  f.Mouse().OnLeftButtonDoubleClick(e);
  f.scene.Pump();
  auto* clicked = f.pad->GetMouseControl().GetFineEditDialog();
  ASSERT_NE(clicked, nullptr);
  EXPECT_EQ(clicked->GetPosition(), Core::C2DPoint(host.GetX() + 35, host.GetY() + 27));
  CInput key = Char('e');
  f.Keys().OnKeyDown(key);
  f.scene.Pump();
  auto* first = f.pad->GetKeyboardControl().GetFineEditDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPosition(), Core::C2DPoint(host.GetX() + 30 + 40, host.GetY() + 20 + 30));
  first->CloseIfUnfocused(); // a close is posted ...
  ASSERT_TRUE(first->IsClosePending());
  f.Keys().OnKeyDown(key); // ... and the next "e" comes before it runs
  auto* second = f.pad->GetKeyboardControl().GetFineEditDialog();
  ASSERT_NE(second, nullptr);
  f.scene.Pump(); // the posted close finds no dialog
  EXPECT_TRUE(second->HasHandle());
  f.pad.reset(); // the pad takes its dialogs and their gestures along
  f.scene.Pump();
  EXPECT_FALSE(f.z->IsCapturing());
  EXPECT_EQ(std::count(rz.log.begin(), rz.log.end(), "begin"), std::count(rz.log.begin(), rz.log.end(), "end"));
}

} // namespace
} // namespace Wicker::Testing
