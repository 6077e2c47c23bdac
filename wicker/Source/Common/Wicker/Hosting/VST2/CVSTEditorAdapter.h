#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Hosting/IPluginEditor.h"
#include "platform/os/MessageQueue.h"
#include "platform/vst2/Vst2Abi.h"

namespace Wicker::Audio::VSTHost {

/// The editor of a hosted VST2 plug-in (effFlagsHasEditor), opened as a
/// child of a native window. Its size is what the plug-in says: announced
/// through audioMasterSizeWindow by plug-ins that do (or that asked canDo
/// "sizeWindow"), polled with effEditGetRect on every Idle for the others.
/// Every change of the size fires the size event, on the calling thread.
/// All calls on the thread of the window that shows it, except
/// SetUsesSizeWindow and OnSizeWindow (the host callback's).
class CVSTEditorAdapter : public virtual Audio::Plugin::IPluginEditor {
public:
  explicit CVSTEditorAdapter(AEffect* effect) : mEffect(effect) {}
  /// Closes the editor.
  ~CVSTEditorAdapter() override;
  CVSTEditorAdapter(const CVSTEditorAdapter&) = delete;
  CVSTEditorAdapter& operator=(const CVSTEditorAdapter&) = delete;

  Core::C2DSize GetSize() override { return Core::C2DSize(mWidth, mHeight); }
  Core::IEventProvider* GetSizeChangedEvent() override { return &mSizeChanged; }
  /// Close; effEditGetRect; effEditOpen with parent; effEditGetRect. True
  /// whatever effEditOpen answers (plug-ins answer it inconsistently).
  bool Open(void* parent) override;
  /// effEditClose when open; the size becomes 0 by 0.
  void Close() override;
  bool SetScaleFactor(double) override { return false; }
  /// effIdle, effEditIdle, then effEditGetRect unless the plug-in announces its size.
  void Idle() override;

  /// The plug-in announces its size (or no longer polls): polling stops for good.
  void SetUsesSizeWindow(bool used);
  /// audioMasterSizeWindow: the size as it comes.
  void OnSizeWindow(int width, int height);
  bool IsPollingRect() const { return mPollRect.load(); }
  bool IsOpen() const { return mParent != nullptr; }

private:
  void UpdateSize(int width, int height);
  void UpdateSizeFromRect();

  std::atomic<bool> mPollRect{true};
  AEffect* mEffect;
  Core::CEventProvider mSizeChanged;
  int mWidth = 0;
  int mHeight = 0;
  void* mParent = nullptr;
};

/// Idles an editor every 50 ms from the message queue of the thread that
/// makes it (the UI thread that shows the editor). Stops when destroyed;
/// make and destroy it on that thread.
class CVSTEditorIdleTimer {
public:
  static constexpr std::chrono::milliseconds kInterval{50};

  CVSTEditorIdleTimer(Audio::Plugin::IPluginEditor& editor, platform::os::MessageQueue& queue);
  ~CVSTEditorIdleTimer();
  CVSTEditorIdleTimer(const CVSTEditorIdleTimer&) = delete;
  CVSTEditorIdleTimer& operator=(const CVSTEditorIdleTimer&) = delete;

  bool IsRunning() const { return mTimer != 0; }

private:
  platform::os::MessageQueue& mQueue;
  platform::os::MessageTarget mTarget;
  std::uint32_t mTimer = 0;
};

} // namespace Wicker::Audio::VSTHost
