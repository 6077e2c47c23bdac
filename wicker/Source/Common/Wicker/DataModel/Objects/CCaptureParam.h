#pragma once

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/TCaptureObject.h"

namespace Wicker::DataModel::Objects {

/// The parameter object: a double kept within its description's range.
/// SetValue stores min(max(minimum, x), maximum): a reversed range (minimum
/// above maximum) gives the maximum, and NaN gives the maximum. A change of
/// the description clamps the held value into the new range. One thread.
class CCaptureParam : public TCaptureObject<IConstParamInfo, CParamInfo> {
public:
  CCaptureParam();
  ~CCaptureParam() override;

  /// The value x would be stored as under the current range.
  double Clamp(double x) const;

protected:
  void DoSetValue(double value) override;

private:
  void OnInfoChanged();

  Core::TCommand<CCaptureParam> mInfoListener;
};

} // namespace Wicker::DataModel::Objects
