// The linear meter and slider: where bar and thumb sit for sizes, margins,
// centres and values, the natural size and its inverse, the three
// rectangles a value change repaints, the state images, a burst of writes
// from another thread shown once, and the slider's jump on a bar press,
// its drag, keys and reset with one gesture each and its pixel range that
// follows the bar.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamLinearMeter.h"
#include "Wicker/GUI/SkinWidgets/CSkinLinearParamSlider.h"
#include "Wicker/Graphics/CColorDrawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using DataModel::GUIWidgets::CSkinLinearParamSlider;
using DataModel::GUIWidgets::TGUISkinParamLinearMeterGraphics;

/// Solid images for every state of a linear graphics: bar w x h (normal in
/// colour 0, lit in colour 1; state 0 in colours 5 and 6), thumb in colour 2.
struct CArt {
  template <int N> void Fill(TGUISkinParamLinearMeterGraphics<N>& g, int tw, int th, int uw, int uh) {
    bitmaps.emplace_back(MakeStrip(tw, th, 1, true, 0));
    bitmaps.emplace_back(MakeStrip(tw, th, 1, true, 1));
    bitmaps.emplace_back(MakeStrip(uw, uh, 1, true, 2));
    bitmaps.emplace_back(MakeStrip(tw, th, 1, true, 5));
    bitmaps.emplace_back(MakeStrip(tw, th, 1, true, 6));
    const std::size_t b = bitmaps.size() - 5;
    for (int s = 0; s < N; ++s) {
      g.GetTrackNormalImages().SetImage(s, bitmaps[b + (s == 0 ? 3 : 0)].get(), nullptr);
      g.GetTrackSelectedImages().SetImage(s, bitmaps[b + (s == 0 ? 4 : 1)].get(), nullptr);
      if (uw > 0 && uh > 0)
        g.GetThumbImages().SetImage(s, bitmaps[b + 2].get(), nullptr);
    }
    g.FitSizeToImages();
  }
  std::vector<std::unique_ptr<Graphics::CDIBBitmap>> bitmaps;
};

struct Geometry {
  bool horizontal;
  int tw, th, uw, uh, before, after;
  Core::C2DPoint trackCenter, thumbCenter;
  float value;
  Core::C2DSize natural;
  Core::C2DPoint origin, thumb;
};

const Geometry kGeometries[] = {
    // an 11-pixel thumb centred on 5 over a 100-pixel bar, no margins:
    // 10 pixels longer than the bar, the thumb's far edge on the widget's
    {true, 100, 10, 11, 20, 0, 0, {-1, -1}, {-1, -1}, 0.0f, {110, 20}, {5, 5}, {0, 0}},
    {true, 100, 10, 11, 20, 0, 0, {-1, -1}, {-1, -1}, 1.0f, {110, 20}, {5, 5}, {99, 0}},
    {false, 10, 100, 20, 11, 0, 0, {-1, -1}, {-1, -1}, 1.0f, {20, 110}, {5, 5}, {0, 0}}, // 1 at the top
    {false, 10, 100, 20, 11, 0, 0, {-1, -1}, {-1, -1}, 0.0f, {20, 110}, {5, 5}, {0, 99}},
    // margins wider than the thumb's half: no overhang
    {true, 100, 10, 11, 20, 10, 10, {-1, -1}, {-1, -1}, 0.0f, {100, 20}, {0, 5}, {5, 0}},
    {true, 100, 10, 11, 20, 10, 10, {-1, -1}, {-1, -1}, 0.5f, {100, 20}, {0, 5}, {45, 0}},
    {true, 100, 10, 11, 20, 10, 10, {-1, -1}, {-1, -1}, 1.0f, {100, 20}, {0, 5}, {84, 0}},
    {false, 10, 100, 20, 11, 4, 10, {-1, -1}, {-1, -1}, 0.0f, {20, 101}, {5, 0}, {0, 90}},
    // a thumb larger than the bar
    {true, 10, 10, 30, 30, 0, 0, {-1, -1}, {-1, -1}, 0.0f, {39, 30}, {14, 10}, {0, 0}},
    {true, 10, 10, 30, 30, 0, 0, {-1, -1}, {-1, -1}, 1.0f, {39, 30}, {14, 10}, {9, 0}},
    // no thumb: the bar alone
    {false, 10, 100, 0, 0, 10, 10, {-1, -1}, {-1, -1}, 0.5f, {10, 100}, {0, 0}, {4, 50}},
    // given centres: the hot spot (3, 0) of the thumb on column 2 of the bar
    {false, 10, 100, 20, 11, 0, 0, {2, -1}, {3, 0}, 1.0f, {20, 110}, {1, 0}, {0, 0}},
    // margins longer than the bar: no travel
    {true, 10, 10, 11, 20, 8, 8, {-1, -1}, {-1, -1}, 1.0f, {10, 20}, {0, 5}, {3, 0}},
};

