// A light-widget scene (texts, colour drawers, a translucent subtree) shown
// in a native child widget reads back as the same tree drawn into a bitmap.
#include "NativeWidgetTestObjects.h"

#include "Wicker/GUI/CLightTreeGraphics.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/LightWidgets/CTextLightWidget.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CColorDrawer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace Wicker;
using namespace Wicker::Testing;
using GUI::LightWidgets::CGraphicsLightWidget;
using GUI::LightWidgets::CTextLightWidget;
using platform::gui::Rect;

CGraphicsLightWidget* Colour(Graphics::CByteColor c, int x, int y, int w, int h) {
  auto* drawer = new Graphics::CColorDrawer(c, true);
  drawer->SetSize(Core::C2DSize(w, h));
  auto* widget = new CGraphicsLightWidget(drawer, 1);
  widget->SetPosition({x, y});
  return widget;
}

// The scene: a white ground, a label, a red bar, and a translucent group of
// two overlapping squares over the bar.
std::unique_ptr<CGraphicsLightWidget> BuildScene() {
  std::unique_ptr<CGraphicsLightWidget> root(Colour({255, 255, 255}, 0, 0, 120, 80));
  auto* label = new CTextLightWidget(true);
  label->GetText().SetValue("Gain");
  label->SetPosition({4, 4});
  root->AddChild(label, true);
  root->AddChild(Colour({200, 30, 30}, 10, 40, 100, 12), true);
  CGraphicsLightWidget* group = Colour({0, 0, 200}, 30, 30, 40, 40);
  group->AddChild(Colour({0, 160, 0}, 20, 20, 30, 30), true); // sticks out: clipped
  group->SetOpacity(0.5f);
  root->AddChild(group, true);
  return root;
}

TEST(LightWidgetSceneTest, NativeHostReadsBackAsTheTreeDrawnIntoABitmap) {
  CWidgetScene scene;
  CRecordingWidget rootWidget;
  platform::gui::Window* window = scene.Create(rootWidget, nullptr, Rect::ofSize(0, 0, 160, 120));
  ASSERT_NE(window, nullptr);
  std::unique_ptr<CGraphicsLightWidget> tree = BuildScene();
  GUI::CLightTreeGraphics graphics(tree.get());
  graphics.SetSize(Core::C2DSize(120, 80));
  CTestChildWidget host(&graphics);
  ASSERT_TRUE(host.Make(rootWidget, 10, 20, 120, 80));
  tree->AttachToHost(&host, nullptr);
  scene.Pump();
  platform::gui::SharedImage screen = scene.backend_->readback(window->handle());

  Graphics::CDIBBitmap bitmap(Core::C2DSize(120, 80), 32);
  {
    std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    tree->DrawRecursive(*surface);
    surface->Flush();
  }
  int differing = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      std::uint32_t expected;
      std::memcpy(&expected, bitmap.GetData() + (std::ptrdiff_t(y) * 120 + x) * 4, 4);
      std::uint32_t seen = screen.pixel(10 + x, 20 + y);
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((expected >> shift) & 255) - int((seen >> shift) & 255)) > 1) {
          ++differing;
          break;
        }
    }
  EXPECT_EQ(differing, 0);
  // The translucent group shows the bar through it; its clipped child does not
  // pass the group's right edge.
  std::uint32_t overBar = screen.pixel(10 + 35, 20 + 45);
  EXPECT_GT((overBar >> 16) & 255, 60u);
  EXPECT_GT(overBar & 255, 60u);
  EXPECT_EQ(screen.pixel(10 + 75, 20 + 65) & 0xFFFFFFu, 0xFFFFFFu);
  tree->AttachToHost(nullptr, nullptr);
}

} // namespace
