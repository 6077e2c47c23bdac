#pragma once

#include "Wicker/Containers/IConstNamedAttributes.h"

namespace Wicker::DataModel {

/// The parameter type code of a skin element's type attribute (exact,
/// case-sensitive): "boolean" 0, "integer" and "enumeration" 1, anything
/// else or no attribute 2.
int ParamTypeFromKeyword(const Containers::IConstNamedAttributes* attributes, const char* attributeName);

} // namespace Wicker::DataModel
