#pragma once

#include "Wicker/Core/IEventProvider.h"

namespace Wicker::Layout {

/// The options a group keeps for each of its children. Alignments: 0 left or
/// top, 1 centre, 2 right or bottom. Relative sizes are fractions of the
/// parent's inner size (negative: none); flex is a share of free space (0:
/// fixed). Every setter fires the options-changed event only on a change.
class ILayoutOptions {
public:
  virtual void SetVAlign(int align) = 0;
  virtual void SetHAlign(int align) = 0;
  virtual void SetXPosition(int x) = 0;
  virtual void SetYPosition(int y) = 0;
  virtual void SetRelativeWidth(float fraction) = 0;
  virtual void SetRelativeHeight(float fraction) = 0;
  virtual void SetFlex(float flex) = 0;
  virtual int GetVAlign() const = 0;
  virtual int GetHAlign() const = 0;
  virtual int GetXPosition() const = 0;
  virtual int GetYPosition() const = 0;
  virtual float GetRelativeWidth() const = 0;
  virtual float GetRelativeHeight() const = 0;
  virtual float GetFlex() const = 0;
  virtual Core::IEventProvider* GetOptionsChangedEvent() = 0;
  virtual ~ILayoutOptions() = default;
  /// Whether an explicit position was set on that axis.
  virtual bool HasXPosition() const = 0;
  virtual bool HasYPosition() const = 0;
};

} // namespace Wicker::Layout
