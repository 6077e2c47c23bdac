#pragma once

// The combiners of the multiple links, chosen by the element's
// "mux_function" attribute.

#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/DataModel/Objects/MuxFunctions.h"
#include "Wicker/Math/TNFunctionsAggregate.h"

namespace Wicker::AppEngine {

/// "max", "min", "mean", "-max", "-min", "-mean", "<", "<=", ">", ">=",
/// "="; absent or another word: the mean. Over no values the bounds and the
/// mean answer 0 and the comparisons 1 (nothing is read).
DataModel::Objects::TMuxFunction SelectParamMux(const Containers::IConstNamedAttributes& attributes);

/// "+", "-", "/", "*": a new empty operation (Sum, Difference, Division,
/// Product) not owning its functions, owned by the caller; otherwise null.
Math::TNFunctionsAggregate* SelectCurveMux(const Containers::IConstNamedAttributes& attributes);

} // namespace Wicker::AppEngine
