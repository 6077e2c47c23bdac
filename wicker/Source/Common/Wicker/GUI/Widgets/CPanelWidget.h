#pragma once
// A plain native child widget of the toolkit's class that holds other
// widgets: the content of small dialogs.

#include "Wicker/GUI/CWidget.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <cstdint>
#include <memory>

namespace Wicker::GUI::Widgets {

class CPanelWidget : public CWidget {
public:
  ~CPanelWidget() override {
    if (platform::gui::Window* window = GetLiveWindow()) {
      Detach();
      window->destroy();
    }
  }
  /// Under the parent widget's window, clipping its children.
  bool CreateNativeWindow(IWidget* parent) override {
    auto* base = dynamic_cast<CWidgetBase*>(parent);
    platform::gui::Window* window = base != nullptr ? base->GetLiveWindow() : nullptr;
    return window != nullptr && CreateChildWindow(window, true, false);
  }
  /// A panel paints nothing of its own (a skin's panel lets what it stands
  /// for draw); one given a colour (0xAARRGGBB) fills itself with it, as a
  /// dialog's content in the face colour must, or the server's unpainted
  /// black shows between its controls.
  void SetBackgroundColor(std::uint32_t argb) {
    mBackground = std::make_unique<CBackground>(*this, argb);
    InvalidateAll();
  }
  Graphics::I2DGraphics* GetGraphics() override { return mBackground.get(); }

private:
  class CBackground : public Graphics::C2DGraphicsBase {
  public:
    CBackground(CPanelWidget& panel, std::uint32_t argb) : mPanel(panel), mColour(argb) {}
    void Draw(Graphics::IDrawSurface& s) override {
      const Core::C2DSize size = mPanel.GetSize();
      s.GetPath()->Rectangle(0, 0, size.GetWidth(), size.GetHeight());
      s.GetSource()->SetRGBA(((mColour >> 16) & 0xFF) / 255.0, ((mColour >> 8) & 0xFF) / 255.0,
                             (mColour & 0xFF) / 255.0, ((mColour >> 24) & 0xFF) / 255.0);
      s.FillPath();
    }
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return ((mColour >> 24) & 0xFF) != 0xFF; }

  private:
    CPanelWidget& mPanel;
    std::uint32_t mColour;
  };
  std::unique_ptr<CBackground> mBackground;
};

} // namespace Wicker::GUI::Widgets
