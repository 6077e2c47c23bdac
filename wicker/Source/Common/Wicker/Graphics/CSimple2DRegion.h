#pragma once
#include "Wicker/Core/C2DRectangle.h"

#include "platform/gui/Region.h"

namespace Wicker::Graphics {

/// The update and clip areas native painting passes around.
class ISimple2DRegion {
public:
  /// Bounding box; (0, 0, 0, 0) for an empty region.
  virtual Core::C2DRectangle GetBox() const = 0;
  virtual bool IsEmpty() const = 0;
  /// Owned by the caller.
  virtual ISimple2DRegion* Clone() const = 0;
  virtual void IntersectRect(const Core::C2DRectangle& rect) = 0;
  virtual void Offset(const Core::C2DPoint& by) = 0;
  /// The box of the intersection; the region stays as it is.
  virtual Core::C2DRectangle GetIntersectionBox(const Core::C2DRectangle& rect) const = 0;
  virtual ~ISimple2DRegion() = default;
};

class CSimple2DRegion final : public ISimple2DRegion {
public:
  explicit CSimple2DRegion(const Core::C2DRectangle& rect);
  explicit CSimple2DRegion(platform::gui::Region region) : mRegion(std::move(region)) {}

  const platform::gui::Region& GetRegion() const { return mRegion; }

  Core::C2DRectangle GetBox() const override;
  bool IsEmpty() const override;
  ISimple2DRegion* Clone() const override;
  void IntersectRect(const Core::C2DRectangle& rect) override;
  void Offset(const Core::C2DPoint& by) override;
  Core::C2DRectangle GetIntersectionBox(const Core::C2DRectangle& rect) const override;

private:
  platform::gui::Region mRegion;
};

} // namespace Wicker::Graphics
