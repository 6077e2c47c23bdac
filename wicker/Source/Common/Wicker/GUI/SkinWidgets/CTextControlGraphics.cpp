/*
 * Draws text in a colour looked up by the widget's state, with the drawer doing the painting.
 * State changes and new colours both go through OnState, which compares before it sets. Sizes
 * travel both ways: a resize of the graphics reaches the drawer, and a resize of the drawer comes
 * back through its event.
 */
#include "Wicker/GUI/SkinWidgets/CTextControlGraphics.h"

namespace Wicker::DataModel::GUIWidgets {

CTextControlGraphics::CTextControlGraphics(Core::TIConstValue<const char*>& text, Core::TIConstValue<int>& state)
    : mDrawer(&text), mState(state), mRelay(this, &CTextControlGraphics::OnDrawerInvalidated),
      mStateListener(this, &CTextControlGraphics::OnState), mSizeListener(this, &CTextControlGraphics::OnDrawerSize) {
  for (auto& colour : mColours)
    colour = {0, 0, 0};
  mDrawer.GetEventProvider()->AddListener(&mRelay);
  mDrawer.GetSizeChangedEvent()->AddListener(&mSizeListener);
  mState.GetValueChangedEvent()->AddListener(&mStateListener);
  OnDrawerSize();
  OnState();
}

CTextControlGraphics::~CTextControlGraphics() {
  mState.GetValueChangedEvent()->RemoveListener(&mStateListener);
  mDrawer.GetSizeChangedEvent()->RemoveListener(&mSizeListener);
  mDrawer.GetEventProvider()->RemoveListener(&mRelay);
}

void CTextControlGraphics::SetStateTextColor(int state, Graphics::CByteColor colour) {
  if (state < 0 || state >= int(mColours.size()))
    return;
  Graphics::CByteColor& kept = mColours[std::size_t(state)];
  if (kept.red == colour.red && kept.green == colour.green && kept.blue == colour.blue)
    return;
  kept = colour;
  // Recolouring state 3 while state 1 is current finds the drawer's colour already right and
  // leaves it alone.
  OnState();
}

void CTextControlGraphics::SetSize(Core::C2DSize size) {
  mDrawer.SetSize(size);
  // The base is named because an unqualified call would recurse without end.
  C2DGraphicsBase::SetSize(size);
}

void CTextControlGraphics::OnState() {
  const int state = mState.GetValue();
  // A state outside 0 to 4 keeps the colour shown last.
  if (state < 0 || state >= int(mColours.size()))
    return;
  const Graphics::CByteColor& colour = mColours[std::size_t(state)];
  const Graphics::CByteColor now = mDrawer.GetColor();
  // The drawer redraws only for a colour it does not show yet.
  if (now.red != colour.red || now.green != colour.green || now.blue != colour.blue)
    mDrawer.SetColor(colour);
}

} // namespace Wicker::DataModel::GUIWidgets
