#pragma once

// What a drag of a native widget shows: graphics that draw the widget
// itself through its drawer, at the widget's size, so that the image under
// the mouse looks like the widget being dragged.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/GUI/I2DSize.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/I2DGraphics.h"

namespace Wicker::GUI {
class IWidget;
}

namespace Wicker::AppEngine {

/// The widget is not owned and must outlive the graphics.
class CRecursiveWidgetGraphics : public Graphics::I2DGraphics,
                                 public Graphics::I2DDrawer,
                                 public virtual Graphics::I2DSize {
public:
  explicit CRecursiveWidgetGraphics(GUI::IWidget& widget) : mWidget(widget) {}

  GUI::IWidget& GetWidget() const { return mWidget; }

  /// Areas to draw again, fired by nobody but the graphics' owner.
  InvalidatedEvent* GetEventProvider() override { return &mInvalidated; }
  /// The widget's.
  bool IsTransparent() override;
  /// The widget's drawer draws (nothing without one).
  void Draw(Graphics::IDrawSurface& surface) override;
  /// The drawer's answer; false without a drawer.
  bool HitTest(const Core::C2DPoint& point) override;
  /// A widget with a child window is drawn at full opacity, and the
  /// drawer's answer is the result; otherwise the drawer gets the opacity
  /// times the widget's own and the result is false.
  bool SetOpacity(double opacity) override;
  /// Size and its change event: the widget's.
  Core::C2DSize GetSize() override;
  Core::IEventProvider* GetSizeChangedEvent() override;
  void SetSize(Core::C2DSize size) override;

private:
  GUI::IWidget& mWidget;
  Core::TArgEventProvider<const Core::C2DRectangle&> mInvalidated;
};

} // namespace Wicker::AppEngine
