#pragma once

#include "Wicker/DataModel/TCaptureObject.h"

namespace Wicker::DataModel::Objects {

/// The surface object: as CCaptureCurve for two-variable functions.
class CCaptureSurface : public virtual TCaptureObject<IConstSurfaceInfo, CSurfaceInfo> {
public:
  /// Without a function the description's default surface stays.
  explicit CCaptureSurface(const Math::IBinaryFunction* function = nullptr, bool owned = true) {
    if (function != nullptr)
      Holder().Assign(function, owned);
  }
};

} // namespace Wicker::DataModel::Objects
