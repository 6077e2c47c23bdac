#pragma once

#include "Wicker/DataModel/TCaptureObject.h"

namespace Wicker::DataModel::Objects {

/// The curve object: its value is a function object held by the object.
/// SetValue keeps a clone of what it is given (so an outside function set
/// twice notifies twice; setting the held function itself only the value-set
/// event). One thread.
class CCaptureCurve : public virtual TCaptureObject<IConstCurveInfo, CCurveInfo> {
public:
  /// Without a function: an owned copy of the identity. With one: held as
  /// given (owned when told so).
  explicit CCaptureCurve(const Math::IFunction* function = nullptr, bool owned = true);
};

} // namespace Wicker::DataModel::Objects
