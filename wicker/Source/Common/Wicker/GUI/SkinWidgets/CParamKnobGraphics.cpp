/*
 * Keeps a film-strip drawer in step with two sources: the viewer's position picks the frame and
 * the state value picks the strip. Both change events run UpdateFrame, which pushes the two
 * indexes into the drawer. The drawer's own invalidations come back through mRedraw and become
 * invalidations of these graphics, so UpdateFrame requests no redraw itself.
 */
#include "Wicker/GUI/SkinWidgets/CParamKnobGraphics.h"

#include <cmath>
#include <string>

namespace Wicker::DataModel::GUIWidgets {

CParamKnobGraphics::CParamKnobGraphics(Controls::CBaseParamViewer& viewer, Core::TIConstValue<int>& state,
                                       int statesCount)
    : mViewer(viewer), mState(state), mUpdate(this, &CParamKnobGraphics::UpdateFrame),
      mRedraw(this, &CParamKnobGraphics::OnDrawerInvalidated) {
  mDrawer.GetImages().SetCount(statesCount);
  mDrawer.SetFramesCount(mFramesCount);
  mViewer.GetPositionChangedEvent()->AddListener(&mUpdate);
  mState.GetValueChangedEvent()->AddListener(&mUpdate);
  mDrawer.GetEventProvider()->AddListener(&mRedraw);
  // Listeners hear only later changes, so the present position and state are fetched once here.
  UpdateFrame();
}

// The commands are members, so each must leave its event before it is destroyed.
CParamKnobGraphics::~CParamKnobGraphics() {
  mDrawer.GetEventProvider()->RemoveListener(&mRedraw);
  mState.GetValueChangedEvent()->RemoveListener(&mUpdate);
  mViewer.GetPositionChangedEvent()->RemoveListener(&mUpdate);
}

void CParamKnobGraphics::SetImagesCount(int count, Core::IMessageLog* log) {
  if (count < 1) {
    if (log != nullptr)
      log->Log(Core::IMessageLog::kWarning,
               ("\"images_count\" " + std::to_string(count) + " is below 1: one frame is shown").c_str(), 1);
    count = 1;
  }
  mViewer.SetPositionsCount(count);
  mFramesCount = count;
  mDrawer.SetFramesCount(count);
  // Should SetPositionsCount raise a position change, that update still used the old frame count;
  // this one uses the new.
  UpdateFrame();
}

void CParamKnobGraphics::SetImageOrientation(bool horizontal) {
  mDrawer.SetVertical(!horizontal);
}

void CParamKnobGraphics::SetStateImage(int state, Graphics::ISharedBitmap* bitmap, Graphics::ISharedBitmap* mask) {
  mDrawer.GetImages().SetImage(state, bitmap, mask);
}

void CParamKnobGraphics::SetStateAlphaImage(int state, Graphics::ISharedBitmap* bitmap, Graphics::ISharedBitmap* mask,
                                            std::uint8_t alpha) {
  mDrawer.GetImages().SetAlphaImage(state, bitmap, mask, alpha);
}

void CParamKnobGraphics::FitSizeToImages() {
  // The drawer works out its size first, then the graphics copy it.
  mDrawer.UpdateSize();
  C2DGraphicsBase::SetSize(mDrawer.GetSize());
}

void CParamKnobGraphics::SetSize(Core::C2DSize size) {
  mDrawer.SetSize(size);
  C2DGraphicsBase::SetSize(size);
}

void CParamKnobGraphics::UpdateFrame() {
  // The nearest frame; the count is at least 1, so frames - 1 is never negative.
  mDrawer.SetFrameIndex(int(std::trunc(mViewer.GetPosition() * (mFramesCount - 1) + 0.5)));
  mDrawer.SetImageIndex(mState.GetValue());
}

} // namespace Wicker::DataModel::GUIWidgets