TEST(LinearMeterTest, GeometryOfBarAndThumb) {
  for (const Geometry& c : kGeometries) {
    auto param = MakeParam(0, 1, c.value);
    CGUIImageParamLinearMeter meter(param.get());
    auto& g = meter.GetMeterGraphics();
    g.SetHorizontal(c.horizontal);
    g.SetMarginBefore(c.before);
    g.SetMarginAfter(c.after);
    g.SetTrackCenter(c.trackCenter);
    g.SetThumbCenter(c.thumbCenter);
    CArt art;
    art.Fill(g, c.tw, c.th, c.uw, c.uh);
    const std::string what = std::string(c.horizontal ? "horizontal " : "vertical ") + std::to_string(c.tw) + "x" +
                             std::to_string(c.th) + " thumb " + std::to_string(c.uw) + "x" + std::to_string(c.uh) +
                             " margins " + std::to_string(c.before) + "/" + std::to_string(c.after) + " at " +
                             std::to_string(c.value);
    EXPECT_EQ(g.GetNaturalSize(), c.natural) << what;
    EXPECT_EQ(meter.GetSize(), c.natural) << what;
    EXPECT_EQ(g.GetTrackOrigin(), c.origin) << what;
    EXPECT_EQ(g.GetThumbPosition(), c.thumb) << what;

    // The size shared out: the inverse of the natural size along the axis,
    // never below 0; across the axis the bar keeps its extent.
    const int along = c.horizontal ? c.tw : c.th;
    auto trackLength = [&] {
      return c.horizontal ? g.GetTrack().GetSize().GetWidth() : g.GetTrack().GetSize().GetHeight();
    };
    const Core::C2DSize longer = c.horizontal ? Core::C2DSize(c.natural.GetWidth() + 20, c.natural.GetHeight() + 7)
                                              : Core::C2DSize(c.natural.GetWidth() + 7, c.natural.GetHeight() + 20);
    meter.SetSize(longer);
    EXPECT_EQ(trackLength(), along + 20) << what;
    EXPECT_EQ(c.horizontal ? g.GetTrack().GetSize().GetHeight() : g.GetTrack().GetSize().GetWidth(),
              c.horizontal ? c.th : c.tw)
        << what;
    meter.SetSize(Core::C2DSize(1, 1)); // shorter than the thumb's overhang: no bar
    const int overhang = (c.horizontal ? c.natural.GetWidth() : c.natural.GetHeight()) - along;
    EXPECT_EQ(trackLength(), std::max(0, 1 - overhang)) << what;
    meter.SetSize(c.natural);
    EXPECT_EQ(trackLength(), along) << what;
    EXPECT_EQ(g.GetThumbPosition(), c.thumb) << what;
  }
}

TEST(LinearMeterTest, DrawsBarThenThumbAndKnowsWhenItIsTransparent) {
  auto param = MakeParam(0, 1, 0.5);
  CGUIImageParamLinearMeter meter(param.get()); // vertical by default
  auto& g = meter.GetMeterGraphics();
  CArt art;
  art.Fill(g, 10, 100, 20, 11);
  ASSERT_EQ(meter.GetSize(), Core::C2DSize(20, 110));
  Graphics::Testing::Canvas canvas(20, 110);
  g.Draw(*canvas.surface);
  // Bar at (5, 5): 50 rows unlit above 50 lit; the thumb (hot spot row
  // 5 + 50) over the bar; the corners around the bar stay empty.
  EXPECT_EQ(canvas.At(7, 10), FrameColor(0));
  EXPECT_EQ(canvas.At(7, 100), FrameColor(1));
  EXPECT_EQ(canvas.At(7, 54), FrameColor(2));
  EXPECT_EQ(canvas.At(1, 1), 0u);
  EXPECT_TRUE(g.IsTransparent()); // the thumb reaches beyond the bar
  CGUIImageParamLinearMeter plain(param.get());
  art.Fill(plain.GetMeterGraphics(), 10, 100, 0, 0);
  EXPECT_FALSE(plain.GetMeterGraphics().IsTransparent());
}

