#pragma once
// The two drawers every native widget owns: one draws the widget itself into
// a paint context (composing its opacity through a 32-bit bitmap when the
// widget cannot), the other draws the widget's whole window tree into a draw
// surface, bottom of the z-order first.
#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/NativeHandles.h"

#include <platform/gui/Region.h>

#include <memory>

namespace Wicker::Graphics {
class CDIBBitmap;
}

namespace Wicker::GUI {

class CWidgetBase;

/// Draws one widget into a paint context. Painting thread only.
class CWidgetDrawer {
public:
  explicit CWidgetDrawer(CWidgetBase& widget);
  CWidgetDrawer(const CWidgetDrawer&) = delete;
  CWidgetDrawer& operator=(const CWidgetDrawer&) = delete;
  virtual ~CWidgetDrawer();

  /// Nothing for a hidden widget; else the widget's PrintTo, through the
  /// composite bitmap when its opacity gives an alpha below 255 and it does
  /// not draw its own opacity. The context's state is restored afterwards.
  virtual void Draw(Graphics::HDC dc);
  /// Whether the widget's window answers the hit test at point (client
  /// coordinates) with a hit: the window is asked about that point, given in
  /// screen coordinates as hit tests carry it. False without a window.
  virtual bool HitTest(const Core::C2DPoint& point);

  /// The alpha an opacity is drawn with: opacity x 255 + 0.5, truncated.
  static int AlphaOf(float opacity);
  bool HasCompositeBitmap() const { return mComposite != nullptr; }

private:
  void OnOpacityChanged();

  CWidgetBase& mWidget;
  std::unique_ptr<Graphics::CDIBBitmap> mComposite;
  Core::TCommand<CWidgetDrawer> mOpacityListener;
};

/// The widget's I2DDrawer: the widget and all its child windows (framework
/// widgets drawn by their own DrawInto, foreign windows printed).
class CRecursiveWidgetDrawer : public virtual Graphics::I2DDrawer {
public:
  explicit CRecursiveWidgetDrawer(CWidgetBase& widget) : mWidget(widget) {}
  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint& point) override;
  /// False: opacities are drawn by the widget drawers.
  bool SetOpacity(double opacity) override {
    (void)opacity;
    return false;
  }

private:
  CWidgetBase& mWidget;
};

/// Draws the widget and its visible child widgets (foreign windows skipped)
/// into the paint context, each clipped to its own rectangle and to region
/// (in the widget's client coordinates). The transparent paint draws the
/// siblings below a widget with it.
void DrawWidgetRecursively(CWidgetBase& widget, Graphics::HDC dc, const platform::gui::Region& region);

} // namespace Wicker::GUI
