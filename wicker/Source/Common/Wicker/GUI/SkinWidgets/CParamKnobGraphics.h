#pragma once
// The graphics of film-strip widgets bound to a parameter (knob, stepping
// button, meter): one strip per visual state, the frame chosen from the
// viewer's position: trunc(position * (frames - 1) + 0.5).

#include "Wicker/Core/IMessageLog.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TValueInterfaces.h"
#include "Wicker/DataModel/Controls/CBaseParamViewer.h"
#include "Wicker/GUI/SkinWidgets/CMultiFilmStripDrawer.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only. The viewer and the state value outlive it.
class CParamKnobGraphics : public Graphics::C2DGraphicsBase {
public:
  /// statesCount strips, by state value (5 for pushable widgets: disabled,
  /// normal, focused, hover, pushed; 2 for meters: inactive, active).
  CParamKnobGraphics(Controls::CBaseParamViewer& viewer, Core::TIConstValue<int>& state, int statesCount = 5);
  ~CParamKnobGraphics() override;
  CParamKnobGraphics(const CParamKnobGraphics&) = delete;
  CParamKnobGraphics& operator=(const CParamKnobGraphics&) = delete;

  /// Frames per strip, also the viewer's positions count (so drags, the
  /// wheel and keys move frame by frame). A count below 1 would divide the
  /// strip by zero: 1 is used and, with a log, a warning written.
  void SetImagesCount(int count, Core::IMessageLog* log = nullptr);
  int GetFramesCount() const { return mFramesCount; }
  void SetImageOrientation(bool horizontal);
  /// The strip of a state (shares of the bitmaps are kept).
  void SetStateImage(int state, Graphics::ISharedBitmap* bitmap, Graphics::ISharedBitmap* mask);
  void SetStateAlphaImage(int state, Graphics::ISharedBitmap* bitmap, Graphics::ISharedBitmap* mask,
                          std::uint8_t alpha);
  /// One frame of the largest strip, for the drawer and the graphics.
  void FitSizeToImages();
  /// The drawer's size and the graphics' own.
  void SetSize(Core::C2DSize size) override;

  void Draw(Graphics::IDrawSurface& surface) override { mDrawer.Draw(surface); }
  bool HitTest(const Core::C2DPoint& point) override { return mDrawer.HitTest(point); }
  bool SetOpacity(double opacity) override { return mDrawer.SetOpacity(opacity); }
  bool IsTransparent() override { return mDrawer.IsTransparent(); }
  Graphics::CMultiFilmStripDrawer& GetDrawer() { return mDrawer; }

private:
  void UpdateFrame();
  void OnDrawerInvalidated(const Core::C2DRectangle& area) { Invalidate(area); }

  Controls::CBaseParamViewer& mViewer;
  Core::TIConstValue<int>& mState;
  Graphics::CMultiFilmStripDrawer mDrawer;
  int mFramesCount = 2;
  Core::TCommand<CParamKnobGraphics> mUpdate;
  Core::TArgCommand<CParamKnobGraphics, const Core::C2DRectangle&> mRedraw;
};

} // namespace Wicker::DataModel::GUIWidgets
