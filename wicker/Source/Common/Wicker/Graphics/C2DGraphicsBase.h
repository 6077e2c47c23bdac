#pragma once
// The least of the skin side's graphics objects the drawing core needs: a
// sized drawable with a size-changed event and an invalidated-area event.
// The skin engine's GUI side builds the full form.
#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/Core/C2DSize.h"
#include "Wicker/Core/CEventProvider.h"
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
  /// Stores a changed size (negative dimensions as 0) and fires the event.
  void SetSize(Core::C2DSize size) override;
  virtual bool IsTransparent() = 0;

  Core::CEventProvider& GetInvalidatedEvent() { return mInvalidated; }
  /// The area of the last invalidation.
  const Core::C2DRectangle& GetInvalidatedArea() const { return mInvalidatedArea; }
  /// The whole area (0, 0, width, height).
  void Invalidate();

private:
  Core::C2DSize mSize;
  Core::C2DRectangle mInvalidatedArea;
  Core::CEventProvider mSizeChanged;
  Core::CEventProvider mInvalidated;
};

} // namespace Wicker::Graphics
