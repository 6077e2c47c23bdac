#include "Wicker/AppEngine/CWindowController.h"

#include <algorithm>
#include <cmath>

#include "Wicker/GUI/IWindow.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/Layout/ILayoutCell.h"

namespace Wicker::AppEngine {

Core::C2DSize CWindowController::ClampWindowSize(Core::C2DSize size) {
  // A skin's content may be scaled far beyond what a window system takes
  // (its coordinates are 16-bit).
  return Core::C2DSize(std::clamp(size.GetWidth(), 0, kMaxWindowExtent),
                       std::clamp(size.GetHeight(), 0, kMaxWindowExtent));
}

Core::C2DSize CWindowController::CellPixelSize(Layout::ILayoutCell* cell) {
  if (cell == nullptr)
    return {};
  const Core::C2DSize size = cell->GetSize();
  const double scaling = cell->GetEffectiveScaling();
  // Held before the conversion: a scaled side may not fit an int.
  const auto side = [scaling](int units) {
    return static_cast<int>(std::clamp(std::round(units * scaling), 0.0, static_cast<double>(kMaxWindowExtent)));
  };
  return Core::C2DSize(side(size.GetWidth()), side(size.GetHeight()));
}

bool CenterWindowCommand::Execute() {
  if (mWindow == nullptr)
    return true;
  const Core::C2DPoint before = mWindow->GetPosition();
  if (mHorizontally || mVertically) {
    GUI::CenterWindow(*mWindow, mOwner != nullptr && mOwner->HasHandle() ? mOwner->GetContentWidget() : nullptr);
  }
  Core::C2DPoint after = mWindow->GetPosition();
  if (!mHorizontally)
    after.SetX(before.GetX());
  if (!mVertically)
    after.SetY(before.GetY());
  mWindow->SetPosition(after);
  return true;
}

CWindowController::CWindowController(GUI::IWindow* window, Layout::ILayoutCell* content)
    : mWindow(window), mContent(content), mCenter(window), mCloseCommand(this, &CWindowController::Close) {
  mOpenList.SetOpened(false);
  if (mWindow != nullptr)
    mWindow->GetDestroyedEvent()->AddListener(&mCloseCommand);
}

CWindowController::~CWindowController() {
  Disconnect();
}

void CWindowController::Disconnect() {
  if (mWindow != nullptr)
    mWindow->GetDestroyedEvent()->RemoveListener(&mCloseCommand);
  mWindow = nullptr;
  mContent = nullptr;
  mCenter.ForgetWindow();
}

bool CWindowController::GetVisible() const {
  return mWindow != nullptr && mWindow->GetVisible();
}

void CWindowController::UpdateOwner(bool visible) {
  if (mWindow != nullptr && mWindow->HasHandle())
    mWindow->SetOwnerDisabled(visible && mModal);
}

void CWindowController::SetVisible(bool visible) {
  if (mWindow == nullptr)
    return;
  // Before the open step the window only records it (it has no native
  // window yet); the open step applies what the window then holds.
  if (visible && mOpened) {
    mOpenList.SetOpened(true);
    // The first pending command opens the window itself when its own
    // opening waits here; the rest need its native window.
    mOpenList.ExecuteFirstPending();
    if (mWindow->HasHandle()) {
      if (mContent != nullptr) {
        const Core::C2DSize size = CellPixelSize(mContent);
        if (size.GetWidth() > 0 && size.GetHeight() > 0)
          mWindow->SetSize(size);
      }
      mOpenList.Execute();
      if (mCenterPending)
        mCenter.Execute();
      mCenterPending = !mWindow->HasHandle();
    }
  }
  UpdateOwner(visible);
  mWindow->SetVisible(visible);
}

void CWindowController::SetModal(bool modal) {
  mModal = modal;
  if (mWindow != nullptr)
    UpdateOwner(mWindow->GetVisible());
}

bool CWindowController::Open() {
  mOpened = true;
  if (mWindow == nullptr)
    return true;
  SetVisible(mWindow->GetVisible());
  return mWindow->HasHandle();
}

void CWindowController::Close() {
  // A window that went away is hidden; what it opened waits for its next
  // opening.
  if (mWindow != nullptr)
    mWindow->SetVisible(false);
  mOpenList.CloseAll();
  mOpenList.SetOpened(false);
  mOpened = false;
}

} // namespace Wicker::AppEngine
