#pragma once

#include "Wicker/Containers/ICount.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::Math {

/// A function built over a list of item functions.
class IFunctionsAggregate : public virtual Containers::ICount {
public:
  /// Takes the item (index below the count); an item the aggregate owns is
  /// destroyed when replaced.
  virtual void SetItem(int index, const IFunction* item) = 0;
};

} // namespace Wicker::Math
