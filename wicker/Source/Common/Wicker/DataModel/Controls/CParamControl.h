#pragma once
// The parameter controller the native controls talk to: a viewer of one
// parameter (or none) that also writes positions and typed texts back
// inside the parameter's gestures. Typed text is read back by the
// parameter's converter; a fine mode multiplies the positions while a
// gesture wants finer steps.

#include "Wicker/DataModel/Controls/CBaseParamViewer.h"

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
  /// NaN, no parameter or a disabled control write nothing.
  void SetPosition(double position);
  /// Reads text with the parameter's converter (else by its type), clamps
  /// and writes it; false (nothing written) for an unreadable text, NaN, no
  /// parameter or a disabled control.
  bool SetText(const char* text);

  /// A gesture on the parameter; the end closes only what this control opened.
  void BeginCapture();
  void EndCapture();

  bool IsEnabled() const { return mEnabled; }
  void SetEnabled(bool enabled) { mEnabled = enabled; }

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
  ICaptureParam* mTarget = nullptr;
  bool mEnabled = true;
  bool mCapturing = false; // a gesture this control opened
  bool mFineMode = false;
  int mFineFactor = 10;
};

} // namespace Wicker::DataModel::Controls
