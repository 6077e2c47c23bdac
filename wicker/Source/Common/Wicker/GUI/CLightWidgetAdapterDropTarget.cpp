/*
 * Turns the system's single drag over the host into enter, over, leave and drop calls on the
 * targets inside the tree. Two pairs of widget and target carry the state: the cached pair is what
 * the last search found under the pointer, the current pair is the target that has been entered.
 * Refresh updates the cached pair, and SwitchToCached brings the current one in line with it,
 * sending the leave and the enter. DragLeave and Drop reset both pairs, which ends the drag.
 */
#include "Wicker/GUI/CLightWidgetAdapterDropTarget.h"

#include "Wicker/GUI/CTranslatedMouseEvent.h"

#include <vector>

namespace Wicker::GUI {

namespace {

using Private::CTranslatedMouseEvent;

// Holds its own copies of the names, so the pointers from GetValue stay good while the iterator
// lives, whatever happens to the registrations. With two names the valid indexes are 0 and 1; from
// 2 on IsEnd is true and GetValue gives null.
class CNameIterator : public Containers::IConstValueIterator<const char*> {
public:
  explicit CNameIterator(std::vector<std::string> names) : mNames(std::move(names)) {}
  bool IsEnd() const override { return mIndex >= mNames.size(); }
  void SetEnd() override { mIndex = mNames.size(); }
  void First() override { mIndex = 0; }
  void Next() override { ++mIndex; }
  const char* GetValue() const override { return mIndex < mNames.size() ? mNames[mIndex].c_str() : nullptr; }

private:
  std::vector<std::string> mNames;
  std::size_t mIndex = 0;
};

Core::C2DPoint OffsetOf(CLightWidget* widget) {
  // Negated so that adding it to a host point gives a widget point: for a widget at (30, 10), host
  // point (45, 25) becomes (15, 15).
  Core::C2DPoint p = widget->GetPositionInWindow();
  return {-p.GetX(), -p.GetY()};
}

} // namespace

void CLightWidgetAdapterDropTarget::AddFormat(const char* format) {
  if (format != nullptr)
    ++mSupportedTypes[format];
}

void CLightWidgetAdapterDropTarget::WithdrawFormat(const char* format) {
  if (format == nullptr)
    return;
  auto it = mSupportedTypes.find(format);
  // The entry goes with its last registration, because HasFormats and the iterator look only at
  // which names are present, not at their counts.
  if (it != mSupportedTypes.end() && --it->second <= 0)
    mSupportedTypes.erase(it);
}

void CLightWidgetAdapterDropTarget::Forget(CLightWidget* widget) {
  // The widget's whole subtree goes with it.
  if (mCurrentWidget != nullptr && mCurrentWidget->IsWithin(widget)) {
    mCurrentWidget = nullptr;
    mCurrentTarget = nullptr;
  }
  if (mCachedWidget != nullptr && mCachedWidget->IsWithin(widget)) {
    mCachedWidget = nullptr;
    mCachedTarget = nullptr;
  }
}

void CLightWidgetAdapterDropTarget::Forget(IDragDropTarget* target) {
  if (mCachedTarget == target) {
    mCachedTarget = nullptr;
    mCachedWidget = nullptr;
  }
  if (mCurrentTarget == target) {
    // Cleared before DragLeave is sent, so a call back from the target finds it already left.
    mCurrentTarget = nullptr;
    mCurrentWidget = nullptr;
    target->DragLeave();
  }
}

void CLightWidgetAdapterDropTarget::Refresh(Core::C2DPoint point) {
  // A repeated point costs no new search during a drag, but only a hit is reused: after a miss, or
  // once Forget has dropped the cached widget, the same point is searched again. Before DragEnter
  // sets mEntered, every HitTest searches.
  if (mEntered && mCachedWidget != nullptr && mCachedTarget != nullptr && point == mCachedPoint)
    return;
  mCachedPoint = point;
  mCachedWidget = nullptr;
  mCachedTarget = nullptr;
  if (mRoot == nullptr)
    return;
  const Core::C2DPoint r = mRoot->GetPosition();
  auto found = mRoot->FindDropTargetAt({point.GetX() - r.GetX(), point.GetY() - r.GetY()});
  mCachedWidget = found.first;
  mCachedTarget = found.second;
}

void CLightWidgetAdapterDropTarget::Clear() {
  mCurrentTarget = nullptr;
  mCurrentWidget = nullptr;
  mCachedTarget = nullptr;
  mCachedWidget = nullptr;
  mCachedPoint = Core::C2DPoint();
  mEntered = false;
}

bool CLightWidgetAdapterDropTarget::HitTest(Core::C2DPoint point) {
  Refresh(point);
  return mCachedTarget != nullptr;
}

Containers::IConstValueIterator<const char*>* CLightWidgetAdapterDropTarget::BuildSupportedTypesIterator() {
  std::vector<std::string> names;
  names.reserve(mSupportedTypes.size());
  for (const auto& [name, count] : mSupportedTypes)
    names.push_back(name);
  return new CNameIterator(std::move(names));
}

std::uint32_t CLightWidgetAdapterDropTarget::DragEnter(System::IClipboard& data, IMouseEvent& event,
                                                       std::uint32_t allowed) {
  mEntered = true;
  mCachedWidget = nullptr; // a fresh search for the enter
  Refresh(CTranslatedMouseEvent::PositionOf(event));
  mCurrentWidget = mCachedWidget;
  mCurrentTarget = mCachedTarget;
  if (mCurrentTarget == nullptr)
    return kDragNone;
  CTranslatedMouseEvent te(event, OffsetOf(mCurrentWidget));
  return mCurrentTarget->DragEnter(data, te, allowed);
}

std::uint32_t CLightWidgetAdapterDropTarget::SwitchToCached(System::IClipboard& data, IMouseEvent& event,
                                                            std::uint32_t allowed, bool& entered) {
  entered = false;
  if (mCachedWidget == mCurrentWidget && mCachedTarget == mCurrentTarget)
    return kDragNone;
  if (IDragDropTarget* left = mCurrentTarget) {
    // The old target is detached first, so that it cannot be left a second time if its handler
    // calls back here.
    mCurrentTarget = nullptr;
    mCurrentWidget = nullptr;
    left->DragLeave();
  }
  // Read only after the leave call: if that handler removed the new target from the tree, Forget
  // has emptied the cached pair and nothing stale is entered.
  mCurrentWidget = mCachedWidget;
  mCurrentTarget = mCachedTarget;
  entered = true;
  if (mCurrentTarget == nullptr)
    return kDragNone;
  CTranslatedMouseEvent te(event, OffsetOf(mCurrentWidget));
  return mCurrentTarget->DragEnter(data, te, allowed);
}

std::uint32_t CLightWidgetAdapterDropTarget::DragOver(System::IClipboard& data, IMouseEvent& event,
                                                      std::uint32_t allowed) {
  Refresh(CTranslatedMouseEvent::PositionOf(event));
  bool entered = false;
  std::uint32_t result = SwitchToCached(data, event, allowed, entered);
  // An event that enters a target is answered by its DragEnter alone; DragOver starts with the
  // next event.
  if (entered)
    return result;
  if (mCurrentTarget == nullptr)
    return kDragNone;
  CTranslatedMouseEvent te(event, OffsetOf(mCurrentWidget));
  return mCurrentTarget->DragOver(data, te, allowed);
}

void CLightWidgetAdapterDropTarget::DragLeave() {
  // Saved because Clear drops it. A second call finds no current target and tells nobody, so the
  // destructor's call is silent after a finished drag.
  IDragDropTarget* left = mCurrentTarget;
  Clear();
  if (left != nullptr)
    left->DragLeave();
}

std::uint32_t CLightWidgetAdapterDropTarget::QueryDrop(System::IClipboard& data, IMouseEvent& event,
                                                       std::uint32_t allowed) {
  Refresh(CTranslatedMouseEvent::PositionOf(event));
  bool entered = false;
  std::uint32_t enterResult = SwitchToCached(data, event, allowed, entered);
  // Unlike DragOver, a target entered just now is still asked about the drop. The enter's result
  // is used only when no current target remains after the switch.
  if (mCurrentTarget == nullptr)
    return entered ? enterResult : kDragNone;
  CTranslatedMouseEvent te(event, OffsetOf(mCurrentWidget));
  return mCurrentTarget->QueryDrop(data, te, allowed);
}

std::uint32_t CLightWidgetAdapterDropTarget::Drop(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) {
  Refresh(CTranslatedMouseEvent::PositionOf(event));
  IDragDropTarget* target = mCurrentTarget;
  CLightWidget* widget = mCurrentWidget;
  // The state is reset before the target runs, so the drop ends the drag without a DragLeave to
  // the target that receives it.
  Clear();
  if (target == nullptr)
    return kDragNone;
  CTranslatedMouseEvent te(event, OffsetOf(widget));
  return target->Drop(data, te, allowed);
}

} // namespace Wicker::GUI
