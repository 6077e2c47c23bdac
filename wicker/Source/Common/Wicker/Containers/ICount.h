#pragma once

#include "Wicker/Containers/IConstCount.h"

namespace Wicker::Containers {

/// Something whose number of items can be set.
class ICount : public virtual IConstCount {
public:
  /// Negative counts are taken as 0.
  virtual void SetCount(int count) = 0;
};

} // namespace Wicker::Containers
