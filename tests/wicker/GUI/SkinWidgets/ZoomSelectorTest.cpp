// The pointer pads: the mouse coordinates pad writing where the pointer
// hovers, the rectangle outline drawer, and the zoom selector turning a
// dragged band into zooms and offsets, clamped to the content and to the
// zoom parameters' ranges, with its reset gestures; the end of its mode
// (its host window going) drops a band being dragged.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/GUI/SkinWidgets/CGUIXYZoomSelector.h"

#include <gtest/gtest.h>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUIParamMouseCoordinates;
using DataModel::GUIWidgets::CGUIXYZoomSelector;

TEST(MouseCoordinatesTest, ThePointerWritesItsPlaceAcrossAndUpInsideThePadOnly) {
  struct Case {
    int w, h, px, py;
    double x, y; // afterwards, from 0.5 each
  };
  const Case cases[] = {
      {101, 51, 0, 50, 0, 0},       {101, 51, 100, 0, 1, 1},     {101, 51, 25, 10, 0.25, 0.8},
      {1, 51, 0, 25, 0.5, 0.5},     {101, 1, 50, 0, 0.5, 0.5}, // one pixel: that axis is never written
      {101, 51, 101, 10, 0.5, 0.5}, {101, 51, 10, 51, 0.5, 0.5}, {101, 51, -1, 10, 0.5, 0.5}, // outside
  };
  for (const Case& c : cases) {
    auto x = MakeParam(0, 1, 0.5), y = MakeParam(0, 1, 0.5);
    CGUIParamMouseCoordinates pad(x.get(), y.get());
    pad.SetSize({c.w, c.h});
    CInput e(c.px, c.py);
    pad.GetMouseTarget()->OnMouseMove(e);
    EXPECT_NEAR(x->GetValue(), c.w == 1 ? 0.5 : c.x, 1e-12) << c.w << " x " << c.h << " at " << c.px << ", " << c.py;
    EXPECT_NEAR(y->GetValue(), c.h == 1 ? 0.5 : c.y, 1e-12) << c.w << " x " << c.h << " at " << c.px << ", " << c.py;
    EXPECT_FALSE(x->IsCapturing());
  }
  // One parameter only: the other control is unbound and does nothing.
  auto x = MakeParam(0, 10, 5);
  CGUIParamMouseCoordinates pad(x.get(), nullptr);
  pad.SetSize({11, 11});
  CInput e(3, 3);
  pad.GetMouseTarget()->OnMouseMove(e);
  EXPECT_DOUBLE_EQ(x->GetValue(), 3);
}

TEST(RectangleGraphicsTest, TheOutlineLiesOnTheOutermostPixels) {
  Graphics::C2DRectangleGraphics band;
  band.SetSize({6, 4});
  band.SetColor({255, 0, 0});
  Graphics::Testing::Canvas canvas(8, 6);
  band.Draw(*canvas.surface);
  for (int px = 0; px < 6; ++px) {
    EXPECT_EQ(canvas.At(px, 0), 0xFFFF0000u) << px;
    EXPECT_EQ(canvas.At(px, 3), 0xFFFF0000u) << px;
  }
  EXPECT_EQ(canvas.At(0, 2), 0xFFFF0000u);
  EXPECT_EQ(canvas.At(5, 2), 0xFFFF0000u);
  EXPECT_EQ(canvas.Alpha(2, 1), 0); // inside
  EXPECT_EQ(canvas.Alpha(6, 1), 0); // outside
  EXPECT_EQ(canvas.Alpha(2, 4), 0);
  // Translucent at half opacity, and setting it repaints nothing itself.
  CInvalidations seen(band);
  EXPECT_TRUE(band.SetOpacity(0.5));
  EXPECT_EQ(seen.count, 0);
  Graphics::Testing::Canvas half(8, 6);
  band.Draw(*half.surface);
  EXPECT_NEAR(half.Alpha(0, 0), 128, 1);
  // The same colour again invalidates nothing; another one the whole area.
  band.SetColor({255, 0, 0});
  EXPECT_EQ(seen.count, 0);
  band.SetColor({0, 255, 0});
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.last, Core::C2DRectangle(0, 0, 6, 4));
  // No area, or a line of one dimension 0: nothing drawn.
  for (Core::C2DSize size : {Core::C2DSize(0, 0), Core::C2DSize(5, 0), Core::C2DSize(0, 3)}) {
    Graphics::Testing::Canvas empty(8, 6);
    band.SetSize(size);
    band.Draw(*empty.surface);
    for (int py = 0; py < 6; ++py)
      for (int px = 0; px < 8; ++px)
        EXPECT_EQ(empty.Alpha(px, py), 0);
  }
}

