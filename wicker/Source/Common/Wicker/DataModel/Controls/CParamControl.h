#pragma once
// The parameter controller the native controls talk to: a viewer of one
// parameter (or none) that also writes positions and typed texts back
// inside the parameter's gestures. Typed text is read back by the
// parameter's converter; a fine mode multiplies the positions while a
// gesture wants finer steps.

#include "Wicker/Core/CEnable.h"
#include "Wicker/DataModel/Controls/CBaseParamViewer.h"

#include <platform/os/MessageQueue.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace Wicker::DataModel::Controls {

/// One thread, as its viewer. Writers that may not allocate (the audio
/// thread) write through the thread-safe parameter proxies instead.
class CParamControl : public CBaseParamViewer, public IParamControl {
public:
  explicit CParamControl(ICaptureParam* param = nullptr);
  ~CParamControl() override;

  /// Follows and writes param (null disconnects); the changed and position
  /// events follow. A gesture this control opened on the old parameter is
  /// closed first.
  void Connect(ICaptureParam* param);
  void Disconnect() override { Connect(nullptr); }
  ICaptureParam* GetTargetParam() const { return mTarget; }

  IParamViewerConfig& GetViewerConfig() override { return CBaseParamViewer::GetViewerConfig(); }

  /// Clamps into [0, 1], snaps to the zoomed positions and writes the value;
  /// NaN (a position, or the value a scale makes of it), no parameter or a
  /// disabled control write nothing.
  void SetPosition(double position);
  /// Writes the description's default; nothing without a parameter or when
  /// disabled.
  void ResetToDefault();
  /// Reads text with the parameter's converter (else by its type), clamps
  /// and writes it; false (nothing written) for an unreadable text, NaN, no
  /// parameter or a disabled control.
  bool SetText(const char* text);

  /// The widget's gesture: the first begin sets the flag, notifies the
  /// begin event, then begins one on the parameter (when there is one); the
  /// end the reverse. Repeated calls do nothing. A begin while an end is
  /// due (EndCaptureAfter) goes on with that gesture instead.
  void BeginCapture();
  void EndCapture();
  /// Ends the gesture once delay has passed, on a one-shot timer of this
  /// thread's message queue (at once for no delay or without a queue): a
  /// host's touch automation takes a value written just before only at one
  /// of its next cycles. EndCapture, a new parameter and the control's end
  /// end it at once.
  void EndCaptureAfter(std::chrono::milliseconds delay);
  /// The parameter's own gesture, for widgets that start it themselves.
  Core::ICapture& GetWritableParamCapture() { return CBaseParamViewer::GetWritableParamCapture(); }

  /// A disabled control writes nothing; enabled after construction.
  bool IsEnabled() const { return mEnable.IsEnabled(); }
  void SetEnabled(bool enabled) { mEnable.SetEnabled(enabled); }
  Core::IEventProvider* GetEnabledChangedEvent() { return mEnable.GetEnabledChangedEvent(); }
  /// The factor of a knob's large keyboard steps.
  static constexpr double GetLargeStepFactor() { return 5.0; }

  /// Fine mode multiplies the positions count by the fine factor while it is
  /// on: a count n becomes (n - 1) * factor + 1, and switching off divides
  /// back. On a continuous display (or without a parameter) only the flag
  /// changes; when the count cannot grow so far (the natural count of a
  /// stepped parameter caps it), the count stays and the flag stays off.
  void SetFineMode(bool on);
  bool IsFineMode() const { return mFineMode; }
  /// Below 1 becomes 1 (default 10); a change while fine mode is on
  /// re-applies the mode with the new factor.
  void SetFineFactor(int factor);
  int GetFineFactor() const { return mFineFactor; }

  // The control as the skin readers see it: the fine ratio is the fine
  // factor, the control value the position.
  void SetFineRatio(int ratio) override { SetFineFactor(ratio); }
  int GetFineRatio() const override { return GetFineFactor(); }
  double GetControlValue() const override { return GetPosition(); }
  void SetControlValue(double value) override { SetPosition(value); }
  Core::IEventProvider* GetControlValueChangedEvent() override { return GetPositionChangedEvent(); }

private:
  /// Stops the due end's timer; true when an end was due.
  bool CancelDueEnd();

  Core::CEnable mEnable;
  ICaptureParam* mTarget = nullptr;
  // The due end's one-shot timer on the thread's queue. Its handler reaches
  // this object only through mSelf, so a tick that outlives it runs nothing.
  std::uint32_t mEndTimer = 0; // 0: no end due
  platform::os::MessageTarget mEndTarget;
  std::shared_ptr<CParamControl*> mSelf;
  bool mFineMode = false;
  int mFineFactor = 10;
};

} // namespace Wicker::DataModel::Controls
