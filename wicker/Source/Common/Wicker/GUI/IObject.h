#pragma once

#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/GUI/I2DSize.h"
#include "Wicker/GUI/INativeEvent.h"

namespace Wicker::GUI {

class IWindow;

/// What every widget of the toolkit is, native or windowless. The operations
/// keep their slot order: callers across the toolkit rely on it.
class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize {
public:
  virtual IWindow* GetOwnerWindow() = 0;
  virtual void SetVisible(bool visible) = 0;
  /// The requested visibility.
  virtual bool GetVisible() const = 0;
  /// The effective visibility (with every ancestor).
  virtual bool IsVisible() = 0;
  virtual Core::IEventProvider* GetVisibleChangedEvent() = 0;
  virtual void SetPosition(Core::C2DPoint position) = 0;
  virtual void MoveBy(Core::C2DVector delta) = 0;
  virtual Core::C2DPoint GetPosition() = 0;
  virtual void BringToFront() = 0;
  virtual bool IsTransparent() const = 0;
  virtual void SetFocus(bool focus) = 0;
  virtual bool HasFocus() = 0;
  virtual Core::IEventProvider* GetFocusChangedEvent() = 0;
  virtual void SetOpacity(float opacity) = 0;
  virtual float GetOpacity() const = 0;
  virtual Core::IEventProvider* GetOpacityChangedEvent() = 0;
  /// Raised with every native message the widget receives.
  virtual Core::TIArgEventProvider<IEvent&>* GetEventProvider() = 0;
};

} // namespace Wicker::GUI