/// A 400 x 300 selector over the pointer's x and y and four view
/// parameters: zooms 1..16 (default 1), offsets 0..1 (default 0).
struct CSelectorFixture {
  explicit CSelectorFixture(double maxZoom = 16) {
    xZoom = MakeParam(1, maxZoom, 1);
    yZoom = MakeParam(1, maxZoom, 1);
    for (auto* p : {xZoom.get(), yZoom.get()})
      p->GetEditableInfo().SetDefault(1);
    selector =
        std::make_unique<CGUIXYZoomSelector>(x.get(), y.get(), xZoom.get(), yZoom.get(), xOffset.get(), yOffset.get());
    selector->SetSize({400, 300});
  }
  void Band(Core::C2DPoint from, Core::C2DPoint to) {
    CInput down(from.GetX(), from.GetY());
    selector->GetMouseTarget()->OnLeftButtonDown(down);
    CInput drag(to.GetX(), to.GetY());
    selector->GetMouseTarget()->OnMouseDrag(drag);
    selector->GetMouseTarget()->OnLeftButtonUp(drag);
  }
  std::unique_ptr<DataModel::Objects::CCaptureParam> x = MakeParam(0, 1, 0), y = MakeParam(0, 1, 0);
  std::unique_ptr<DataModel::Objects::CCaptureParam> xZoom, yZoom;
  std::unique_ptr<DataModel::Objects::CCaptureParam> xOffset = MakeParam(0, 1, 0), yOffset = MakeParam(0, 1, 0);
  std::unique_ptr<CGUIXYZoomSelector> selector;
};

TEST(ZoomSelectorTest, ABandBecomesTheNewView) {
  struct Case {
    const char* what;
    Core::C2DPoint from, to;
    double maxZoom;
    double xZoom, yZoom, xOffset, yOffset;
  };
  const double q = 2 * 100.0 / 399 - 0.5, r = 2 * (1 - 75.0 / 299) - 0.5;
  const Case cases[] = {
      {"the top-left quarter", {0, 0}, {200, 150}, 16, 2, 2, q, r},
      {"dragged backwards", {200, 150}, {0, 0}, 16, 2, 2, q, r},
      {"a click: factors 1, no offsets", {120, 80}, {120, 80}, 16, 1, 1, 0, 0},
      {"a band of one pixel across", {50, 50}, {51, 200}, 16, 1, 2, 0, (2 * (1 - 125.0 / 299) - 0.5)},
      // Beyond the content: clamped to (399, 299) first, a band of 299 x 199.
      {"beyond the pad",
       {100, 100},
       {700, 500},
       16,
       400.0 / 299,
       300.0 / 199,
       (400.0 / 299 * (249.5 / 399) - 0.5) / (400.0 / 299 - 1),
       (300.0 / 199 * (1 - 199.5 / 299) - 0.5) / (300.0 / 199 - 1)},
      // A zoom of at most 4 caps 8 and centres from the capped value.
      {"capped zoom", {0, 0}, {50, 0}, 4, 4, 1, (4 * (25.0 / 399) - 0.5) / 3, 0},
  };
  for (const Case& c : cases) {
    CSelectorFixture f(c.maxZoom);
    CParamRecorder rz(*f.xZoom);
    f.Band(c.from, c.to);
    EXPECT_NEAR(f.xZoom->GetValue(), c.xZoom, 1e-9) << c.what;
    EXPECT_NEAR(f.yZoom->GetValue(), c.yZoom, 1e-9) << c.what;
    EXPECT_NEAR(f.xOffset->GetValue(), std::clamp(c.xOffset, 0.0, 1.0), 1e-9) << c.what;
    EXPECT_NEAR(f.yOffset->GetValue(), std::clamp(c.yOffset, 0.0, 1.0), 1e-9) << c.what;
    EXPECT_FALSE(f.selector->GetMouseControl().IsDragging()) << c.what;
    EXPECT_FALSE(f.xZoom->IsCapturing()) << c.what;
    EXPECT_EQ(rz.log.front(), "begin") << c.what;
    EXPECT_EQ(rz.log.back(), "end") << c.what;
    // The band is gone: an empty selection at the release point.
    EXPECT_EQ(f.selector->GetSelectorGraphics().GetBand().GetSize(), Core::C2DSize(0, 0)) << c.what;
  }
  // The numbers the view of the quarter gives.
  EXPECT_NEAR(q, 0.00125, 1e-5);
  EXPECT_NEAR(r, 0.998, 1e-3);
}

