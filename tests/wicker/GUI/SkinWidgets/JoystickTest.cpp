// The image joystick: where its handle sits for the x and y positions and
// the margins, that only the handle is drawn, hit and repainted, that a drag
// across the travel is the whole range whatever the margins, and that
// without z no fine-edit dialog opens.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/GUI/SkinWidgets/CGUIImageParamJoystick.h"

#include <gtest/gtest.h>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUIImageParamJoystick;

/// A joystick of w x h over x and y (0..1), its handle in every state a
/// solid square of `handle` pixels (frame colour 1), or masked to its
/// left half.
struct CStickFixture {
  CStickFixture(int w, int h, int handle, double px, double py, bool halfMask = false)
      : x(MakeParam(0, 1, px)), y(MakeParam(0, 1, py)) {
    image.reset(MakeStrip(handle, handle, 1, true, 1));
    if (halfMask) {
      mask.reset(MakeMask(handle, handle, 0));
      for (int row = 0; row < handle; ++row)
        for (int col = 0; col < handle / 2; ++col)
          std::memset(mask->GetData() + (std::ptrdiff_t(row) * handle + col) * 4, 255, 4);
    }
    stick = std::make_unique<CGUIImageParamJoystick>(x.get(), y.get());
    for (int s = 0; s < 5; ++s)
      stick->GetJoystickGraphics().SetHandleImage(s, image.get(), mask.get());
    stick->SetSize({w, h});
  }
  Core::C2DPoint Handle() { return stick->GetJoystickGraphics().GetHandlePosition(); }

  std::unique_ptr<DataModel::Objects::CCaptureParam> x, y;
  std::unique_ptr<Graphics::CDIBBitmap> image, mask;
  std::unique_ptr<CGUIImageParamJoystick> stick;
};

TEST(JoystickTest, TheHandleSitsWithItsHotSpotBetweenTheMargins) {
  struct Case {
    int w, h, handle, hMargin, vMargin;
    double px, py;
    int left, top;
  };
  const Case cases[] = {
      {100, 100, 21, 10, 0, 0.5, 1, 40, -10},  // the hot spot at 50: left edge 40
      {100, 100, 21, 10, 0, 0, 1, 0, -10},     // hot spot at the margin
      {100, 100, 21, 10, 0, 1, 0, 80, 90},     // ... at width - margin; y 0 at the bottom
      {100, 60, 21, 0, 10, 0.25, 0.5, 15, 20}, // y up: half way is the middle
      {100, 60, 20, 0, 10, 0.3, 0.75, 20, 10}, // truncation of 30 + 0.5, 40 x 0.25 + 0.5
      {101, 61, 21, 5, 5, 0.5, 0.5, 41, 21},   // 91 x 0.5 + 0.5 truncates to 46
  };
  for (const Case& c : cases) {
    CStickFixture f(c.w, c.h, c.handle, c.px, c.py);
    // The margins re-place the handle at once.
    f.stick->GetJoystickGraphics().SetHMargin(c.hMargin);
    f.stick->GetJoystickGraphics().SetVMargin(c.vMargin);
    EXPECT_EQ(f.Handle(), Core::C2DPoint(c.left, c.top)) << c.w << " x " << c.h << " at " << c.px << ", " << c.py;
    EXPECT_EQ(f.stick->GetJoystickGraphics().ComputeHandlePosition(), f.Handle());
  }
}

TEST(JoystickTest, AMoveRepaintsTheOldAndTheNewPlaceOnly) {
  CStickFixture f(100, 100, 21, 0.5, 0.5);
  CInvalidations seen(f.stick->GetJoystickGraphics());
  const Core::C2DPoint before = f.Handle();
  f.x->SetValue(0.75);
  ASSERT_EQ(seen.count, 2);
  EXPECT_EQ(seen.areas[0], Core::C2DRectangle(before, {21, 21}));
  EXPECT_EQ(seen.areas[1], Core::C2DRectangle(f.Handle(), {21, 21}));
  EXPECT_EQ(f.Handle(), Core::C2DPoint(65, 40));
  // A margin or a state repaints everything.
  f.stick->GetJoystickGraphics().SetHMargin(3);
  EXPECT_EQ(seen.last, Core::C2DRectangle(0, 0, 100, 100));
}

