/*
 * Forwards the system's drag calls to one source picked from the light-widget tree. BeginDrag
 * searches the tree and stores the hit as a widget and source pair; the data, image and effect
 * calls read that pair until EndDrag, Forget or another BeginDrag changes it. HitTest searches the
 * tree as well but leaves the pair alone.
 */
#include "Wicker/GUI/CLightWidgetAdapterDragSource.h"

#include "Wicker/GUI/CTranslatedMouseEvent.h"

namespace Wicker::GUI {

using Private::CTranslatedMouseEvent;

void CLightWidgetAdapterDragSource::Forget(CLightWidget* widget) {
  // IsWithin also catches the removal of an ancestor of the dragged widget. Both fields go
  // together, since GetDragImagePosition adds up what the two report.
  if (widget == nullptr || (mCurrentWidget != nullptr && mCurrentWidget->IsWithin(widget))) {
    mCurrentWidget = nullptr;
    mCurrentSource = nullptr;
  }
}

std::pair<CLightWidget*, IDragDropSource*> CLightWidgetAdapterDragSource::FindAt(Core::C2DPoint point) {
  if (mRoot == nullptr)
    return {nullptr, nullptr};
  const Core::C2DPoint r = mRoot->GetPosition();
  // The search takes a point relative to the root: host point (20, 12) with the root at (5, 5) is
  // looked up as (15, 7).
  return mRoot->FindDragSourceAt({point.GetX() - r.GetX(), point.GetY() - r.GetY()});
}

Containers::IConstValueIterator<const char*>* CLightWidgetAdapterDragSource::GetFormats() {
  return mCurrentSource != nullptr ? mCurrentSource->GetFormats() : nullptr;
}

bool CLightWidgetAdapterDragSource::GetData(System::IClipboard& clipboard, const char* format) {
  return mCurrentSource != nullptr && mCurrentSource->GetData(clipboard, format);
}

bool CLightWidgetAdapterDragSource::HitTest(Core::C2DPoint point) {
  return FindAt(point).second != nullptr;
}

Graphics::I2DGraphics* CLightWidgetAdapterDragSource::GetDragImage() {
  return mCurrentSource != nullptr ? mCurrentSource->GetDragImage() : nullptr;
}

Core::C2DPoint CLightWidgetAdapterDragSource::GetDragImagePosition() {
  Core::C2DPoint p;
  if (mCurrentWidget != nullptr)
    p += mCurrentWidget->GetPositionInWindow();
  if (mCurrentSource != nullptr)
    p += mCurrentSource->GetDragImagePosition();
  return p;
}

bool CLightWidgetAdapterDragSource::HasFormat(const char* format) {
  return mCurrentSource != nullptr && mCurrentSource->HasFormat(format);
}

std::uint32_t CLightWidgetAdapterDragSource::BeginDrag(IMouseEvent& event) {
  auto found = FindAt(CTranslatedMouseEvent::PositionOf(event));
  mCurrentWidget = found.first;
  // A miss stores a null source, so nothing of an earlier drag can answer later calls.
  mCurrentSource = found.second;
  if (mCurrentSource == nullptr)
    return kDragNone;
  const Core::C2DPoint p = mCurrentWidget->GetPositionInWindow();
  CTranslatedMouseEvent te(event, {-p.GetX(), -p.GetY()});
  return mCurrentSource->BeginDrag(te);
}

bool CLightWidgetAdapterDragSource::UpdateEffect(std::uint32_t operation) {
  return mCurrentSource != nullptr && mCurrentSource->UpdateEffect(operation);
}

void CLightWidgetAdapterDragSource::EndDrag(std::uint32_t operation) {
  // The pair is cleared before the source hears of the end, so a call back into this object finds
  // no drag in progress.
  IDragDropSource* source = mCurrentSource;
  mCurrentSource = nullptr;
  mCurrentWidget = nullptr;
  if (source != nullptr)
    source->EndDrag(operation);
}

} // namespace Wicker::GUI
