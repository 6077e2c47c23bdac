#include "Wicker/GUI/CWidgetAdapter.h"

#include <platform/gui/UiThread.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace Wicker::GUI {

namespace {

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<CWidgetAdapter*>& Registry() {
  static std::vector<CWidgetAdapter*> adapters;
  return adapters;
}

platform::os::MessageQueue* CurrentQueue() {
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  return thread != nullptr ? &thread->queue() : nullptr;
}

} // namespace

CWidgetAdapter::CWidgetAdapter(platform::gui::Window& window) : mOwnInvoker(CurrentQueue()) {
  // Bind without taking the procedure over: a window made with the widget
  // procedure reaches us through it; any other keeps its own.
  BindWidget(window, this);
  SetWindowObject(&window);
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry().push_back(this);
}

CWidgetAdapter::CWidgetAdapter(platform::gui::Backend& backend, std::uint64_t nativeWindow)
    : mBackend(&backend), mNative(nativeWindow), mOwnInvoker(CurrentQueue()) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry().push_back(this);
}

CWidgetAdapter::~CWidgetAdapter() {
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    std::erase(Registry(), this);
  }
  // Never destroy the window we only borrowed: unbind before the base
  // destructor, which destroys a window still bound.
  Detach();
}

IWidget* CWidgetAdapter::FindOrCreate(HWND window) {
  CollectGone();
  platform::gui::Window* live = FindWindow(window);
  if (live == nullptr)
    return nullptr;
  if (CWidgetRoot* bound = WidgetOf(*live))
    return bound;
  return new CWidgetAdapter(*live);
}

IWidget* CWidgetAdapter::FindOrCreateForeign(std::uint64_t nativeWindow) {
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  if (nativeWindow == 0 || thread == nullptr)
    return nullptr;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    for (CWidgetAdapter* adapter : Registry())
      if (adapter->mNative == nativeWindow && adapter->mBackend == &thread->backend())
        return adapter;
  }
  auto* adapter = new CWidgetAdapter(thread->backend(), nativeWindow);
  if (!thread->backend().watchForeignWindow(nativeWindow, *adapter)) {
    adapter->mNative = 0; // never watched: nothing to let go of
    delete adapter;
    return nullptr;
  }
  return adapter;
}

void CWidgetAdapter::foreignWindowDestroyed(std::uint64_t nativeWindow) {
  (void)nativeWindow;
  mNative = 0; // the watch ended with the window
  mDestroyedEvent.Notify();
  // Called from the back end's event reading, outside every handler of ours.
  delete this;
}

void CWidgetAdapter::foreignWatchEnded(std::uint64_t nativeWindow) {
  (void)nativeWindow;
  mNative = 0; // the back end is closing: nothing of it is asked again
  delete this;
}

bool CWidgetAdapter::ForeignGeometry(platform::gui::ForeignGeometry& geometry) const {
  return mNative != 0 && mBackend != nullptr && mBackend->foreignWindowGeometry(mNative, geometry);
}

Core::C2DSize CWidgetAdapter::GetSize() {
  if (mBackend == nullptr)
    return CWidgetBase::GetSize();
  platform::gui::ForeignGeometry g;
  return ForeignGeometry(g) ? Core::C2DSize(g.bounds.width(), g.bounds.height()) : Core::C2DSize();
}

Core::C2DSize CWidgetAdapter::GetClientSize() {
  return mBackend == nullptr ? CWidgetBase::GetClientSize() : GetSize();
}

Core::C2DPoint CWidgetAdapter::GetPosition() {
  if (mBackend == nullptr)
    return CWidgetBase::GetPosition();
  platform::gui::ForeignGeometry g;
  return ForeignGeometry(g) ? Core::C2DPoint(g.bounds.left, g.bounds.top) : Core::C2DPoint();
}

Core::C2DPoint CWidgetAdapter::GetScreenPosition() {
  if (mBackend == nullptr)
    return CWidgetBase::GetScreenPosition();
  platform::gui::ForeignGeometry g;
  return ForeignGeometry(g) ? Core::C2DPoint(g.screenX, g.screenY) : Core::C2DPoint();
}

void CWidgetAdapter::CollectGone() {
  std::vector<CWidgetAdapter*> gone;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    for (CWidgetAdapter* adapter : Registry()) {
      // Only this thread's adapters can be judged here; one inside its own
      // dispatch is deleted when that returns.
      // Judged by the handle alone: the window object of a gone window may
      // be freed already (the tree frees it after NcDestroy, or with its thread).
      // Foreign adapters hear of their window's end from the back end.
      if (adapter->mBackend == nullptr && adapter->mDispatchDepth == 0 && FindWindow(adapter->GetHandle()) == nullptr &&
          adapter->mOwnInvoker.IsInvokerThread())
        gone.push_back(adapter);
    }
  }
  for (CWidgetAdapter* adapter : gone) {
    adapter->SetWindowObject(nullptr); // nothing of the gone window is touched
    delete adapter;
  }
}

void CWidgetAdapter::DetachAll() {
  std::vector<CWidgetAdapter*> all;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    all = Registry();
  }
  for (CWidgetAdapter* adapter : all)
    delete adapter; // detaches first
}

std::size_t CWidgetAdapter::GetAdapterCount() {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  return Registry().size();
}

void CWidgetAdapter::Detach() {
  if (mNative != 0 && mBackend != nullptr)
    mBackend->unwatchForeignWindow(mNative); // the window itself is left as it is
  mNative = 0;
  CWidgetBase::Detach();
  mOwnInvoker.Attach(nullptr);
}

void CWidgetAdapter::DispatchNativeMessage(INativeEvent& event) {
  ++mDispatchDepth;
  CWidgetBase::DispatchNativeMessage(event);
  if (event.GetMessageId() == platform::gui::msg::kNcDestroy)
    mDestroyPending = true;
  --mDispatchDepth;
  // The outermost handler of the window has returned: nothing of ours runs
  // any more.
  if (mDestroyPending && mDispatchDepth == 0)
    delete this;
}

} // namespace Wicker::GUI
