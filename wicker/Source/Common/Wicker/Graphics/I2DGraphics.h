#pragma once
#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/Core/IEventProvider.h"

namespace Wicker::Graphics {

/// Something that draws itself (an icon, a picture, a widget's content).
/// Owners delete it through this interface; drawing goes through the
/// drawer interface of the same object.
class I2DGraphics {
public:
  using InvalidatedEvent = Core::TIArgEventProvider<const Core::C2DRectangle&>;

  /// Fired with each area (in the graphics' own coordinates) to draw again.
  virtual InvalidatedEvent* GetEventProvider() = 0;
  /// True when the graphics can leave parts of their area uncovered (what
  /// lies behind them then shows).
  virtual bool IsTransparent() = 0;
  virtual ~I2DGraphics() = default;
};

} // namespace Wicker::Graphics
