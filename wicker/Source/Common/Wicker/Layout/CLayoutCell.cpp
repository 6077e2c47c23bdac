/*
 * Keeps the state common to cells and decides how far a change travels. A change of limits,
 * display or scaling goes through RequestLayout, which measures the cell again and then either
 * asks the parent for a layout or arranges the cell where it already stands. While layout is
 * disabled, the dirty flags remember the work until SetLayoutEnabled flushes it. Size and position
 * events can be held back and are then judged against snapshots.
 */
#include "Wicker/Layout/CLayoutCell.h"

#include <climits>
#include <cmath>

namespace Wicker::Layout {

// The range is tested before the cast because converting an out-of-range double to int is
// undefined. 2.5 becomes 3.0 and gives 3; -2.5 becomes -3.0 and gives -3.
int RoundToInt(double value) {
  if (std::isnan(value))
    return 0;
  double r = value >= 0.0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
  if (r >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (r <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(r);
}

int TruncateToInt(double value) {
  if (std::isnan(value))
    return 0;
  double r = std::trunc(value);
  if (r >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (r <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(r);
}

int ClampToInt(long long value) {
  if (value > INT_MAX)
    return INT_MAX;
  if (value < INT_MIN)
    return INT_MIN;
  return static_cast<int>(value);
}

CLayoutCell::CLayoutCell() {
  mSizeDirty.SetDirty();
}

// A fixed axis ignores the requested value, but the limits still apply to it; a negative limit
// means none. Only a real change marks the size dirty and notifies, and nothing is arranged here.
void CLayoutCell::SetSize(Core::C2DSize size) {
  int w = mWidthFixed ? mSize.GetWidth() : size.GetWidth();
  int h = mHeightFixed ? mSize.GetHeight() : size.GetHeight();
  // Maximum first, then minimum: the minimum wins when they cross.
  if (mMaxSize.GetWidth() >= 0 && w > mMaxSize.GetWidth())
    w = mMaxSize.GetWidth();
  if (mMaxSize.GetHeight() >= 0 && h > mMaxSize.GetHeight())
    h = mMaxSize.GetHeight();
  if (mMinSize.GetWidth() >= 0 && w < mMinSize.GetWidth())
    w = mMinSize.GetWidth();
  if (mMinSize.GetHeight() >= 0 && h < mMinSize.GetHeight())
    h = mMinSize.GetHeight();
  Core::C2DSize result(w, h);
  if (result != mSize) {
    mSize = result;
    mSizeDirty.SetDirty();
    mSizeChanged.Notify();
  }
}

void CLayoutCell::SetOrigin(Core::C2DDoublePoint origin) {
  UpdateSize();
  Arrange(origin, Core::C2DPoint(0, 0));
}

// Neither pointer is owned. The options live inside the parent's element, so they must not be used
// once that element is deleted.
void CLayoutCell::SetParent(IGroupLayoutCell* parent, ILayoutOptions* options) {
  mParent = parent;
  mElementOptions = options;
}

void CLayoutCell::Detach() {
  if (mParent == nullptr)
    return;
  IGroupLayoutCell* parent = mParent;
  // Cleared first because RemoveCell deletes the element that holds these options. Passing false
  // keeps this cell alive even if the group owns it.
  mElementOptions = nullptr;
  parent->RemoveCell(this, false);
  mParent = nullptr;
}

void CLayoutCell::SetDisplay(bool display) {
  if (display == mDisplay)
    return;
  mDisplay = display;
  mDisplayChanged = true;
  RequestLayout();
}

bool CLayoutCell::IsDisplayed() const {
  // A loop rather than recursion: trees from skins may be very deep.
  const ILayoutCell* cell = this;
  while (cell != nullptr) {
    if (!cell->GetDisplay())
      return false;
    cell = cell->GetParent();
  }
  return true;
}

void CLayoutCell::SetScaling(double scaling) {
  if (std::isnan(scaling) || std::isinf(scaling))
    return;
  // A negative zoom has no meaning; it draws nothing, as a zoom of 0 does.
  if (scaling < 0.0)
    scaling = 0.0;
  if (scaling == mScaling)
    return;
  mScaling = scaling;
  mScalingChanged = true;
  RequestLayout();
}

// Multiplies the zoom of the cell and its ancestors: 0.5 inside a parent at 2.0 gives 1.0.
double CLayoutCell::GetEffectiveScaling() const {
  double e = 1.0;
  const ILayoutCell* cell = this;
  while (cell != nullptr) {
    e *= cell->GetScaling();
    cell = cell->GetParent();
  }
  return e;
}

void CLayoutCell::SetLayoutEnabled(bool enabled, bool flush) {
  mLayoutEnabled = enabled;
  if (enabled && flush) {
    // A dirty size takes precedence, since RequestLayout also ends in a placement; the offset
    // alone needs no measuring.
    if (mSizeDirty.IsDirty())
      RequestLayout();
    else if (mOffsetDirty.IsDirty())
      OnOffsetChanged();
  }
}

void CLayoutCell::RequestLayout() {
  // Set before the enabled check, so that a request made while layout is off is not lost.
  mSizeDirty.SetDirty();
  if (!mLayoutEnabled)
    return;
  // UpdateSize and SetSize may both change the size; holding events back lets listeners see only
  // the net result.
  bool wasOn = SetNotificationsEnabled(false);
  Core::C2DSize old = mSize;
  UpdateSize();
  if (mElementOptions != nullptr && mElementOptions->GetFlex() == 0.0f) {
    // An axis sized relatively belongs to the parent: keep what it assigned.
    bool rw = mElementOptions->GetRelativeWidth() >= 0.0f;
    bool rh = mElementOptions->GetRelativeHeight() >= 0.0f;
    // With a relative width, an old size of 100x20 and a new measure of 60x30 give 100x30.
    Core::C2DSize kept = mSize;
    if (rw)
      kept.SetWidth(old.GetWidth());
    if (rh)
      kept.SetHeight(old.GetHeight());
    SetSize(kept);
    if (rw && rh)
      mScalingChanged = false;
  }
  // A hidden cell's new size does not concern the parent, but showing or hiding it does.
  bool askParent = mParent != nullptr && ((mDisplay && (mSize != old || mScalingChanged)) || mDisplayChanged);
  if (askParent)
    mParent->RequestLayout();
  else
    Arrange(mOrigin, mPosition);
  mDisplayChanged = false;
  mScalingChanged = false;
  if (wasOn)
    SetNotificationsEnabled(true);
}

// Returns the earlier state so that nested callers can restore it. A size going 100, 120, 100
// while events are off fires nothing when they come back on.
bool CLayoutCell::SetNotificationsEnabled(bool on) {
  bool previous = mNotificationsEnabled;
  if (on == previous)
    return previous;
  mNotificationsEnabled = on;
  if (!on) {
    mPositionSnapshot = mPosition;
    mSizeSnapshot = mSize;
    mSizeChanged.EnableNotifications(false);
    mPositionChanged.EnableNotifications(false);
  } else {
    mSizeChanged.EnableNotifications(true);
    mPositionChanged.EnableNotifications(true);
    if (mSize != mSizeSnapshot)
      mSizeChanged.Notify();
    if (mPosition != mPositionSnapshot)
      mPositionChanged.Notify();
  }
  return previous;
}

void CLayoutCell::SetFixedSize(Core::C2DSize size) {
  mWidthFixed = true;
  mHeightFixed = true;
  if (size != mSize) {
    // Written directly because SetSize would now hold this axis at its old value.
    mSize = size;
    OnSizeConstraintChanged();
  }
}

void CLayoutCell::SetFixedHeight(Core::C2DSize size) {
  mHeightFixed = true;
  if (size.GetHeight() != mSize.GetHeight()) {
    mSize.SetHeight(size.GetHeight());
    OnSizeConstraintChanged();
  }
}

void CLayoutCell::SetFixedWidth(Core::C2DSize size) {
  mWidthFixed = true;
  if (size.GetWidth() != mSize.GetWidth()) {
    mSize.SetWidth(size.GetWidth());
    OnSizeConstraintChanged();
  }
}

void CLayoutCell::SetMaxSize(Core::C2DSize size) {
  if (size == mMaxSize)
    return;
  mMaxSize = size;
  RequestLayout();
}

void CLayoutCell::SetMinSize(Core::C2DSize size) {
  if (size == mMinSize)
    return;
  mMinSize = size;
  RequestLayout();
}

void CLayoutCell::SetOffset(Core::C2DVector offset) {
  if (offset == mOffset)
    return;
  mOffset = offset;
  OnOffsetChanged();
}

// Skips UpdateSize, as the size was just imposed. The event fires even while layout is disabled.
void CLayoutCell::OnSizeConstraintChanged() {
  mSizeDirty.SetDirty();
  mSizeChanged.Notify();
  if (!mLayoutEnabled)
    return;
  if (mParent != nullptr)
    mParent->RequestLayout();
  else
    Arrange(mOrigin, mPosition);
}

void CLayoutCell::OnOffsetChanged() {
  mOffsetDirty.SetDirty();
  if (mLayoutEnabled)
    Arrange(mOrigin, mPosition);
}

void CLayoutCell::StorePosition(Core::C2DPoint position) {
  if (position != mPosition) {
    mPosition = position;
    mPositionChanged.Notify();
  }
  // Cleared even if the position is unchanged, because the placement has taken the offset into
  // account.
  mOffsetDirty.ClearDirty();
}

} // namespace Wicker::Layout
