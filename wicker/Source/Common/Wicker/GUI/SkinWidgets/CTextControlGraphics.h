#pragma once
// The graphics of a text operated like a knob: a text drawer following a
// text value, whose colour is the colour of the widget's current state
// (disabled, normal, focused, hover, pushed).

#include <array>

#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TValueInterfaces.h"
#include "Wicker/Graphics/CTextDrawer.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only; the text and the state value outlive the graphics.
class CTextControlGraphics : public Graphics::C2DGraphicsBase {
public:
  /// Every state colour starts black; the graphics takes the drawer's size.
  CTextControlGraphics(Core::TIConstValue<const char*>& text, Core::TIConstValue<int>& state);
  ~CTextControlGraphics() override;
  CTextControlGraphics(const CTextControlGraphics&) = delete;
  CTextControlGraphics& operator=(const CTextControlGraphics&) = delete;

  /// state 0..4 (others ignored). A colour the state already has changes
  /// nothing; else the drawer takes the colour of the current state.
  void SetStateTextColor(int state, Graphics::CByteColor colour);
  Graphics::CByteColor GetStateTextColor(int state) const { return mColours[std::size_t(state)]; }
  Graphics::CTextDrawer& GetTextDrawer() { return mDrawer; }

  void Draw(Graphics::IDrawSurface& surface) override { mDrawer.Draw(surface); }
  bool HitTest(const Core::C2DPoint& point) override { return mDrawer.HitTest(point); }
  bool SetOpacity(double opacity) override { return mDrawer.SetOpacity(opacity); }
  bool IsTransparent() override { return mDrawer.IsTransparent(); }
  /// The drawer's size and the graphics' own.
  void SetSize(Core::C2DSize size) override;

private:
  void OnState();
  void OnDrawerSize() { C2DGraphicsBase::SetSize(mDrawer.GetSize()); }
  void OnDrawerInvalidated(const Core::C2DRectangle& area) { Invalidate(area); }

  Graphics::CTextDrawer mDrawer;
  std::array<Graphics::CByteColor, 5> mColours{};
  Core::TIConstValue<int>& mState;
  Core::TArgCommand<CTextControlGraphics, const Core::C2DRectangle&> mRelay;
  Core::TCommand<CTextControlGraphics> mStateListener;
  Core::TCommand<CTextControlGraphics> mSizeListener;
};

} // namespace Wicker::DataModel::GUIWidgets
