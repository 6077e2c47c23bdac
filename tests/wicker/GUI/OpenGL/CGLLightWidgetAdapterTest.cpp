// Light widgets hosted in an OpenGL window, headless through EGL: the tree
// drawn by cairo and composed by GL lands in the root's pixels, the window
// follows the hosted widget's size and enabled state, the hit test asks
// the tree, and windows without a context (no device) paint nothing.
#include "GLWidgetTestScene.h"
#include "GlFakeChooser.h"

#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/OpenGL/CGLLightWidgetAdapter.h"
#include "Wicker/Graphics/CColorDrawer.h"

namespace Wicker::Testing {
namespace {

using GUI::LightWidgets::CGraphicsLightWidget;
using GUI::OpenGL::CGLLightWidgetAdapter;

CGraphicsLightWidget* Colour(Graphics::CByteColor c, int x, int y, int w, int h, bool sensitive = true) {
  auto* drawer = new Graphics::CColorDrawer(c, sensitive);
  drawer->SetSize(Core::C2DSize(w, h));
  auto* widget = new CGraphicsLightWidget(drawer, 1);
  widget->SetPosition({x, y});
  return widget;
}

class CGLLightWidgetAdapterTest : public CGLWidgetScene {
protected:
  static constexpr int kLeft = 30, kTop = 20;
  /// A red 60 x 40 root with a green 20 x 20 child at (10, 10) and a blue
  /// half-transparent 20 x 20 child at (35, 10).
  CGraphicsLightWidget* Tree() {
    CGraphicsLightWidget* root = Colour({200, 30, 30}, 0, 0, 60, 40);
    root->AddChild(Colour({0, 160, 0}, 10, 10, 20, 20), true);
    CGraphicsLightWidget* blue = Colour({0, 0, 255}, 35, 10, 20, 20);
    blue->SetOpacity(0.5f);
    root->AddChild(blue, true);
    return root;
  }
  bool Make(CGLLightWidgetAdapter& adapter) {
    adapter.SetPosition(Core::C2DPoint(kLeft, kTop));
    return adapter.CreateNativeWindow(&rootWidget);
  }
  std::uint32_t At(int x, int y) { return Pixel(kLeft + x, kTop + y); }
};

TEST_F(CGLLightWidgetAdapterTest, TheTreeShowsThroughTheViewAndTheWindowFollowsItsSize) {
  CGLLightWidgetAdapter adapter(Tree(), true);
  EXPECT_EQ(adapter.GetSize(), Core::C2DSize(60, 40)); // taken from the hosted widget
  ASSERT_TRUE(Make(adapter));
  EXPECT_NE(adapter.GetCairoDevice(), nullptr);
  EXPECT_EQ(Hex(At(3, 3)), Hex(0xFFC81E1Eu));
  EXPECT_EQ(Hex(At(20, 20)), Hex(0xFF00A000u));
  // Blue at half opacity over the red: cairo's blend, premultiplied.
  const std::uint32_t mixed = At(45, 20);
  EXPECT_NEAR(int((mixed >> 16) & 255), 100, 2);
  EXPECT_NEAR(int((mixed >> 8) & 255), 15, 2);
  EXPECT_NEAR(int(mixed & 255), 143, 2);        // 255 / 2 + 30 / 2
  EXPECT_EQ(Hex(At(65, 20)), Hex(0xFF808080u)); // beyond the window: the root's background
  // The hosted widget grows: the window grows with it and the tree fills it.
  adapter.GetHostedWidget()->SetSize(Core::C2DSize(90, 50));
  Pump();
  EXPECT_EQ(adapter.GetSize(), Core::C2DSize(90, 50));
  EXPECT_EQ(adapter.GetLiveWindow()->clientRect().width(), 90);
  EXPECT_EQ(Hex(At(85, 45)), Hex(0xFFC81E1Eu));
  EXPECT_EQ(Hex(At(20, 20)), Hex(0xFF00A000u));
  // A change in one widget repaints the whole tree, still right.
  adapter.GetHostedWidget()->GetChild(0)->SetPosition({50, 25});
  EXPECT_EQ(Hex(At(20, 20)), Hex(0xFFC81E1Eu));
  EXPECT_EQ(Hex(At(55, 30)), Hex(0xFF00A000u));
}

// A translucent tree shows as over the cleared window (OpenGL's default
// transparent black), made opaque in the root: whether the upload is the
// framebuffer copy of a plain window or the quad of a multisampled one.
TEST_F(CGLLightWidgetAdapterTest, ATranslucentTreeShowsAsOverTheClearedWindow) {
  for (const bool multisampled : {false, true}) {
    SCOPED_TRACE(multisampled ? "multisampled" : "plain");
    display->installChooser(std::make_unique<platform::gui::test::FakeGlChooser>(
        display->driverChooser(), multisampled ? std::set<int>{4} : std::set<int>{}));
    CGraphicsLightWidget* root = Colour({200, 30, 30}, 0, 0, 60, 40);
    root->SetOpacity(0.5f);
    CGLLightWidgetAdapter adapter(root, true);
    ASSERT_TRUE(Make(adapter));
    EXPECT_EQ(adapter.GetSamples(), multisampled ? 4 : 0);
    // Half of each channel, premultiplied by cairo; twice, the second
    // paint over the first one's pixels.
    for (int paint = 0; paint < 2; ++paint) {
      const std::uint32_t p = At(30, 20);
      EXPECT_EQ(p >> 24, 0xFFu);
      EXPECT_NEAR(int((p >> 16) & 255), 100, 2);
      EXPECT_NEAR(int((p >> 8) & 255), 15, 2);
      EXPECT_NEAR(int(p & 255), 15, 2);
      adapter.InvalidateAll();
      Pump();
    }
  }
  display->installChooser(nullptr);
}

TEST_F(CGLLightWidgetAdapterTest, TheHitTestAsksTheHostedTreeAndTheWindowFollowsItsEnabledState) {
  CGraphicsLightWidget* root = Colour({200, 30, 30}, 0, 0, 60, 40);
  root->SetMouseSensitive(false);
  root->AddChild(Colour({0, 160, 0}, 10, 10, 20, 20), true);
  CGLLightWidgetAdapter adapter(root, true);
  ASSERT_TRUE(Make(adapter));
  EXPECT_TRUE(adapter.HitTest(Core::C2DPoint(15, 15)));
  EXPECT_FALSE(adapter.HitTest(Core::C2DPoint(45, 5)));
  EXPECT_EQ(adapter.GetHostedWidget()->GetHostWidget(), &adapter);
  // The window follows the hosted widget's enabled state, both ways.
  adapter.GetHostedWidget()->SetEnabled(false);
  Pump();
  EXPECT_FALSE(adapter.IsEnabled());
  EXPECT_FALSE(adapter.GetLiveWindow()->isEnabled());
  adapter.GetHostedWidget()->SetEnabled(true);
  Pump();
  EXPECT_TRUE(adapter.IsEnabled());
}

TEST_F(CGLLightWidgetAdapterTest, WithoutAContextNothingIsDrawnAndAReplacedWindowReleasesNothing) {
  // A refused format: no context, no device, paints that end.
  display->installChooser(std::make_unique<platform::gui::test::RefusingChooser>());
  {
    CGLLightWidgetAdapter adapter(Tree(), true);
    ASSERT_TRUE(Make(adapter));
    EXPECT_EQ(adapter.GetCairoDevice(), nullptr);
    adapter.InvalidateAll();
    EXPECT_EQ(Hex(At(3, 3)), Hex(0xFF808080u));
  }
  // Four samples granted: the first window goes before any device existed.
  display->installChooser(
      std::make_unique<platform::gui::test::FakeGlChooser>(display->driverChooser(), std::set<int>{4}));
  std::unique_ptr<GUI::CLightWidget> hosted(Tree()); // not owned by the adapter, outlives it
  CGLLightWidgetAdapter adapter(hosted.get(), false);
  ASSERT_TRUE(Make(adapter));
  EXPECT_EQ(adapter.GetSamples(), 4);
  EXPECT_NE(adapter.GetCairoDevice(), nullptr);
  EXPECT_EQ(Hex(At(3, 3)), Hex(0xFFC81E1Eu));
  adapter.GetLiveWindow()->destroy();
  Pump();
  EXPECT_EQ(adapter.GetCairoDevice(), nullptr);
  display->installChooser(nullptr);
}

} // namespace
} // namespace Wicker::Testing