TEST(LinearMeterTest, AValueChangeRepaintsOldThumbNewThumbAndBar) {
  auto param = MakeParam(0, 1, 0);
  CGUIImageParamLinearMeter meter(param.get());
  auto& g = meter.GetMeterGraphics();
  g.SetHorizontal(true);
  g.SetMarginBefore(10);
  g.SetMarginAfter(10);
  CArt art;
  art.Fill(g, 100, 10, 11, 20);
  CInvalidations inv(g);
  param->SetValue(0.5);
  EXPECT_EQ(inv.areas, (std::vector<Core::C2DRectangle>{{5, 0, 11, 20}, {45, 0, 11, 20}, {0, 5, 100, 10}}));
  inv.areas.clear();
  // Reversing re-reads the value at the same position.
  meter.GetViewer().GetViewerConfig().SetReverse(true);
  EXPECT_EQ(inv.areas.size(), 3u);
  EXPECT_TRUE(g.GetTrack().IsReverse());
  // The state: images of state 0 when disabled, 1 again when enabled.
  inv.areas.clear();
  meter.SetEnabled(false);
  EXPECT_EQ(g.GetTrack().GetImageIndex(), 0);
  EXPECT_EQ(g.GetThumb().GetImageIndex(), 0);
  EXPECT_EQ(inv.areas.size(), 2u); // the thumb where it is and the bar
  meter.SetEnabled(true);
  EXPECT_EQ(g.GetTrack().GetImageIndex(), 1);
}

TEST(LinearMeterTest, ABurstOfWritesFromAnotherThreadIsShownOnce) {
  CWidgetScene scene; // the viewer's thread is a UI thread: other writers post to it
  auto param = MakeParam(0, 1, 0);
  CGUIImageParamLinearMeter meter(param.get());
  CArt art;
  art.Fill(meter.GetMeterGraphics(), 10, 100, 20, 11);
  CInvalidations inv(meter.GetMeterGraphics());
  std::thread writer([&] {
    for (int i = 1; i <= 1000; ++i)
      param->SetValue(i / 1000.0);
  });
  writer.join();
  EXPECT_EQ(inv.count, 0); // nothing repainted from the writer's thread
  scene.Pump();
  EXPECT_EQ(inv.count, 3); // one announcement for the thousand writes
  EXPECT_FLOAT_EQ(meter.GetMeterGraphics().GetTrack().GetValue(), 1.0f);
}

/// A horizontal slider over a continuous parameter of [0, 1] at 0.3: bar
/// 100 x 10 at (5, 5), thumb 11 x 20 (at x 30 for 0.3).
struct CSliderFixture {
  explicit CSliderFixture(bool horizontal = true, int before = 0, int after = 0)
      : param(MakeParam(0, 1, 0.3)), recorder(*param) {
    param->GetEditableInfo().SetDefault(0.25);
    slider.GetControl().Connect(param.get());
    slider.GetControl().SetPositionsCount(-1);
    slider.SetOrientation(horizontal);
    slider.GetSliderGraphics().SetMarginBefore(before);
    slider.GetSliderGraphics().SetMarginAfter(after);
    if (horizontal)
      art.Fill(slider.GetSliderGraphics(), 100, 10, 11, 20);
    else
      art.Fill(slider.GetSliderGraphics(), 10, 100, 20, 11);
    slider.SetPosition({40, 30});
    recorder.log.clear();
  }
  GUI::IMouseTarget& Mouse() { return *slider.GetMouseTarget(); }
  int Count(const char* what) const { return int(std::count(recorder.log.begin(), recorder.log.end(), what)); }
  void Press(int x, int y, bool alt = false) {
    CInput e(x, y);
    e.alt = alt;
    Mouse().OnLeftButtonDown(e);
  }
  void DragTo(int x, int y) {
    CInput e(x, y);
    Mouse().OnMouseDrag(e);
  }
  void Release(int x, int y) {
    CInput e(x, y);
    Mouse().OnLeftButtonUp(e);
  }
  double Value() const { return param->GetValue(); }

