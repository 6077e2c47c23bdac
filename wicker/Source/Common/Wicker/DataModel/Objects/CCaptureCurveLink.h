#pragma once

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/TBaseCaptureObjectLink.h"

namespace Wicker::DataModel::Objects {

/// Copies a curve (function copy) from its source to its target.
class CCaptureCurveLink : public TCaptureObjectLink<IConstCaptureCurve, ICaptureCurve> {
public:
  explicit CCaptureCurveLink(IConstCaptureCurve* source = nullptr, ICaptureCurve* target = nullptr) : TCaptureObjectLink(source, target) {}
};

} // namespace Wicker::DataModel::Objects
