// The skin's own graphics classes: the script canvas's drawing steps and
// its disconnection, the script-drawn 3-D object, and the natural size of
// image linear meters and sliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Graphics/RecordingDrawSurface.h"
#include "Wicker/AppEngine/C3DGLScriptObject.h"
#include "Wicker/AppEngine/CScriptCanvasGraphics.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/GUIWidgets/LinearMeterNaturalSize.h"

namespace Wicker::AppEngine::Testing {
namespace {

using Graphics::Testing::RecordingDrawSurface;

/// A script's drawing command: records the current surface it finds and
/// draws one mark on it.
struct SScriptDraw {
  std::vector<Graphics::IDrawSurface*> seen;
  void Run() {
    Graphics::IDrawSurface* surface = CScriptCanvasGraphics::GetCurrentSurface();
    seen.push_back(surface);
    if (surface != nullptr)
      surface->Paint();
  }
};

struct SCounter {
  int count = 0;
  void Count() { ++count; }
};

TEST(SkinUIScriptCanvas, DrawsScaledWithTheSurfaceCurrentThenNothingOnceDisconnected) {
  SScriptDraw script;
  Core::TCommand<SScriptDraw> draw(&script, &SScriptDraw::Run);
  CScriptCanvasGraphics canvas(&draw, true);
  canvas.SetScale(2.0);
  RecordingDrawSurface surface;
  canvas.Draw(surface);
  // The path is emptied before the script draws: the one the widget clipped
  // with would be filled with the script's own.
  EXPECT_EQ(surface.calls, (std::vector<std::string>{"SaveState", "Scale 2 2", "Clear", "Paint", "RestoreState"}));
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0], &surface);
  EXPECT_EQ(CScriptCanvasGraphics::GetCurrentSurface(), nullptr);

  canvas.Disconnect();
  surface.calls.clear();
  canvas.Draw(surface);
  EXPECT_TRUE(surface.calls.empty());
  EXPECT_EQ(script.seen.size(), 1u);
}

TEST(SkinUIScriptCanvas, ANestedCanvasGivesTheOuterSurfaceBack) {
  SScriptDraw innerScript;
  Core::TCommand<SScriptDraw> innerDraw(&innerScript, &SScriptDraw::Run);
  CScriptCanvasGraphics inner(&innerDraw, false);
  RecordingDrawSurface innerSurface;
  struct SOuter {
    CScriptCanvasGraphics* inner;
    RecordingDrawSurface* innerSurface;
    Graphics::IDrawSurface* after = nullptr;
    void Run() {
      inner->Draw(*innerSurface);
      after = CScriptCanvasGraphics::GetCurrentSurface();
    }
  } outerScript{&inner, &innerSurface};
  Core::TCommand<SOuter> outerDraw(&outerScript, &SOuter::Run);
  CScriptCanvasGraphics outer(&outerDraw, false);
  RecordingDrawSurface outerSurface;
  outer.Draw(outerSurface);
  ASSERT_EQ(innerScript.seen.size(), 1u);
  EXPECT_EQ(innerScript.seen[0], &innerSurface);
  EXPECT_EQ(outerScript.after, &outerSurface);
}

TEST(SkinUIScriptCanvas, HitsSizeOpacityAndTransparency) {
  CScriptCanvasGraphics canvas(nullptr, true);
  SCounter changed;
  Core::TCommand<SCounter> listener(&changed, &SCounter::Count);
  canvas.GetSizeChangedEvent()->AddListener(&listener);
  canvas.SetSize(Core::C2DSize(-5, 10));
  EXPECT_EQ(canvas.GetSize(), Core::C2DSize(0, 10));
  canvas.SetSize(Core::C2DSize(30, 10));
  EXPECT_EQ(changed.count, 2);
  canvas.SetSize(Core::C2DSize(30, 10));
  EXPECT_EQ(changed.count, 2);
  canvas.GetSizeChangedEvent()->RemoveListener(&listener);
  EXPECT_TRUE(canvas.HitTest({0, 0}));
  EXPECT_TRUE(canvas.HitTest({29, 9}));
  EXPECT_FALSE(canvas.HitTest({30, 0}));
  EXPECT_FALSE(canvas.HitTest({0, -1}));
  EXPECT_FALSE(CScriptCanvasGraphics(nullptr, false).HitTest({1, 1}));
  EXPECT_FALSE(canvas.SetOpacity(0.5));
  canvas.SetTakesOpacity(true);
  EXPECT_TRUE(canvas.SetOpacity(0.5));
  EXPECT_TRUE(canvas.IsTransparent());
  // Without a command nothing is drawn, not even the saved state.
  RecordingDrawSurface surface;
  canvas.Draw(surface);
  EXPECT_TRUE(surface.calls.empty());
}

