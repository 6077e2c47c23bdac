#pragma once
// The common part of graphics objects: a stored size with its size-changed
// event and the invalidated-area event.
#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/Core/C2DSize.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/GUI/I2DSize.h"
#include "Wicker/Graphics/I2DGraphics.h"

namespace Wicker::Graphics {

class IDrawSurface;

class I2DDrawer {
public:
  virtual void Draw(IDrawSurface& surface) = 0;
  virtual bool HitTest(const Core::C2DPoint& point) = 0;
  /// False when the drawer cannot apply an opacity itself.
  virtual bool SetOpacity(double opacity) = 0;
  virtual ~I2DDrawer() = default;
};

class C2DGraphicsBase : public I2DGraphics, public I2DDrawer, public virtual I2DSize {
public:
  Core::C2DSize GetSize() override { return mSize; }
  /// The same, for holders of a const graphics object.
  Core::C2DSize GetSize() const { return mSize; }
  Core::IEventProvider* GetSizeChangedEvent() override { return &mSizeChanged; }
  /// Stores a changed size (negative dimensions as 0) and fires the event;
  /// nothing when the size stays the same.
  void SetSize(Core::C2DSize size) override;
  InvalidatedEvent* GetEventProvider() override { return &mInvalidated; }
  /// The drawer takes no opacity into its own drawing unless it says so.
  bool SetOpacity(double) override { return false; }

  /// Fires the invalidated-area event with the area.
  void Invalidate(const Core::C2DRectangle& area);
  /// The whole area (0, 0, width, height).
  void Invalidate();

private:
  Core::C2DSize mSize;
  Core::CEventProvider mSizeChanged;
  Core::TArgEventProvider<const Core::C2DRectangle&> mInvalidated;
};

} // namespace Wicker::Graphics
