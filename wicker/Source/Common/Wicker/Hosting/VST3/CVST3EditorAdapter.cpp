#include "Wicker/Hosting/VST3/CVST3EditorAdapter.h"

#include <algorithm>
#include <chrono>

#include "platform/gui/UiThread.h"

namespace Wicker::Audio::VST3Host {

using namespace platform::vst3;
using platform::vst3::linux_ui::IEventHandler;
using platform::vst3::linux_ui::ITimerHandler;

CVST3EditorAdapter::CVST3EditorAdapter(IPlugView* view) : mView(Ptr<IPlugView>::share(view)) {
  if (mView)
    mView->setFrame(this);
}

CVST3EditorAdapter::~CVST3EditorAdapter() {
  Close();
  if (mView)
    mView->setFrame(nullptr);
}

Ptr<IPlugView> CVST3EditorAdapter::CurrentView() const {
  std::lock_guard<std::mutex> lock(mViewMutex);
  return mView;
}

Core::C2DSize CVST3EditorAdapter::GetSize() {
  return Core::C2DSize(mWidth.load(), mHeight.load());
}

void CVST3EditorAdapter::SetSize(const ViewRect& rect) {
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  const bool changed = mWidth.exchange(width) != width;
  if ((mHeight.exchange(height) != height) || changed)
    mSizeChanged.Notify();
}

bool CVST3EditorAdapter::Open(void* parent) {
  Ptr<IPlugView> view = CurrentView();
  if (!view || view->isPlatformTypeSupported(kVST3PlatformType) != kResultOk)
    return false;
  mParent = parent;
  // Known before attached: the view may register descriptors and timers or
  // ask for a size while it attaches.
  mUi.store(platform::gui::UiThread::current());
  ViewRect rect{};
  if (view->getSize(&rect) == kResultOk)
    SetSize(rect);
  const tresult attached = view->attached(parent, kVST3PlatformType);
  if (view->getSize(&rect) == kResultOk)
    SetSize(rect);
  return attached == kResultOk;
}

void CVST3EditorAdapter::Close() {
  platform::gui::UiThread* ui = mUi.load();
  // Closed from elsewhere (the plug-in is destroyed with its editor open):
  // the view leaves its window on the window's thread. A dead thread runs
  // nothing; then its windows are gone and closing here touches none.
  if (ui && !ui->isCurrent() && ui->callFromHost([this] { CloseHere(); }, std::chrono::seconds(10)))
    return;
  CloseHere();
}

void CVST3EditorAdapter::CloseHere() {
  Ptr<IPlugView> view = CurrentView();
  if (mParent && view) {
    view->removed();
    mParent = nullptr;
  }
  // A view that forgot to end its registrations must not be called once it
  // has left its window.
  EndRunLoopRegistrations();
  mUi.store(nullptr);
  SetSize(ViewRect{0, 0, 0, 0});
}

void CVST3EditorAdapter::Detach() {
  Close();
  Ptr<IPlugView> view;
  {
    std::lock_guard<std::mutex> lock(mViewMutex);
    view = std::move(mView);
  }
  // The view keeps its frame without a reference: clear it before letting go.
  if (view)
    view->setFrame(nullptr);
}

tresult CVST3EditorAdapter::resizeView(IPlugView* view, ViewRect* newSize) {
  if (!newSize || !view || view != CurrentView().get())
    return kInvalidArgument;
  platform::gui::UiThread* ui = mUi.load();
  if (ui && !ui->isCurrent()) {
    // The listeners size the editor window: never from a foreign thread.
    Ptr<CVST3EditorAdapter> self = Ptr<CVST3EditorAdapter>::share(this);
    const ViewRect rect = *newSize;
    return ui->post([self, view, rect] { self->ApplyResize(view, rect); }) ? kResultOk : kResultFalse;
  }
  ApplyResize(view, *newSize);
  return kResultOk;
}

void CVST3EditorAdapter::ApplyResize(IPlugView* view, ViewRect rect) {
  Ptr<IPlugView> current = CurrentView();
  // Detached (or replaced) while the request waited.
  if (!current || current.get() != view)
    return;
  SetSize(rect);
  current->onSize(&rect);
}

tresult CVST3EditorAdapter::registerEventHandler(IEventHandler* handler, FileDescriptor fd) {
  platform::gui::UiThread* ui = mUi.load();
  if (!handler || fd < 0)
    return kInvalidArgument;
  if (!ui)
    return kResultFalse;
  auto add = [this, ui, held = Ptr<IEventHandler>::share(handler), fd] {
    // Closed while the registration waited: nothing to watch any more.
    if (mUi.load() != ui)
      return;
    IEventHandler* target = held.get();
    if (!ui->addFd(fd, [target, fd](std::uint32_t) { target->onFDIsSet(fd); }))
      return;
    std::lock_guard<std::mutex> lock(mLoopMutex);
    mFds.push_back({held, fd});
  };
  if (ui->isCurrent()) {
    add();
    return kResultOk;
  }
  // The loop's descriptors belong to the UI thread; posted work keeps the
  // order of registrations and removals.
  Ptr<CVST3EditorAdapter> self = Ptr<CVST3EditorAdapter>::share(this);
  return ui->post([self, add] { add(); }) ? kResultOk : kResultFalse;
}

tresult CVST3EditorAdapter::unregisterEventHandler(IEventHandler* handler) {
  platform::gui::UiThread* ui = mUi.load();
  if (!handler)
    return kInvalidArgument;
  auto remove = [this, ui, handler] {
    std::vector<FdWatch> gone;
    {
      std::lock_guard<std::mutex> lock(mLoopMutex);
      auto keep = std::stable_partition(mFds.begin(), mFds.end(),
                                        [handler](const FdWatch& w) { return w.handler.get() != handler; });
      gone.assign(std::make_move_iterator(keep), std::make_move_iterator(mFds.end()));
      mFds.erase(keep, mFds.end());
    }
    for (const FdWatch& w : gone)
      ui->removeFd(w.fd);
    return !gone.empty();
  };
  if (!ui)
    return kInvalidArgument;
  if (ui->isCurrent())
    return remove() ? kResultOk : kInvalidArgument;
  Ptr<CVST3EditorAdapter> self = Ptr<CVST3EditorAdapter>::share(this);
  return ui->post([self, remove] { remove(); }) ? kResultOk : kResultFalse;
}

tresult CVST3EditorAdapter::registerTimer(ITimerHandler* handler, TimerInterval milliseconds) {
  platform::gui::UiThread* ui = mUi.load();
  if (!handler)
    return kInvalidArgument;
  if (!ui)
    return kResultFalse;
  platform::os::MessageQueue& queue = ui->queue();
  auto held = Ptr<ITimerHandler>::share(handler);
  const platform::os::MessageTarget target = queue.addHandler([held](const platform::os::Message& message) {
    if (message.message == platform::os::kTimerMessage)
      held->onTimer();
    return std::int64_t{0};
  });
  const auto interval = std::chrono::milliseconds(std::clamp<TimerInterval>(milliseconds, 1, 0x7FFFFFFF));
  const std::uint32_t timer = queue.startTimer(target, interval);
  if (timer == 0) {
    queue.removeHandler(target);
    return kResultFalse;
  }
  std::lock_guard<std::mutex> lock(mLoopMutex);
  mTimers.push_back({handler, target, timer});
  return kResultOk;
}

tresult CVST3EditorAdapter::unregisterTimer(ITimerHandler* handler) {
  platform::gui::UiThread* ui = mUi.load();
  std::vector<TimerWatch> gone;
  {
    std::lock_guard<std::mutex> lock(mLoopMutex);
    auto keep = std::stable_partition(mTimers.begin(), mTimers.end(),
                                      [handler](const TimerWatch& w) { return w.handler != handler; });
    gone.assign(std::make_move_iterator(keep), std::make_move_iterator(mTimers.end()));
    mTimers.erase(keep, mTimers.end());
  }
  if (gone.empty() || !ui)
    return kInvalidArgument;
  for (const TimerWatch& w : gone) {
    ui->queue().stopTimer(w.timer);
    // Destroys the handler's function (and its reference) here, or on the UI
    // thread right after a tick that runs now.
    ui->queue().removeHandler(w.target);
  }
  return kResultOk;
}

void CVST3EditorAdapter::EndRunLoopRegistrations() {
  platform::gui::UiThread* ui = mUi.load();
  std::vector<FdWatch> fds;
  std::vector<TimerWatch> timers;
  {
    std::lock_guard<std::mutex> lock(mLoopMutex);
    fds.swap(mFds);
    timers.swap(mTimers);
  }
  if (!ui)
    return;
  for (const FdWatch& w : fds)
    ui->removeFd(w.fd);
  for (const TimerWatch& w : timers) {
    ui->queue().stopTimer(w.timer);
    ui->queue().removeHandler(w.target);
  }
}

int CVST3EditorAdapter::GetEventHandlerCount() const {
  std::lock_guard<std::mutex> lock(mLoopMutex);
  return static_cast<int>(mFds.size());
}

int CVST3EditorAdapter::GetTimerCount() const {
  std::lock_guard<std::mutex> lock(mLoopMutex);
  return static_cast<int>(mTimers.size());
}

} // namespace Wicker::Audio::VST3Host
