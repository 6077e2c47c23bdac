#pragma once
// The graphics of image widgets that can be pushed: one image per visual
// state (disabled, normal, focused, hover, pushed), switched whenever the
// widget's state value changes.

#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TValueInterfaces.h"
#include "Wicker/GUI/SkinWidgets/CMultiImageDrawer.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only; the state value outlives the graphics.
class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase {
public:
  explicit CPushableImageWidgetGraphics(Core::TIConstValue<int>& state);
  ~CPushableImageWidgetGraphics() override;
  CPushableImageWidgetGraphics(const CPushableImageWidgetGraphics&) = delete;
  CPushableImageWidgetGraphics& operator=(const CPushableImageWidgetGraphics&) = delete;

  void SetImage(int state, Graphics::ISharedBitmap* bitmap, Graphics::ISharedBitmap* mask) {
    mDrawer.GetImages().SetImage(state, bitmap, mask);
  }
  void SetAlphaImage(int state, Graphics::ISharedBitmap* bitmap, Graphics::ISharedBitmap* mask, std::uint8_t alpha) {
    mDrawer.GetImages().SetAlphaImage(state, bitmap, mask, alpha);
  }
  /// The drawer takes the largest image's size, then the graphics takes it.
  /// A later size of the graphics (layout) leaves the drawer's: the images
  /// keep drawing at their own size from the top left.
  void FitSizeToImages();

  void Draw(Graphics::IDrawSurface& surface) override { mDrawer.Draw(surface); }
  bool HitTest(const Core::C2DPoint& point) override { return mDrawer.HitTest(point); }
  bool SetOpacity(double opacity) override { return mDrawer.SetOpacity(opacity); }
  bool IsTransparent() override { return mDrawer.IsTransparent(); }
  Graphics::CMultiImageDrawer& GetDrawer() { return mDrawer; }

private:
  void OnState() { mDrawer.SetImageIndex(mState.GetValue()); }
  void OnDrawerInvalidated(const Core::C2DRectangle& area) { Invalidate(area); }

  Core::TIConstValue<int>& mState;
  Graphics::CMultiImageDrawer mDrawer;
  Core::TCommand<CPushableImageWidgetGraphics> mStateListener;
  Core::TArgCommand<CPushableImageWidgetGraphics, const Core::C2DRectangle&> mRelay;
};

} // namespace Wicker::DataModel::GUIWidgets
