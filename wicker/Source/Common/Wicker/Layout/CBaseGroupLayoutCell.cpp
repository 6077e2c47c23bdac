/*
 * Holds the sizing that groups share: it chooses for each axis between the content size and the
 * preset size, and converts between a child's own units and the scaled units of the group. The
 * setters compare first and request a layout only for a real change. UpdateSize relies on the
 * derived class to compute the content, and MeasureChild brings a child up to date before its size
 * is read.
 */
#include "Wicker/Layout/CBaseGroupLayoutCell.h"

#include <algorithm>

namespace Wicker::Layout {

CBaseGroupLayoutCell::CBaseGroupLayoutCell(int hMargin, int vMargin)
    : mRelayoutCommand(this, &CBaseGroupLayoutCell::OnOptionsChanged), mMargin(hMargin, vMargin) {}

void CBaseGroupLayoutCell::UpdateSize() {
  if (!mSizeDirty.IsDirty())
    return;
  // Runs even with both axes preset, because the content size is also used to align and to share
  // out free space.
  ComputeContentSize(true);
  Core::C2DSize s = mContentSize;
  if (!mAutoWidth)
    s.SetWidth(mPresetSize.GetWidth());
  if (!mAutoHeight)
    s.SetHeight(mPresetSize.GetHeight());
  SetSize(s);
  mSizeDirty.ClearDirty();
}

void CBaseGroupLayoutCell::SetAutoWidth(bool on) {
  if (on == mAutoWidth)
    return;
  mAutoWidth = on;
  RequestLayout();
}

void CBaseGroupLayoutCell::SetAutoHeight(bool on) {
  if (on == mAutoHeight)
    return;
  mAutoHeight = on;
  RequestLayout();
}

void CBaseGroupLayoutCell::SetAutoSize(bool on) {
  if (on == mAutoWidth && on == mAutoHeight)
    return;
  mAutoWidth = on;
  mAutoHeight = on;
  RequestLayout();
}

void CBaseGroupLayoutCell::SetPresetSize(Core::C2DSize size) {
  if (size == mPresetSize)
    return;
  mPresetSize = size;
  RequestLayout();
}

// 0 is the start, 1 the centre and 2 the end; other values are pulled into that range, so 5 acts
// as 2.
void CBaseGroupLayoutCell::SetInternalAlign(int horizontal, int vertical) {
  horizontal = std::clamp(horizontal, 0, 2);
  vertical = std::clamp(vertical, 0, 2);
  if (horizontal == mHAlign && vertical == mVAlign)
    return;
  mHAlign = horizontal;
  mVAlign = vertical;
  RequestLayout();
}

void CBaseGroupLayoutCell::SetInternalHAlign(int align) {
  SetInternalAlign(align, mVAlign);
}

void CBaseGroupLayoutCell::SetInternalVAlign(int align) {
  SetInternalAlign(mHAlign, align);
}

void CBaseGroupLayoutCell::SetHMargin(int margin) {
  if (margin == mMargin.GetWidth())
    return;
  mMargin.SetWidth(margin);
  RequestLayout();
}

void CBaseGroupLayoutCell::SetVMargin(int margin) {
  if (margin == mMargin.GetHeight())
    return;
  mMargin.SetHeight(margin);
  RequestLayout();
}

Core::C2DSize CBaseGroupLayoutCell::GetScaledSize(ILayoutCell* child) {
  if (child == nullptr)
    return {};
  Core::C2DSize s = child->GetSize();
  double k = child->GetScaling();
  return {RoundToInt(s.GetWidth() * k), RoundToInt(s.GetHeight() * k)};
}

void CBaseGroupLayoutCell::SetScaledSize(ILayoutCell* child, Core::C2DSize scaled) {
  if (child == nullptr)
    return;
  // Rounding can lose a little: 100 at scaling 3 is stored as 33 and reads back as 99.
  double k = child->GetScaling();
  if (k > 0.0)
    child->SetSize(Core::C2DSize(RoundToInt(scaled.GetWidth() / k), RoundToInt(scaled.GetHeight() / k)));
  else
    child->SetSize(Core::C2DSize(0, 0));
}

Core::C2DSize CBaseGroupLayoutCell::MeasureChild(const CLayoutElement& element, bool remeasure) {
  ILayoutCell* child = element.cell;
  if (remeasure)
    child->UpdateSize();
  Core::C2DSize s = child->GetSize();
  // A relative size is worked out later from the group's own size; counting the present one would
  // let the group's size feed on itself.
  if (remeasure && element.options.RelativeWidth() >= 0.0)
    s.SetWidth(std::max(0, child->GetMinSize().GetWidth()));
  if (remeasure && element.options.RelativeHeight() >= 0.0)
    s.SetHeight(std::max(0, child->GetMinSize().GetHeight()));
  double k = child->GetScaling();
  return {RoundToInt(s.GetWidth() * k), RoundToInt(s.GetHeight() * k)};
}

Core::C2DDoublePoint CBaseGroupLayoutCell::ComputeChildOrigin(Core::C2DDoublePoint cellOrigin,
                                                              Core::C2DPoint childPosition,
                                                              double effectiveScaling) const {
  // The offset is scaled with this cell's own scaling divided out; ratio 1 avoids a division by 0.
  // With origin 10, effective scaling 2, margin 4, position 6 and no offset, the child starts at
  // 30.
  double ratio = mScaling != 0.0 ? effectiveScaling / mScaling : 1.0;
  return {cellOrigin.x + effectiveScaling * (mMargin.GetWidth() + childPosition.GetX()) + ratio * mOffset.GetX(),
          cellOrigin.y + effectiveScaling * (mMargin.GetHeight() + childPosition.GetY()) + ratio * mOffset.GetY()};
}

} // namespace Wicker::Layout
