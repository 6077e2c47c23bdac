#pragma once

#include "Wicker/Hosting/CParameterListener.h"

namespace Wicker::Audio::PluginHost {

/// Carries the edit gestures of a hosted parameter (the source) over to a
/// skin parameter (the target, the mapping control): a gesture on the
/// source begins a capture on the target, each value change during it sets
/// the target to the same share of its travel (source position mapper's
/// ValueToPosition, target's PositionToValue), and its end ends the capture.
/// Changes outside a gesture (automation, presets) are not carried. Handlers
/// run on the invoker's thread (the skin model's).
class CMappedParameter : public CParameterListener {
public:
  /// Starts in a gesture (the target's capture begun) when the source is in one.
  CMappedParameter(System::IThreadInvoker* invoker, DataModel::IConstCaptureParam* source,
                   DataModel::ICaptureParam* target);
  /// Detaches; a target left in a gesture has it ended.
  void Detach() override;
  DataModel::ICaptureParam* GetTarget() const { return mTarget; }
  bool IsCapturing() const { return mCapturing; }

protected:
  void OnBeginCapture() override;
  void OnValueChanged() override;
  void OnEndCapture() override;

private:
  DataModel::ICaptureParam* mTarget;
  bool mCapturing = false;
};

/// The target value that puts target at the share of its travel that value
/// has in source's (each through its position mapper; a parameter without
/// one carries the value as it is).
double CarryValue(const DataModel::IConstCaptureParam& source, double value,
                  const DataModel::IConstCaptureParam& target);

} // namespace Wicker::Audio::PluginHost
