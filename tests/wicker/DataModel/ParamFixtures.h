#pragma once

// Parameters with a range, for link tests.

#include <memory>

#include "Wicker/DataModel/Objects/CCaptureParam.h"

namespace Wicker::DataModel::Testing {

inline std::unique_ptr<Objects::CCaptureParam> MakeParam(double min, double max, double value) {
  auto param = std::make_unique<Objects::CCaptureParam>();
  param->GetEditableInfo().SetMax(max);
  param->GetEditableInfo().SetMin(min);
  param->SetValue(value);
  return param;
}

} // namespace Wicker::DataModel::Testing
