#include "Wicker/GUI/CLightWidgetAdapter.h"

#include "Wicker/GUI/ICancelModeTarget.h"

#include <vector>

namespace Wicker::GUI {

namespace {

/// Tells the input controls of widget and its descendants that their modes
/// are over, each control once (one may take both the mouse and the keys).
void CancelModes(CLightWidget& widget) {
  auto* mouse = dynamic_cast<ICancelModeTarget*>(widget.GetMouseEventsTarget());
  auto* keys = dynamic_cast<ICancelModeTarget*>(widget.GetKeyboardEventsTarget());
  if (mouse != nullptr)
    mouse->OnCancelMode();
  if (keys != nullptr && keys != mouse)
    keys->OnCancelMode();
  widget.ForEachChild([](CLightWidget* child) {
    if (child != nullptr)
      CancelModes(*child);
  });
}

} // namespace

CLightWidgetAdapter::CLightWidgetAdapter(CLightWidget* root, bool owned)
    : mRoot(root), mOwned(owned), mGraphics(root), mInput(root, this),
      mRootSizeCommand(this, &CLightWidgetAdapter::OnRootSizeChanged),
      mRootEnableCommand(this, &CLightWidgetAdapter::OnRootEnableChanged) {
  SetDoubleBuffered(EDoubleBuffer::kSystem);
  // A light widget holding the pointer (a knob being dragged) is painted
  // at the display's pace, not at the values' refresh time.
  mPacer.SetGestureTest([this] { return mInput.GetCapturedWidget() != nullptr; });
  if (mRoot == nullptr)
    return;
  mRoot->AttachToHost(this, &mInput);
  mRoot->GetEnableChangedEvent()->AddListener(&mRootEnableCommand);
  mRoot->GetSizeChangedEvent()->AddListener(&mRootSizeCommand);
  OnRootSizeChanged();
  OnRootEnableChanged();
}

CLightWidgetAdapter::~CLightWidgetAdapter() {
  // The window goes first, while the whole adapter still answers its messages.
  if (platform::gui::Window* window = GetLiveWindow())
    window->destroy();
  if (mRoot != nullptr) {
    mRoot->GetSizeChangedEvent()->RemoveListener(&mRootSizeCommand);
    mRoot->GetEnableChangedEvent()->RemoveListener(&mRootEnableCommand);
    // Withdraws the tree's drag-and-drop registrations from the manager.
    mRoot->AttachToHost(nullptr, nullptr);
    if (mOwned)
      delete mRoot;
  }
}

void CLightWidgetAdapter::Clear() {
  mInput.SetFocusedWidget(nullptr);
  mInput.ClearMouseOver();
  if (mRoot != nullptr)
    mRoot->RemoveAllChildren();
}

bool CLightWidgetAdapter::CreateNativeWindow(IWidget* parent) {
  auto* base = dynamic_cast<CWidgetBase*>(parent);
  return CreateChildWindow(base != nullptr ? base->GetLiveWindow() : nullptr, true, true);
}

bool CLightWidgetAdapter::HitTest(Core::C2DPoint point) {
  return IsMouseSensitive() && mGraphics.HitTest(point);
}

const ICursor* CLightWidgetAdapter::GetCursor() const {
  CLightWidget* over = mInput.GetMouseOverWidget();
  return over != nullptr ? over->GetCursor() : nullptr;
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor) {
  if (mRoot != nullptr)
    mRoot->SetCursor(cursor);
}

void CLightWidgetAdapter::SetMouseSensitive(bool sensitive) {
  if (mRoot != nullptr)
    mRoot->SetMouseSensitive(sensitive);
  CWidget::SetMouseSensitive(sensitive);
}

bool CLightWidgetAdapter::IsMouseSensitive() const {
  if (CWidget::IsMouseSensitive())
    return true;
  // Iterative: trees from skins may be very deep.
  std::vector<CLightWidget*> pending;
  if (mRoot != nullptr)
    pending.push_back(mRoot);
  while (!pending.empty()) {
    CLightWidget* w = pending.back();
    pending.pop_back();
    if (!w->GetVisible())
      continue;
    if (w->IsEnabled() && w->IsMouseSensitive())
      return true;
    w->ForEachChild([&](CLightWidget* child) { pending.push_back(child); });
  }
  return false;
}

void CLightWidgetAdapter::OnRootSizeChanged() {
  const Core::C2DSize size = mRoot->GetSize();
  mGraphics.SetSize(size);
  if (size != GetSize())
    SetSize(size);
}

void CLightWidgetAdapter::OnRootEnableChanged() {
  if (mRoot->IsEnabled() != IsEnabled())
    SetEnabled(mRoot->IsEnabled());
}

void CLightWidgetAdapter::CEventsTarget::OnDestroy(IEvent& event) {
  // No release, key-up or focus loss reaches the tree any more: whatever
  // its controls hold (a drag, a held click, a value box) ends now, not
  // when the skin goes.
  mOwner->mInput.SetCapturedWidget(nullptr);
  if (mOwner->mRoot != nullptr)
    CancelModes(*mOwner->mRoot);
  mOwner->mInput.SetFocusedWidget(nullptr);
  mOwner->mInput.ClearMouseOver();
  mOwner->mInput.LeaveDrag();
  Next().OnDestroy(event);
}

void CLightWidgetAdapter::CEventsTarget::OnSize(ISizeEvent& event) {
  if (mOwner->mRoot != nullptr)
    mOwner->mRoot->SetSize(event.GetSize());
  Next().OnSize(event);
}

void CLightWidgetAdapter::CEventsTarget::OnEnable(IEnableEvent& event) {
  if (mOwner->mRoot != nullptr)
    mOwner->mRoot->SetEnabled(event.IsEnabled());
  Next().OnEnable(event);
}

} // namespace Wicker::GUI
