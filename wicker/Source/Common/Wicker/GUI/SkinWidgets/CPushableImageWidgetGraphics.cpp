/*
 * Keeps a five-slot image drawer on the index held by the state value, and passes the drawer's
 * repaint areas on as the graphics' own.
 */
#include "Wicker/GUI/SkinWidgets/CPushableImageWidgetGraphics.h"

namespace Wicker::DataModel::GUIWidgets {

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(Core::TIConstValue<int>& state)
    : mState(state), mStateListener(this, &CPushableImageWidgetGraphics::OnState),
      mRelay(this, &CPushableImageWidgetGraphics::OnDrawerInvalidated) {
  mDrawer.GetImages().SetCount(5);
  mState.GetValueChangedEvent()->AddListener(&mStateListener);
  mDrawer.GetEventProvider()->AddListener(&mRelay);
  // A value set before the listener was added raises no event for it, so the first index is read
  // here.
  OnState();
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics() {
  mDrawer.GetEventProvider()->RemoveListener(&mRelay);
  mState.GetValueChangedEvent()->RemoveListener(&mStateListener);
}

void CPushableImageWidgetGraphics::FitSizeToImages() {
  mDrawer.FitSizeToImages();
  SetSize(mDrawer.GetSize());
}

} // namespace Wicker::DataModel::GUIWidgets