TEST(JoystickTest, OnlyTheHandleIsDrawnAndHit) {
  CStickFixture f(60, 40, 10, 0.5, 0.5, true);
  const Core::C2DPoint at = f.Handle();
  EXPECT_EQ(at, Core::C2DPoint(25, 15));
  Graphics::Testing::Canvas canvas(60, 40);
  f.stick->GetJoystickGraphics().Draw(*canvas.surface);
  EXPECT_EQ(canvas.At(at.GetX() + 2, at.GetY() + 2), FrameColor(1));
  EXPECT_EQ(canvas.At(at.GetX() + 9, at.GetY() + 9), FrameColor(1));
  EXPECT_EQ(canvas.Alpha(at.GetX() - 1, at.GetY()), 0);
  EXPECT_EQ(canvas.Alpha(at.GetX() + 10, at.GetY() + 10), 0);
  EXPECT_EQ(canvas.Alpha(5, 5), 0);
  EXPECT_TRUE(f.stick->GetJoystickGraphics().IsTransparent());
  // The mask's opaque left half is hit; its right half and the rest are not.
  auto& g = f.stick->GetJoystickGraphics();
  EXPECT_TRUE(g.HitTest({at.GetX() + 1, at.GetY() + 5}));
  EXPECT_FALSE(g.HitTest({at.GetX() + 7, at.GetY() + 5}));
  EXPECT_FALSE(g.HitTest({5, 5}));
  EXPECT_FALSE(f.stick->HitTest({5, 5}));
  EXPECT_TRUE(f.stick->HitTest({at.GetX() + 1, at.GetY() + 5}));
}

TEST(JoystickTest, ADragAcrossTheTravelIsTheWholeRangeWhateverTheMargins) {
  for (int margin : {0, 10, 30}) {
    CStickFixture f(100, 100, 21, 0, 0);
    f.stick->GetJoystickGraphics().SetHMargin(margin);
    f.stick->GetJoystickGraphics().SetVMargin(margin / 2);
    const int travelX = 100 - 2 * margin, travelY = 100 - margin;
    CInput e(margin, 100 - margin / 2);
    f.stick->GetMouseTarget()->OnLeftButtonDown(e);
    CInput half(margin + travelX / 2, 100 - margin / 2 - travelY / 2);
    f.stick->GetMouseTarget()->OnMouseDrag(half);
    EXPECT_NEAR(f.x->GetValue(), 0.5, 1e-12) << margin;
    EXPECT_NEAR(f.y->GetValue(), 0.5, 1e-12) << margin;
    // The handle's hot spot is under the pointer.
    EXPECT_EQ(f.Handle().GetX() + 10, half.point.GetX()) << margin;
    EXPECT_EQ(f.Handle().GetY() + 10, half.point.GetY()) << margin;
    f.stick->GetMouseTarget()->OnLeftButtonUp(half);
    // No spring: the values stay.
    EXPECT_NEAR(f.x->GetValue(), 0.5, 1e-12);
  }
}

TEST(JoystickTest, WithoutZNoFineEditDialogOpens) {
  CControlsScene scene;
  CStickFixture f(100, 100, 21, 0.5, 0.5);
  f.stick->AttachToHost(&scene.parentWidget, nullptr);
  f.stick->SetFineEditEnabled(false);
  CInput e(50, 50);
  f.stick->GetMouseTarget()->OnLeftButtonDoubleClick(e);
  CInput key = Char('e');
  f.stick->GetKeyboardTarget()->OnKeyDown(key);
  scene.Pump();
  EXPECT_EQ(f.stick->GetMouseControl().GetFineEditDialog(), nullptr);
  EXPECT_EQ(f.stick->GetKeyboardControl().GetFineEditDialog(), nullptr);
}

} // namespace
} // namespace Wicker::Testing
