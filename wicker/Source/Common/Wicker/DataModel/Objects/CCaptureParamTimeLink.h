#pragma once

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/TCaptureObjectTimeLink.h"

namespace Wicker::DataModel::Objects {

/// The time link between two parameters: glides the target from its present
/// value to the source's.
class CCaptureParamTimeLink : public TCaptureObjectTimeLink<IConstCaptureParam, ICaptureParam> {
public:
  explicit CCaptureParamTimeLink(ITimerProvider* timers, IConstCaptureParam* source = nullptr,
                                 ICaptureParam* target = nullptr, const IClock* clock = nullptr)
      : TCaptureObjectTimeLink(timers, source, target, clock) {}

  using TCaptureObjectTimeLink::IsStepping;

protected:
  bool StartTransition() override;
  bool ApplyProgress(double progress) override;

private:
  double mStart = 0.0;
  double mEnd = 0.0;
};

} // namespace Wicker::DataModel::Objects