  std::unique_ptr<DataModel::Objects::CCaptureParam> param;
  CParamRecorder recorder;
  CSkinLinearParamSlider slider;
  CArt art;
};

TEST(LinearSliderTest, APressOnTheThumbKeepsTheValueAndTheDragFollowsThePointer) {
  CSliderFixture f;
  EXPECT_EQ(f.slider.GetSliderGraphics().GetThumbPosition(), Core::C2DPoint(30, 0));
  EXPECT_DOUBLE_EQ(f.slider.GetMouseControl().GetPixelRange(), 100);
  f.Press(35, 10);
  EXPECT_DOUBLE_EQ(f.Value(), 0.3);
  f.DragTo(85, 12); // 50 of 100 pixels
  EXPECT_NEAR(f.Value(), 0.8, 1e-9);
  // The thumb follows the pointer: 49 of its 99 pixels of travel further on.
  EXPECT_EQ(f.slider.GetSliderGraphics().GetThumbPosition(), Core::C2DPoint(79, 0));
  f.Release(85, 12);
  EXPECT_EQ(f.Count("begin"), 1);
  EXPECT_EQ(f.Count("end"), 1);
  EXPECT_EQ(f.recorder.log.front(), "begin");
  EXPECT_EQ(f.recorder.log.back(), "end");
}

TEST(LinearSliderTest, APressOnTheBarJumpsThenDragsInOneGesture) {
  struct Case {
    bool horizontal;
    int before, after;
    Core::C2DPoint press;
    double position;
  };
  const Case cases[] = {
      {true, 0, 0, {5, 10}, 0.0},                                 // the bar's first pixel
      {true, 0, 0, {55, 10}, 0.5},                                // halfway along
      {true, 0, 0, {108, 10}, 1.0},                               // past the bar's end: clamped
      {true, 0, 0, {1, 10}, 0.0},                                 // before its start: clamped
      {true, 10, 10, {10, 10}, 0.0},                              // margins: travel starts after the first
      {true, 10, 10, {50, 10}, 0.5}, {false, 0, 0, {10, 5}, 1.0}, // vertical: the top is 1
      {false, 0, 0, {10, 55}, 0.5},  {false, 0, 0, {10, 104}, 0.01}, {false, 10, 10, {10, 90}, 0.0},
  };
  for (const Case& c : cases) {
    CSliderFixture f(c.horizontal, c.before, c.after);
    f.Press(c.press.GetX(), c.press.GetY());
    EXPECT_NEAR(f.Value(), c.position, 1e-9) << c.press.GetX() << "," << c.press.GetY();
    EXPECT_TRUE(f.slider.GetPushableState().IsPushed());
    // The drag goes on from the jumped position in the same gesture.
    const int dx = c.horizontal ? 5 : 0, dy = c.horizontal ? 0 : -5;
    f.DragTo(c.press.GetX() + dx, c.press.GetY() + dy);
    const double range = f.slider.GetMouseControl().GetPixelRange();
    EXPECT_NEAR(f.Value(), std::min(1.0, c.position + 5 / range), 1e-9);
    f.Release(c.press.GetX() + dx, c.press.GetY() + dy);
    EXPECT_EQ(f.Count("begin"), 1) << c.press.GetX() << "," << c.press.GetY();
    EXPECT_EQ(f.Count("end"), 1);
    EXPECT_EQ(f.recorder.log.front(), "begin"); // the jump's write is inside the gesture
    EXPECT_FALSE(f.slider.GetControl().IsCapturing());
  }
}

TEST(LinearSliderTest, TheResetModifierResetsWithoutAJump) {
  CSliderFixture f;
  f.Press(80, 10, true); // on the bar, away from the thumb
  f.Release(80, 10);
  EXPECT_DOUBLE_EQ(f.Value(), 0.25);
  EXPECT_EQ(f.recorder.log, (std::vector<std::string>{"begin", "value 0.250000 in gesture", "end"}));
}

