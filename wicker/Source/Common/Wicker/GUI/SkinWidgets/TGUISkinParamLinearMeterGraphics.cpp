/*
 * Lays out, paints and hit-tests a bar with a thumb that rides along it. Centres, origin and thumb
 * position are worked out afresh from the drawers' sizes, margins and value, so painting, hit
 * tests and repaints agree. Two commands bring changes in, one for position and reverse flag, one
 * for the state, and both end in InvalidateParts. GetNaturalSize goes from the parts to the widget
 * and SetSize from the widget to the bar, so their formulas have to change together.
 */
#include "Wicker/GUI/SkinWidgets/TGUISkinParamLinearMeterGraphics.h"

#include "Wicker/Graphics/IDrawSurface.h"

#include <algorithm>

namespace Wicker::DataModel::GUIWidgets {

namespace {

/// -1 stands for the middle of the extent.
int Resolve(int coordinate, int extent) {
  // Extent 11 gives 5, 10 gives 4, and 0 gives 0 because -1 / 2 truncates. Other coordinates pass
  // through unclamped.
  return coordinate == -1 ? (extent - 1) / 2 : coordinate;
}

} // namespace

// Only subscribes: UpdateState needs the pure virtual StateToImageIndex, which cannot reach a
// derived class while this constructor runs. A derived class therefore calls UpdateState and
// UpdateValue in its own constructor.
template <int N>
TGUISkinParamLinearMeterGraphics<N>::TGUISkinParamLinearMeterGraphics(Controls::CBaseParamViewer& viewer,
                                                                      Core::TIConstValue<int>& state)
    : mViewer(viewer), mState(state), mValueCommand(this, &TGUISkinParamLinearMeterGraphics::UpdateValue),
      mStateCommand(this, &TGUISkinParamLinearMeterGraphics::UpdateState) {
  mTrack.GetNormalImages().SetCount(N);
  mTrack.GetSelectedImages().SetCount(N);
  mThumb.GetImages().SetCount(N);
  // One command serves both events, since UpdateValue re-reads the position and the reverse flag
  // together.
  mViewer.GetPositionChangedEvent()->AddListener(&mValueCommand);
  mViewer.GetViewerConfig().GetReverseChangedEvent()->AddListener(&mValueCommand);
  mState.GetValueChangedEvent()->AddListener(&mStateCommand);
}

// The commands are members, so the events have to let go of them before they are destroyed.
template <int N> TGUISkinParamLinearMeterGraphics<N>::~TGUISkinParamLinearMeterGraphics() {
  mState.GetValueChangedEvent()->RemoveListener(&mStateCommand);
  mViewer.GetViewerConfig().GetReverseChangedEvent()->RemoveListener(&mValueCommand);
  mViewer.GetPositionChangedEvent()->RemoveListener(&mValueCommand);
}

template <int N> void TGUISkinParamLinearMeterGraphics<N>::SetHorizontal(bool horizontal) {
  if (horizontal == mTrack.IsHorizontal())
    return;
  mTrack.SetHorizontal(horizontal);
  Invalidate();
}

template <int N> void TGUISkinParamLinearMeterGraphics<N>::SetMarginBefore(int pixels) {
  // Compared as clamped: -3 against a margin of 0 is no change and repaints nothing.
  if (std::max(0, pixels) == mTrack.GetMarginBefore())
    return;
  mTrack.SetMarginBefore(pixels);
  Invalidate();
}

template <int N> void TGUISkinParamLinearMeterGraphics<N>::SetMarginAfter(int pixels) {
  if (std::max(0, pixels) == mTrack.GetMarginAfter())
    return;
  mTrack.SetMarginAfter(pixels);
  Invalidate();
}

template <int N> void TGUISkinParamLinearMeterGraphics<N>::FitSizeToImages() {
  mTrack.FitSizeToImages();
  mThumb.FitSizeToImages();
  // The base setter, not the override, so the bar keeps the image size it just took. Both drawers
  // are fitted first because the natural size comes from theirs.
  C2DGraphicsBase::SetSize(GetNaturalSize());
  Invalidate();
}

template <int N> Core::C2DPoint TGUISkinParamLinearMeterGraphics<N>::TrackCenter() const {
  const Core::C2DSize s = mTrack.GetSize();
  return {Resolve(mTrackCenter.GetX(), s.GetWidth()), Resolve(mTrackCenter.GetY(), s.GetHeight())};
}

template <int N> Core::C2DPoint TGUISkinParamLinearMeterGraphics<N>::ThumbCenter() const {
  const Core::C2DSize s = mThumb.GetSize();
  return {Resolve(mThumbCenter.GetX(), s.GetWidth()), Resolve(mThumbCenter.GetY(), s.GetHeight())};
}

template <int N> Core::C2DSize TGUISkinParamLinearMeterGraphics<N>::GetNaturalSize() const {
  const bool horizontal = IsHorizontal();
  const Core::C2DSize track = mTrack.GetSize();
  const Core::C2DSize thumb = mThumb.GetSize();
  const Core::C2DPoint tc = TrackCenter();
  const Core::C2DPoint uc = ThumbCenter();
  const int before = mTrack.GetMarginBefore();
  const int after = mTrack.GetMarginAfter();
  const int ul = Length(thumb);
  const int ucAxis = horizontal ? uc.GetX() : uc.GetY();
  int along = Length(track);
  // A horizontal bar of 100 without margins and a thumb of 11 centred at 5 give 100 + 5 + 5 = 110;
  // margins of 5 absorb both overhangs and leave 100. An empty thumb must add nothing, even if its
  // centre is set to 5.
  if (ul != 0)
    along += std::max(0, ucAxis - before) + std::max(0, ul - 1 - ucAxis - after);
  const int tcCross = horizontal ? tc.GetY() : tc.GetX();
  const int ucCross = horizontal ? uc.GetY() : uc.GetX();
  // Both centres lie on one line, so the larger extents on either side of it add up: a bar 10 high
  // (centre 4) and a thumb 20 high (centre 9) give max(6, 11) + max(9, 4) = 20.
  const int across = std::max(Cross(track) - tcCross, Cross(thumb) - ucCross) + std::max(ucCross, tcCross);
  return horizontal ? Core::C2DSize(along, across) : Core::C2DSize(across, along);
}

template <int N> void TGUISkinParamLinearMeterGraphics<N>::SetSize(Core::C2DSize size) {
  C2DGraphicsBase::SetSize(size);
  const bool horizontal = IsHorizontal();
  const int length = Length(GetSize());
  const int ul = Length(mThumb.GetSize());
  const int uc = horizontal ? ThumbCenter().GetX() : ThumbCenter().GetY();
  const int before = mTrack.GetMarginBefore();
  const int after = mTrack.GetMarginAfter();
  // The inverse of the natural size along the axis: the thumb's overhang
  // beyond the margins is taken off.
  int track = length;
  if (ul != 0)
    track += std::min(0, before - uc) + std::min(0, after + uc + 1 - ul);
  // With the 11-pixel thumb and no margins, 110 becomes 110 - 5 - 5 = 100 again, while a length of
  // 6 gives -4 and ends as 0.
  track = std::max(0, track);
  const Core::C2DSize current = mTrack.GetSize();
  mTrack.SetSize(horizontal ? Core::C2DSize(track, current.GetHeight()) : Core::C2DSize(current.GetWidth(), track));
  Invalidate();
}

template <int N> Core::C2DPoint TGUISkinParamLinearMeterGraphics<N>::GetTrackOrigin() const {
  const Core::C2DPoint tc = TrackCenter();
  const Core::C2DPoint uc = ThumbCenter();
  if (IsHorizontal())
    return {std::max(0, uc.GetX() - mTrack.GetMarginBefore()), std::max(uc.GetY(), tc.GetY()) - tc.GetY()};
  // The top of a vertical bar is its position 1 end, so the margin after counts here.
  return {std::max(uc.GetX(), tc.GetX()) - tc.GetX(), std::max(0, uc.GetY() - mTrack.GetMarginAfter())};
}

template <int N> Core::C2DPoint TGUISkinParamLinearMeterGraphics<N>::GetThumbPosition() const {
  const Core::C2DPoint origin = GetTrackOrigin();
  const Core::C2DPoint tc = TrackCenter();
  const Core::C2DPoint uc = ThumbCenter();
  const Core::C2DSize track = mTrack.GetSize();
  const int before = mTrack.GetMarginBefore();
  const int after = mTrack.GetMarginAfter();
  const float v = mTrack.GetValue();
  // A bar no longer than its margins leaves the thumb no travel.
  if (IsHorizontal()) {
    // The - 1 turns pixels into steps: a bar of 100 with margins of 3 has 93 steps, from pixel 3
    // to pixel 96. Adding 0.5f makes the cast round to the nearest step, so 0.5 gives 47.
    const int travel = std::max(0, track.GetWidth() - after - before - 1);
    return {int(float(travel) * v + 0.5f) + before + origin.GetX() - uc.GetX(),
            std::max(tc.GetY(), uc.GetY()) - uc.GetY()};
  }
  // Vertical travel is counted from the top, hence 1.0f - v: position 1 is zero steps down,
  // position 0 the full travel.
  const int travel = std::max(0, track.GetHeight() - before - after - 1);
  return {std::max(tc.GetX(), uc.GetX()) - uc.GetX(),
          int(float(travel) * (1.0f - v) + 0.5f) + after + origin.GetY() - uc.GetY()};
}

// The bar goes first so that the thumb lies over it. Each translation is undone because both
// offsets count from the graphics' own corner and the caller needs its transform back.
template <int N> void TGUISkinParamLinearMeterGraphics<N>::Draw(Graphics::IDrawSurface& surface) {
  const Core::C2DPoint origin = GetTrackOrigin();
  surface.GetTransform()->Translate(origin.GetX(), origin.GetY());
  mTrack.Draw(surface);
  surface.GetTransform()->Translate(-origin.GetX(), -origin.GetY());
  const Core::C2DPoint thumb = GetThumbPosition();
  surface.GetTransform()->Translate(thumb.GetX(), thumb.GetY());
  mThumb.Draw(surface);
  surface.GetTransform()->Translate(-thumb.GetX(), -thumb.GetY());
}

// Shifts the point by the same offsets Draw uses, so the two have to change together.
template <int N> bool TGUISkinParamLinearMeterGraphics<N>::HitTest(const Core::C2DPoint& point) {
  const Core::C2DPoint origin = GetTrackOrigin();
  if (mTrack.HitTest({point.GetX() - origin.GetX(), point.GetY() - origin.GetY()}))
    return true;
  const Core::C2DPoint thumb = GetThumbPosition();
  return mThumb.HitTest({point.GetX() - thumb.GetX(), point.GetY() - thumb.GetY()});
}

template <int N> bool TGUISkinParamLinearMeterGraphics<N>::IsTransparent() {
  if (mTrack.IsTransparent())
    return true;
  // A natural size beyond the bar means pixels the bar does not cover: 110 by 20 against 100 by 10
  // is transparent even when the bar is opaque.
  const Core::C2DSize natural = GetNaturalSize();
  const Core::C2DSize track = mTrack.GetSize();
  return natural.GetWidth() > track.GetWidth() || natural.GetHeight() > track.GetHeight();
}

template <int N> void TGUISkinParamLinearMeterGraphics<N>::InvalidateParts() {
  Invalidate(Core::C2DRectangle(GetThumbPosition(), mThumb.GetSize()));
  Invalidate(Core::C2DRectangle(GetTrackOrigin(), mTrack.GetSize()));
}

template <int N> void TGUISkinParamLinearMeterGraphics<N>::UpdateValue() {
  // Has to come before SetValue: the old place can only be worked out while the drawer holds the
  // old value, and the thumb's old picture would otherwise stay on screen.
  Invalidate(Core::C2DRectangle(GetThumbPosition(), mThumb.GetSize()));
  mTrack.SetValue(float(mViewer.GetPosition()));
  mTrack.SetReverse(mViewer.GetViewerConfig().IsReverse());
  InvalidateParts();
}

template <int N> void TGUISkinParamLinearMeterGraphics<N>::UpdateState() {
  // Bar and thumb share one index, so their image lists have to follow the same state order.
  const int index = StateToImageIndex(mState.GetValue());
  mTrack.SetImageIndex(index);
  mThumb.SetImageIndex(index);
  InvalidateParts();
}

// The member definitions are in this source file, so another state count needs its own
// instantiation here.
template class TGUISkinParamLinearMeterGraphics<2>;
template class TGUISkinParamLinearMeterGraphics<4>;

CGUIImageParamLinearMeterGraphics::CGUIImageParamLinearMeterGraphics(Controls::CBaseParamViewer& viewer,
                                                                     Core::TIConstValue<int>& state)
    : TGUISkinParamLinearMeterGraphics<2>(viewer, state) {
  // The events report only later changes, so the first state and position are read here, where
  // StateToImageIndex resolves to this class.
  UpdateState();
  UpdateValue();
}

CSkinParamLinearSliderGraphics::CSkinParamLinearSliderGraphics(Controls::CBaseParamViewer& viewer,
                                                               Core::TIConstValue<int>& state)
    : TGUISkinParamLinearMeterGraphics<4>(viewer, state) {
  // The index is the state itself, so the state value has to stay within 0 to 3.
  UpdateState();
  UpdateValue();
}

} // namespace Wicker::DataModel::GUIWidgets
