#pragma once
// Native child widgets for the tests: graphics that fill their size with one
// colour and log their draws, and a widget that shows them.

#include "WidgetTestScene.h"

#include "Wicker/GUI/CWidget.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <functional>
#include <string>
#include <vector>

namespace Wicker::Testing {

/// Fills its whole size with one ARGB colour (alpha premultiplied by the
/// surface) and logs its name and the clip it drew with.
class CFillGraphics : public Graphics::C2DGraphicsBase {
public:
  CFillGraphics(std::string name, std::uint32_t argb, std::vector<std::string>* log)
      : name(std::move(name)), argb(argb), log(log) {}
  void Draw(Graphics::IDrawSurface& surface) override {
    ++draws;
    lastClip = surface.GetClipping()->GetClipExtents();
    if (log != nullptr)
      log->push_back(name);
    const Core::C2DSize size = GetSize();
    surface.GetPath()->Rectangle(0, 0, size.GetWidth(), size.GetHeight());
    surface.GetSource()->SetRGBA(((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                                 (argb >> 24) / 255.0);
    surface.FillPath();
  }
  bool HitTest(const Core::C2DPoint& point) override { return hitTest ? hitTest(point) : true; }
  bool SetOpacity(double opacity) override {
    (void)opacity;
    return false;
  }
  bool IsTransparent() override { return transparent; }

  std::string name;
  std::uint32_t argb;
  std::vector<std::string>* log;
  int draws = 0;
  Graphics::DrawRect lastClip;
  bool transparent = false;
  std::function<bool(const Core::C2DPoint&)> hitTest;
};

/// A child widget of the toolkit's class, with or without graphics, that
/// records the messages its handler saw.
class CTestChildWidget : public GUI::CWidget {
public:
  explicit CTestChildWidget(Graphics::I2DGraphics* graphics = nullptr) : graphics(graphics) {}
  ~CTestChildWidget() override {
    if (Window* window = GetLiveWindow())
      window->destroy();
  }
  bool CreateNativeWindow(GUI::IWidget* parent) override {
    auto* base = dynamic_cast<GUI::CWidgetBase*>(parent);
    return CreateChildWindow(base != nullptr ? base->GetLiveWindow() : nullptr, false, doubleClicks);
  }
  Graphics::I2DGraphics* GetGraphics() override { return graphics; }
  GUI::IMouseTarget* GetMouseTarget() override {
    return mouseTarget != nullptr ? mouseTarget : CWidget::GetMouseTarget();
  }
  void HandleNativeMessage(GUI::INativeEvent& event) override {
    handled.push_back(event.GetMessageId());
    CWidget::HandleNativeMessage(event);
  }
  /// Made at (x, y, width, height) under parent.
  bool Make(GUI::IWidget& parent, int x, int y, int width, int height) {
    SetPosition(Core::C2DPoint(x, y));
    SetSize(Core::C2DSize(width, height));
    return CreateNativeWindow(&parent);
  }

  using Window = platform::gui::Window;
  Graphics::I2DGraphics* graphics;
  GUI::IMouseTarget* mouseTarget = nullptr;
  bool doubleClicks = false;
  std::vector<std::uint32_t> handled;
};

inline std::uint32_t PixelAt(const platform::gui::SharedImage& image, int x, int y) {
  return image.pixel(x, y) & 0x00FFFFFFu;
}

} // namespace Wicker::Testing
