/*
 * Drives a hosted plug-in's editor through its dispatcher and keeps one cached size for listeners
 * to follow. Open, Close, Idle and the host's size callback all end in UpdateSize, which drops
 * repeats, so the event fires only on a real change. The timer class supplies the regular Idle
 * calls through a message handler.
 */
#include "Wicker/Hosting/VST2/CVSTEditorAdapter.h"

namespace Wicker::Audio::VSTHost {

CVSTEditorAdapter::~CVSTEditorAdapter() {
  Close();
}

bool CVSTEditorAdapter::Open(void* parent) {
  Close();
  UpdateSizeFromRect();
  mParent = parent;
  mEffect->dispatcher(mEffect, effEditOpen, 0, 0, parent, 0.0f);
  // Many plug-ins know their size only once the editor exists.
  UpdateSizeFromRect();
  return true;
}

void CVSTEditorAdapter::Close() {
  // mParent doubles as the open flag, so closing twice sends effEditClose once.
  if (mParent != nullptr) {
    mEffect->dispatcher(mEffect, effEditClose, 0, 0, nullptr, 0.0f);
    mParent = nullptr;
  }
  UpdateSize(0, 0);
}

void CVSTEditorAdapter::Idle() {
  mEffect->dispatcher(mEffect, effIdle, 0, 0, nullptr, 0.0f);
  mEffect->dispatcher(mEffect, effEditIdle, 0, 0, nullptr, 0.0f);
  // A plug-in that never says when it resizes is followed on the next idle.
  if (mPollRect.load())
    UpdateSizeFromRect();
}

void CVSTEditorAdapter::SetUsesSizeWindow(bool used) {
  // Only ever from polling to trusting.
  if (used)
    mPollRect.store(false);
}

void CVSTEditorAdapter::OnSizeWindow(int width, int height) {
  mPollRect.store(false);
  UpdateSize(width, height);
}

void CVSTEditorAdapter::UpdateSize(int width, int height) {
  if (width == mWidth && height == mHeight)
    return;
  // Stored before the event, so a listener that calls GetSize reads the new size.
  mWidth = width;
  mHeight = height;
  mSizeChanged.Notify();
}

void CVSTEditorAdapter::UpdateSizeFromRect() {
  // A plug-in that leaves this null keeps the last known size.
  ERect* rect = nullptr;
  mEffect->dispatcher(mEffect, effEditGetRect, 0, 0, &rect, 0.0f);
  if (rect != nullptr)
    UpdateSize(rect->right - rect->left, rect->bottom - rect->top);
}

CVSTEditorIdleTimer::CVSTEditorIdleTimer(Audio::Plugin::IPluginEditor& editor, platform::os::MessageQueue& queue)
    : mQueue(queue) {
  mTarget = queue.addHandler([&editor](const platform::os::Message& message) -> std::int64_t {
    if (message.message == platform::os::kTimerMessage)
      editor.Idle();
    return 0;
  });
  if (mTarget)
    mTimer = queue.startTimer(mTarget, kInterval);
}

CVSTEditorIdleTimer::~CVSTEditorIdleTimer() {
  // The timer goes before the handler it posts to; that handler borrows the editor, which must
  // outlive this object.
  if (mTimer != 0)
    mQueue.stopTimer(mTimer);
  if (mTarget)
    mQueue.removeHandler(mTarget);
}

} // namespace Wicker::Audio::VSTHost