TEST(LinearSliderTest, ThePixelRangeFollowsTheBar) {
  CSliderFixture f(true, 10, 10);
  EXPECT_DOUBLE_EQ(f.slider.GetMouseControl().GetPixelRange(), 80);
  f.slider.SetPixelRange(33); // until the bar is next resized
  EXPECT_DOUBLE_EQ(f.slider.GetMouseControl().GetPixelRange(), 33);
  f.slider.SetSize(Core::C2DSize(160, 20)); // the bar grows by 60
  EXPECT_DOUBLE_EQ(f.slider.GetMouseControl().GetPixelRange(), 140);
  // An arrow key steps by one pixel of the range, one gesture.
  const double before = f.Value();
  CInput k = Key(GUI::kKeyRight);
  ASSERT_TRUE(f.slider.GetKeyboardTarget()->AcceptsKey(k));
  f.slider.GetKeyboardTarget()->OnKeyDown(k);
  f.slider.GetKeyboardTarget()->OnKeyUp(k);
  EXPECT_NEAR(f.Value(), before + 1.0 / 140, 1e-9);
  // A full drag spans the bar less its margins: from the thumb's hot spot
  // at 0 (bar pixel 10) 140 pixels on is 1.
  f.param->SetValue(0);
  f.recorder.log.clear();
  f.Press(10, 10);
  f.DragTo(150, 10);
  EXPECT_NEAR(f.Value(), 1.0, 1e-9);
  f.Release(150, 10);
  EXPECT_EQ(f.Count("begin"), 1);
  // A bar no longer than its margins: no range, a bar press sets 0 and a
  // drag moves nothing (never the wrong way).
  f.slider.SetSize(Core::C2DSize(16, 20)); // bar 16, margins 20
  EXPECT_DOUBLE_EQ(f.slider.GetMouseControl().GetPixelRange(), 0);
  f.recorder.log.clear();
  f.Press(0, 19);
  EXPECT_DOUBLE_EQ(f.Value(), 0.0);
  f.DragTo(-40, 19);
  EXPECT_DOUBLE_EQ(f.Value(), 0.0);
  f.Release(-40, 19);
  EXPECT_EQ(f.Count("begin"), 1);
  EXPECT_EQ(f.Count("end"), 1);
}

TEST(LinearSliderTest, StatesPickTheirImagesAndOnlyOpaquePixelsTakeTheMouse) {
  auto param = MakeParam(0, 1, 0.3); // outlives the widgets
  auto* ground = new Graphics::CColorDrawer({0, 0, 0}, true);
  ground->SetSize(Core::C2DSize(300, 200));
  GUI::LightWidgets::CGraphicsLightWidget root(ground, 1);
  auto* slider = new CSkinLinearParamSlider(param.get());
  slider->SetOrientation(true);
  CArt art;
  art.Fill(slider->GetSliderGraphics(), 100, 10, 11, 20);
  slider->SetPosition({40, 30});
  root.AddChild(slider, true);
  auto* meter = new CGUIImageParamLinearMeter(param.get());
  art.Fill(meter->GetMeterGraphics(), 10, 100, 0, 0);
  meter->SetPosition({200, 30});
  root.AddChild(meter, true);
  EXPECT_EQ(root.FindMouseWidgetAt({40 + 50, 30 + 10}), slider); // the bar
  EXPECT_EQ(root.FindMouseWidgetAt({40 + 32, 30 + 1}), slider);  // the thumb above the bar
  EXPECT_EQ(root.FindMouseWidgetAt({40 + 60, 30 + 1}), &root);   // neither
  EXPECT_EQ(root.FindMouseWidgetAt({205, 60}), &root);           // a meter takes no clicks
  auto& g = slider->GetSliderGraphics();
  EXPECT_EQ(g.GetTrack().GetImageIndex(), 1);
  slider->SetMouseOver(true);
  EXPECT_EQ(g.GetTrack().GetImageIndex(), 3);
  EXPECT_EQ(g.GetThumb().GetImageIndex(), 3);
  slider->SetEnabled(false);
  EXPECT_EQ(g.GetTrack().GetImageIndex(), 0);
  Graphics::Testing::Canvas canvas(110, 20);
  g.Draw(*canvas.surface);
  EXPECT_EQ(canvas.At(90, 10), FrameColor(5)); // the disabled bar's own image
}

} // namespace
} // namespace Wicker::Testing