/// The object with its content drawn outside a GL context.
class CExposedScriptObject : public C3DGLScriptObject {
public:
  using C3DGLScriptObject::C3DGLScriptObject;
  using C3DGLScriptObject::DrawContent;
};

TEST(SkinUI3DScriptObject, RunsTheScriptUntilDisconnectedAndKeepsTheBaseState) {
  SCounter draws;
  Core::TCommand<SCounter> draw(&draws, &SCounter::Count);
  CExposedScriptObject object(&draw);
  EXPECT_TRUE(object.IsConnected());
  EXPECT_TRUE(object.IsVisible());
  EXPECT_FLOAT_EQ(object.GetOpacity(), 1.0f);
  object.DrawContent();
  EXPECT_EQ(draws.count, 1);
  object.SetOpacity(0.25f);
  object.SetVisible(false);
  EXPECT_FLOAT_EQ(object.GetOpacity(), 0.25f);
  EXPECT_FALSE(object.IsVisible());
  object.Disconnect();
  EXPECT_FALSE(object.IsConnected());
  object.DrawContent();
  EXPECT_EQ(draws.count, 1);
}

TEST(SkinUILinearMeter, NaturalSizeFitsTheThumbAcrossAndAtBothEnds) {
  using DataModel::GUIWidgets::GetLinearMeterNaturalSize;
  using DataModel::GUIWidgets::SLinearMeterGeometry;
  auto geometry = [](Core::C2DSize background, Core::C2DSize thumb, bool alongX) {
    SLinearMeterGeometry g;
    g.background = background;
    g.thumb = thumb;
    g.alongX = alongX;
    return g;
  };
  const struct {
    SLinearMeterGeometry geometry;
    Core::C2DSize size;
  } cases[] = {
      // Along y, 40 wide, a 60-wide thumb, both centred: the thumb's width.
      {geometry({40, 100}, {60, 10}, false), {60, 109}},
      // Along x: the thumb's halves beyond both ends, its height across.
      {geometry({100, 20}, {11, 30}, true), {110, 30}},
      // A thumb narrower than the track's height keeps the height.
      {geometry({100, 20}, {11, 8}, true), {110, 20}},
      // No thumb: the background as it is along the track.
      {geometry({100, 20}, {0, 0}, true), {100, 20}},
      {geometry({20, 100}, {0, 0}, false), {20, 100}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetLinearMeterNaturalSize(c.geometry), c.size);
  // Margins take the thumb's overhang back; a centre off the middle moves
  // the thumb across.
  SLinearMeterGeometry margins = geometry({100, 20}, {11, 8}, true);
  margins.marginBefore = 5;
  margins.marginAfter = 3;
  EXPECT_EQ(GetLinearMeterNaturalSize(margins), Core::C2DSize(102, 20));
  SLinearMeterGeometry offCentre = geometry({100, 20}, {11, 30}, true);
  offCentre.vCenter = 2;
  // height: max(20 - 2, 30 - 14) + max(14, 2) = 18 + 14.
  EXPECT_EQ(GetLinearMeterNaturalSize(offCentre), Core::C2DSize(110, 32));
}

} // namespace
} // namespace Wicker::AppEngine::Testing
