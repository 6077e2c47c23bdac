#pragma once
// The graphics of the linear image widgets (meter and slider): a two-image
// bar whose lit part follows a parameter's position, and a thumb image that
// rides along the bar at that position. Where the bar and the thumb sit in
// the widget, how big the widget wants to be and how a new size is shared
// out are worked out here from the two drawers' sizes on every call.
// A value change repaints three rectangles: the thumb's old place, its new
// place and the bar.

#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TValueInterfaces.h"
#include "Wicker/DataModel/Controls/CBaseParamViewer.h"
#include "Wicker/GUI/SkinWidgets/CMultiBitmapLinearDrawer.h"
#include "Wicker/GUI/SkinWidgets/CMultiImageDrawer.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only. The viewer and the state value outlive it.
/// StateCount images per list, chosen by StateToImageIndex.
template <int StateCount> class TGUISkinParamLinearMeterGraphics : public Graphics::C2DGraphicsBase {
public:
  TGUISkinParamLinearMeterGraphics(Controls::CBaseParamViewer& viewer, Core::TIConstValue<int>& state);
  ~TGUISkinParamLinearMeterGraphics() override;
  TGUISkinParamLinearMeterGraphics(const TGUISkinParamLinearMeterGraphics&) = delete;
  TGUISkinParamLinearMeterGraphics& operator=(const TGUISkinParamLinearMeterGraphics&) = delete;

  /// The bar's settings; a change repaints the whole graphics.
  void SetHorizontal(bool horizontal);
  bool IsHorizontal() const { return mTrack.IsHorizontal(); }
  void SetMarginBefore(int pixels);
  void SetMarginAfter(int pixels);
  /// Reference points of the bar and of the thumb; only the coordinate
  /// across the axis of the bar's counts (the thumb's hot spot is aligned
  /// with it). -1 in a coordinate: the middle, (size - 1) / 2.
  void SetTrackCenter(Core::C2DPoint center) { mTrackCenter = center; }
  void SetThumbCenter(Core::C2DPoint center) { mThumbCenter = center; }

  /// The lists, StateCount entries each, filled by state index.
  Graphics::CDynamicImageCatalog& GetTrackNormalImages() { return mTrack.GetNormalImages(); }
  Graphics::CDynamicImageCatalog& GetTrackSelectedImages() { return mTrack.GetSelectedImages(); }
  Graphics::CDynamicImageCatalog& GetThumbImages() { return mThumb.GetImages(); }
  /// Bar and thumb take their images' sizes, the graphics its natural size.
  void FitSizeToImages();
  Graphics::CMultiBitmapLinearDrawer& GetTrack() { return mTrack; }
  Graphics::CMultiImageDrawer& GetThumb() { return mThumb; }

  /// Room for the bar and for the thumb at both ends of its travel.
  Core::C2DSize GetNaturalSize() const;
  /// Stores the size and gives the bar the length left after the thumb's
  /// overhang (never negative); across the axis the bar keeps its extent.
  void SetSize(Core::C2DSize size) override;
  /// Top-left corner of the bar inside the graphics.
  Core::C2DPoint GetTrackOrigin() const;
  /// Top-left corner of the thumb: its hot spot on bar pixel "before" from
  /// the start of travel at position 0, on pixel "after" from the other end
  /// at position 1.
  Core::C2DPoint GetThumbPosition() const;

  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool SetOpacity(double) override { return false; }
  /// Also when the thumb reaches beyond the bar.
  bool IsTransparent() override;

  /// Re-reads the position and the viewer's reverse flag.
  void UpdateValue();
  /// Re-reads the state.
  void UpdateState();

protected:
  virtual int StateToImageIndex(int state) const = 0;

private:
  int Length(const Core::C2DSize& s) const { return IsHorizontal() ? s.GetWidth() : s.GetHeight(); }
  int Cross(const Core::C2DSize& s) const { return IsHorizontal() ? s.GetHeight() : s.GetWidth(); }
  Core::C2DPoint TrackCenter() const;
  Core::C2DPoint ThumbCenter() const;
  void InvalidateParts();

  Core::C2DPoint mTrackCenter{-1, -1};
  Core::C2DPoint mThumbCenter{-1, -1};
  Graphics::CMultiBitmapLinearDrawer mTrack;
  Graphics::CMultiImageDrawer mThumb;
  Controls::CBaseParamViewer& mViewer;
  Core::TIConstValue<int>& mState;
  Core::TCommand<TGUISkinParamLinearMeterGraphics> mValueCommand;
  Core::TCommand<TGUISkinParamLinearMeterGraphics> mStateCommand;
};

/// The meter's two states: 0 inactive (the widget disabled), 1 active.
class CGUIImageParamLinearMeterGraphics final : public TGUISkinParamLinearMeterGraphics<2> {
public:
  CGUIImageParamLinearMeterGraphics(Controls::CBaseParamViewer& viewer, Core::TIConstValue<int>& state);

protected:
  int StateToImageIndex(int state) const override { return state == 0 ? 0 : 1; }
};

/// The slider's four states, the widget's own: disabled, normal, focused,
/// mouse over.
class CSkinParamLinearSliderGraphics final : public TGUISkinParamLinearMeterGraphics<4> {
public:
  CSkinParamLinearSliderGraphics(Controls::CBaseParamViewer& viewer, Core::TIConstValue<int>& state);

protected:
  int StateToImageIndex(int state) const override { return state; }
};

extern template class TGUISkinParamLinearMeterGraphics<2>;
extern template class TGUISkinParamLinearMeterGraphics<4>;

} // namespace Wicker::DataModel::GUIWidgets
