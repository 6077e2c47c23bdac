// A light-widget scene in its host (a native child widget under the adapter
// of a plain window) under a private X server reads back as the same tree
// drawn into a bitmap; the screenshot goes to
// <build>/screenshots/wicker-light-widgets.png for review.
#include "X11TestSupport.h"

#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/LightWidgets/CTextLightWidget.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CColorDrawer.h"

#include <platform/gui/PngWriter.h>
#include <platform/vst2/host/EditorHostWindow.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

using namespace Wicker;
using GUI::LightWidgets::CGraphicsLightWidget;
using GUI::LightWidgets::CTextLightWidget;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;

constexpr const char* kEditorClass = "WickerLightX11Editor";

// Makes a filled rectangle as a widget. The position is relative to the parent it is added to, so
// a child at (25, 25) in a group at (40, 36) starts at (65, 61) in the scene.
CGraphicsLightWidget* Colour(Graphics::CByteColor c, int x, int y, int w, int h) {
  auto* drawer = new Graphics::CColorDrawer(c, true);
  drawer->SetSize(Core::C2DSize(w, h));
  auto* widget = new CGraphicsLightWidget(drawer, 1);
  widget->SetPosition({x, y});
  return widget;
}

TEST(LightWidgetX11, SceneReadsBackAsItsOwnDrawing) {
  using namespace platform::gui;
  using namespace platform::gui::test;
  ASSERT_TRUE(privateServer());
  std::string error;
  auto hostWindow = EditorHostWindow::create(200, 140, "light widgets", error);
  ASSERT_TRUE(hostWindow) << error;
  X11Ui x;
  std::unique_ptr<CGraphicsLightWidget> tree;
  std::unique_ptr<GUI::CLightWidgetAdapter> host;
  platform::gui::Window* editor = nullptr;
  std::uint64_t native = 0;
  ASSERT_TRUE(x.run([&] {
    ClassRegistry::add({kEditorClass, 0, 0xFF404040u});
    CreateParams p;
    p.className = kEditorClass;
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, 200, 140);
    p.rootKind = RootKind::Embedded;
    p.nativeParent = hostWindow->windowId();
    editor = platform::gui::Window::create(*x.ui(), p);
    // A failed ASSERT in the lambda leaves only the lambda; native then stays 0 and the check
    // after the call ends the test.
    ASSERT_NE(editor, nullptr);
    tree.reset(Colour({255, 255, 255}, 0, 0, 160, 100));
    auto* label = new CTextLightWidget(true);
    label->GetText().SetValue("Output gain");
    label->SetPosition({6, 4});
    tree->AddChild(label, true);
    tree->AddChild(Colour({200, 30, 30}, 10, 50, 140, 14), true);
    // The green child reaches past the group, 25 + 40 = 65 against 50, and the group is half
    // transparent, so nesting, edges and blending are all part of the comparison.
    CGraphicsLightWidget* group = Colour({0, 0, 200}, 40, 36, 50, 50);
    group->AddChild(Colour({0, 160, 0}, 25, 25, 40, 40), true);
    group->SetOpacity(0.5f);
    tree->AddChild(group, true);
    // The adapter only refers to the tree, which stays owned here; the same tree is drawn into the
    // bitmap below.
    host = std::make_unique<GUI::CLightWidgetAdapter>(tree.get(), false);
    host->SetPosition(Core::C2DPoint(20, 20));
    ASSERT_EQ(host->GetSize(), Core::C2DSize(160, 100)); // the root's
    ASSERT_TRUE(host->CreateNativeWindow(GUI::CWidgetAdapter::FindOrCreate(editor->handle())));
    native = x.backend().nativeWindow(editor->handle());
  }));
  ASSERT_NE(native, 0u);

  Graphics::CDIBBitmap bitmap(Core::C2DSize(160, 100), 32);
  ASSERT_TRUE(x.run([&] {
    // Drawn on the UI thread like the on-screen copy, so the two uses of the tree can't overlap.
    std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    tree->DrawRecursive(*surface);
    surface->Flush();
  }));
  auto expected = [&](int px, int py) {
    std::uint32_t w;
    // Rows are 160 pixels of 4 bytes without padding, so pixel (3, 2) starts at byte (2 * 160 + 3)
    // * 4 = 1292.
    std::memcpy(&w, bitmap.GetData() + (std::ptrdiff_t(py) * 160 + px) * 4, 4);
    return w;
  };
  auto differing = [&](const Capture& c) {
    int n = 0;
    for (int py = 0; py < 100; ++py)
      for (int px = 0; px < 160; ++px) {
        // The adapter sits at (20, 20) in the editor, hence the shift in the captured picture.
        std::uint32_t a = expected(px, py), b = c.at(20 + px, 20 + py);
        // The three colour bytes may each differ by up to 2; the top byte is ignored. A pixel
        // counts once, however many of its colours are off.
        for (int shift = 0; shift < 24; shift += 8)
          if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 2) {
            ++n;
            break;
          }
      }
    return n;
  };
  Capture c;
  EXPECT_TRUE(waitUntil([&] {
    hostWindow->pump();
    // The size is tested first because the comparison reads up to 20 + 160 columns and 20 + 100
    // rows. The picture arrives some time after the window is created, so the capture is repeated
    // until it matches.
    return hostWindow->capture(native, c) && c.width >= 180 && c.height >= 120 && differing(c) == 0;
  })) << (c.width > 0 ? differing(c) : -1)
      << " pixels differ";
  if (c.width > 0) {
    // Written even when the comparison failed, with the top byte set so that the pixels are
    // opaque.
    SharedImage shot = SharedImage::allocate(c.width, c.height);
    for (int py = 0; py < c.height; ++py)
      for (int px = 0; px < c.width; ++px)
        shot.row(py)[px] = c.at(px, py) | 0xFF000000u;
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(writePngFile(PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/wicker-light-widgets.png"));
  }
  ASSERT_TRUE(x.run([&] {
    // The adapter has to go before the tree it points to, and the editor's window before its own
    // adapter can be collected; only then can the count be 0.
    host.reset();
    tree.reset();
    editor->destroy();
    GUI::CWidgetAdapter::CollectGone(); // the editor window's passive adapter
    EXPECT_EQ(GUI::CWidgetAdapter::GetAdapterCount(), 0u);
  }));
  x.stop();
}

} // namespace
