#pragma once

#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/C2DSize.h"
#include "Wicker/GUI/I2DSize.h"
#include "Wicker/Layout/CLayoutOptions.h"

namespace Wicker::Layout {

/// 0 row (horizontal), 1 column (vertical), 2 stack (layers over each other).
enum ELayoutType : int { kLayoutRow = 0, kLayoutColumn = 1, kLayoutStack = 2 };

class IGroupLayoutCell;

/// One rectangle of the layout tree: a position in its parent's content area,
/// a size, an origin in the coordinates of the enclosing widget (already
/// scaled), limits, a display switch and a zoom factor. Every change that may
/// move something goes through RequestLayout, which climbs to the first
/// ancestor whose size stays and re-places that subtree.
class ILayoutCell : public virtual Graphics::I2DSize {
public:
  /// Groups remove (and destroy the owned) children.
  virtual void Clear() = 0;
  /// SetOrigin with the stored origin.
  virtual void Relayout() = 0;
  /// UpdateSize, then Arrange at the origin and position (0, 0).
  virtual void SetOrigin(Core::C2DDoublePoint origin) = 0;
  /// Recomputes the size from the content when it is dirty.
  virtual void UpdateSize() = 0;
  /// Places the cell and everything it holds.
  virtual void Arrange(Core::C2DDoublePoint origin, Core::C2DPoint position) = 0;
  virtual bool HasParent() const = 0;
  /// Stores both pointers and nothing else (the parent's AddCell calls it).
  virtual void SetParent(IGroupLayoutCell* parent, ILayoutOptions* options) = 0;
  /// Leaves the parent (which does not destroy the cell).
  virtual void Detach() = 0;
  virtual void SetDisplay(bool display) = 0;
  virtual bool GetDisplay() const = 0;
  /// False when this cell or any ancestor is not displayed.
  virtual bool IsDisplayed() const = 0;
  /// NaN is ignored.
  virtual void SetScaling(double scaling) = 0;
  virtual double GetScaling() const = 0;
  /// Own scaling times the ancestors'.
  virtual double GetEffectiveScaling() const = 0;
  /// With enabled and flush, lays out once when something is pending.
  virtual void SetLayoutEnabled(bool enabled, bool flush) = 0;
  virtual bool IsLayoutEnabled() const = 0;
  virtual void RequestLayout() = 0;
  /// Off: the size and position events are held back; on again fires each
  /// once when its value really changed meanwhile. Returns the previous state.
  virtual bool SetNotificationsEnabled(bool on) = 0;
  virtual Core::C2DPoint GetPosition() const = 0;
  virtual Core::IEventProvider* GetPositionChangedEvent() = 0;
  /// An imposed size: content measurement no longer changes that axis.
  virtual void SetFixedSize(Core::C2DSize size) = 0;
  virtual void SetFixedHeight(Core::C2DSize size) = 0;
  virtual void SetFixedWidth(Core::C2DSize size) = 0;
  /// Per axis, a negative limit means none; the minimum wins over the maximum.
  virtual void SetMaxSize(Core::C2DSize size) = 0;
  virtual Core::C2DSize GetMaxSize() const = 0;
  virtual void SetMinSize(Core::C2DSize size) = 0;
  virtual Core::C2DSize GetMinSize() const = 0;
  virtual Core::C2DVector GetOffset() const = 0;
  virtual void SetOffset(Core::C2DVector offset) = 0;
  virtual IGroupLayoutCell* GetParent() const = 0;
};

/// A cell holding child cells with per-child options.
class IGroupLayoutCell : public virtual ILayoutCell {
public:
  /// Null for a null cell, a cell that already has a parent, or this cell or
  /// one of its ancestors (a cycle); else the element's options, through which
  /// the caller may change the child's options later. owned = 1: the group
  /// destroys the child.
  virtual ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, int owned) = 0;
  virtual void RemoveCell(ILayoutCell* cell, bool destroyIfOwned) = 0;
  /// New cells go right after `after`; null: to the front.
  virtual void SetInsertPosition(ILayoutCell* after) = 0;
  virtual ILayoutCell* GetInsertPosition() = 0;
  virtual void SetAutoWidth(bool on) = 0;
  virtual void SetAutoHeight(bool on) = 0;
  virtual void SetPresetSize(Core::C2DSize size) = 0;
  virtual void SetInternalAlign(int horizontal, int vertical) = 0;
  virtual void SetInternalHAlign(int align) = 0;
  virtual int GetInternalHAlign() const = 0;
  virtual void SetInternalVAlign(int align) = 0;
  virtual int GetInternalVAlign() const = 0;
  virtual void SetHMargin(int margin) = 0;
  virtual int GetHMargin() const = 0;
  virtual void SetVMargin(int margin) = 0;
  virtual int GetVMargin() const = 0;
};

} // namespace Wicker::Layout