TEST(ZoomSelectorTest, TheEndOfItsModeDropsTheBandAndEndsTheGestureWritingNothing) {
  CSelectorFixture f;
  CParamRecorder rz(*f.xZoom);
  CInput down(0, 0);
  f.selector->GetMouseTarget()->OnLeftButtonDown(down);
  CInput drag(200, 150);
  f.selector->GetMouseTarget()->OnMouseDrag(drag);
  ASSERT_TRUE(f.xZoom->IsCapturing());
  static_cast<GUI::ICancelModeTarget&>(f.selector->GetMouseControl()).OnCancelMode();
  EXPECT_FALSE(f.selector->GetMouseControl().IsDragging());
  EXPECT_FALSE(f.xZoom->IsCapturing());
  EXPECT_EQ(rz.log, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(f.selector->GetSelectorGraphics().GetBand().GetSize(), Core::C2DSize(0, 0));
  // The release that may still come applies nothing.
  f.selector->GetMouseTarget()->OnLeftButtonUp(drag);
  EXPECT_DOUBLE_EQ(f.xZoom->GetValue(), 1);
  EXPECT_DOUBLE_EQ(f.xOffset->GetValue(), 0);
}

TEST(ZoomSelectorTest, TheBandFollowsTheDragAndThePointerIsReported) {
  CSelectorFixture f;
  CInvalidations seen(f.selector->GetSelectorGraphics());
  CInput down(10, 20);
  f.selector->GetMouseTarget()->OnLeftButtonDown(down);
  CInput drag(4, 60);
  EXPECT_TRUE(f.selector->GetMouseTarget()->OnMouseDrag(drag));
  EXPECT_EQ(f.selector->GetSelectorGraphics().GetSelection(), Core::C2DRectangle(4, 20, 6, 40));
  ASSERT_GE(seen.count, 2);
  EXPECT_EQ(seen.last, Core::C2DRectangle(4, 20, 6, 40));
  EXPECT_NEAR(f.x->GetValue(), 4.0 / 399, 1e-12);
  EXPECT_NEAR(f.y->GetValue(), (299.0 - 60) / 299, 1e-12);
  // The same band again repaints nothing.
  const int before = seen.count;
  f.selector->GetSelectorGraphics().SetSelection(Core::C2DRectangle(4, 20, 6, 40));
  EXPECT_EQ(seen.count, before);
  f.selector->GetMouseTarget()->OnLeftButtonUp(drag);
}

TEST(ZoomSelectorTest, TheResetModifierAndTheRightButtonResetTheView) {
  for (int gesture = 0; gesture < 2; ++gesture) {
    CSelectorFixture f;
    f.selector->GetMouseControl().SetResetModifier(GUI::kModifierControl);
    f.xZoom->SetValue(3);
    f.yZoom->SetValue(5);
    f.xOffset->SetValue(0.3);
    f.yOffset->SetValue(0.7);
    CInput e(10, 10);
    if (gesture == 0) {
      e.ctrl = true;
      f.selector->GetMouseTarget()->OnLeftButtonDown(e);
      EXPECT_FALSE(f.selector->GetMouseControl().IsDragging());
      f.selector->GetMouseTarget()->OnLeftButtonUp(e);
    } else {
      f.selector->GetMouseTarget()->OnRightButtonDown(e);
      EXPECT_TRUE(f.xZoom->IsCapturing());
      f.selector->GetMouseTarget()->OnRightButtonUp(e);
    }
    EXPECT_DOUBLE_EQ(f.xZoom->GetValue(), 1) << gesture;
    EXPECT_DOUBLE_EQ(f.yZoom->GetValue(), 1) << gesture;
    EXPECT_DOUBLE_EQ(f.xOffset->GetValue(), 0) << gesture;
    EXPECT_DOUBLE_EQ(f.yOffset->GetValue(), 0) << gesture;
    EXPECT_FALSE(f.xZoom->IsCapturing()) << gesture;
  }
  // Alt with Ctrl chosen is an ordinary band.
  CSelectorFixture f;
  f.selector->GetMouseControl().SetResetModifier(GUI::kModifierControl);
  CInput alt(0, 0);
  alt.alt = true;
  f.selector->GetMouseTarget()->OnLeftButtonDown(alt);
  EXPECT_TRUE(f.selector->GetMouseControl().IsDragging());
}

} // namespace
} // namespace Wicker::Testing
