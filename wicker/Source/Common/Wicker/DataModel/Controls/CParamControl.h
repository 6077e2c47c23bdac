#pragma once
// The parameter controller the native controls talk to: it follows one
// parameter (or none), presents its value as a normalised position in [0, 1]
// over its range, counted in positions, and writes positions and typed texts
// back inside the parameter's gestures.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"

#include <string>

namespace Wicker::DataModel::Controls {

/// One thread (the window's), as the parameter it follows.
class CParamControl : public Core::IDisconnect {
public:
  explicit CParamControl(ICaptureParam* param = nullptr);
  ~CParamControl() override;
  CParamControl(const CParamControl&) = delete;
  CParamControl& operator=(const CParamControl&) = delete;

  /// Follows param (null disconnects); the changed and position events follow.
  /// A gesture this control opened on the old parameter is closed first.
  void Connect(ICaptureParam* param);
  void Disconnect() override { Connect(nullptr); }
  ICaptureParam* GetTargetParam() const { return mParam; }

  /// -1 for a continuous display, else at least 1; for integer, boolean and
  /// two-state parameters never above their natural count (max - min + 1, or 2).
  void SetPositionsCount(int count);
  /// The count in effect: the stored one, or the natural count of a stepped
  /// parameter when none was stored; -1 continuous, 0 without a parameter.
  int GetPositionsCount() const;

  /// The value's place in its range, quantised to the positions; 0 without
  /// a parameter or for an empty range.
  double GetPosition() const;
  /// Clamps into [0, 1], snaps to the positions and writes the value; NaN,
  /// no parameter or a disabled control write nothing.
  void SetPosition(double position);
  /// The value a position stands for (clamped and snapped); 0 without a parameter.
  double PositionToValue(double position) const;
  /// The parameter's text for a value: its own converter, else its type's number format.
  std::string ValueToText(double value) const;
  /// The current value's text followed by the unit ("" without a parameter).
  std::string GetText() const;
  /// Reads text with the parameter's converter (else as a number), clamps
  /// and writes it; false (nothing written) for an unreadable text, NaN, no
  /// parameter or a disabled control.
  bool SetText(const char* text);

  /// A gesture on the parameter; the end closes only what this control opened.
  void BeginCapture();
  void EndCapture();

  bool IsEnabled() const { return mEnabled; }
  void SetEnabled(bool enabled) { mEnabled = enabled; }

  /// Notified after every change of the followed value.
  Core::IEventProvider* GetPositionChangedEvent() { return &mPositionChanged; }
  /// Notified when the positions or the followed parameter change.
  Core::IEventProvider* GetChangedEvent() { return &mChanged; }

private:
  void OnValueChanged() { mPositionChanged.Notify(); }

  ICaptureParam* mParam = nullptr;
  int mStoredCount = 0; // 0: none stored
  bool mEnabled = true;
  bool mCapturing = false; // a gesture this control opened
  Core::CEventProvider mPositionChanged;
  Core::CEventProvider mChanged;
  Core::TCommand<CParamControl> mValueListener;
};

} // namespace Wicker::DataModel::Controls
