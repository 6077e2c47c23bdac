/*
 * Stores the layout wishes of one child and notifies listeners when a setter changes a value.
 * Setters first bring input into range and then compare, so repeating a value causes no new
 * layout.
 */
#include "Wicker/Layout/CLayoutOptions.h"

#include <algorithm>
#include <cmath>

namespace Wicker::Layout {

// The event is left out of the list and so starts fresh, without the source's listeners.
CLayoutOptions::CLayoutOptions(const CLayoutOptions& other)
    : mHAlign(other.mHAlign), mVAlign(other.mVAlign), mX(other.mX), mY(other.mY), mXSet(other.mXSet),
      mYSet(other.mYSet), mRelativeWidth(other.mRelativeWidth), mRelativeHeight(other.mRelativeHeight),
      mFlex(other.mFlex) {}

CLayoutOptions& CLayoutOptions::operator=(const CLayoutOptions& other) {
  // Values only: the listeners stay with this object's event.
  mHAlign = other.mHAlign;
  mVAlign = other.mVAlign;
  mX = other.mX;
  mY = other.mY;
  mXSet = other.mXSet;
  mYSet = other.mYSet;
  mRelativeWidth = other.mRelativeWidth;
  mRelativeHeight = other.mRelativeHeight;
  mFlex = other.mFlex;
  return *this;
}

void CLayoutOptions::SetVAlign(int align) {
  // Clamping comes before the comparison: 7 becomes 2, and fires nothing if 2 is already stored.
  align = std::clamp(align, 0, 2);
  if (align != mVAlign) {
    mVAlign = align;
    Changed();
  }
}

void CLayoutOptions::SetHAlign(int align) {
  align = std::clamp(align, 0, 2);
  if (align != mHAlign) {
    mHAlign = align;
    Changed();
  }
}

void CLayoutOptions::SetXPosition(int x) {
  // The flag tells an explicit 0 from the default 0, so a first call with 0 still counts as a
  // change.
  if (x != mX || !mXSet) {
    mX = x;
    mXSet = true;
    Changed();
  }
}

void CLayoutOptions::SetYPosition(int y) {
  if (y != mY || !mYSet) {
    mY = y;
    mYSet = true;
    Changed();
  }
}

// A negative fraction means that the width is not relative, so -1 switches it off again.
void CLayoutOptions::SetRelativeWidth(float fraction) {
  if (std::isnan(fraction) || static_cast<double>(fraction) == mRelativeWidth)
    return;
  mRelativeWidth = fraction;
  Changed();
}

void CLayoutOptions::SetRelativeHeight(float fraction) {
  if (std::isnan(fraction) || static_cast<double>(fraction) == mRelativeHeight)
    return;
  mRelativeHeight = fraction;
  Changed();
}

void CLayoutOptions::SetFlex(float flex) {
  if (std::isnan(flex))
    return;
  // A negative share has no meaning in the distribution; it counts as fixed.
  double value = std::isinf(flex) ? 0.0 : std::max(0.0, static_cast<double>(flex));
  if (value == mFlex)
    return;
  mFlex = value;
  Changed();
}

} // namespace Wicker::Layout
