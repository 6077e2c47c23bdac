#pragma once
// One element's attributes that belong to a part of it: those named with a
// prefix, under their names without it.

#include "Wicker/Containers/IConstNamedAttributes.h"

namespace Wicker::Containers {

/// Every attribute of source whose name starts with prefix goes into target
/// under the rest of its name (an attribute named just prefix is skipped).
/// A source that cannot be walked copies nothing. The number copied.
int CopyPrefixedAttributes(const IConstNamedAttributes& source, INamedAttributes& target, const char* prefix);

} // namespace Wicker::Containers
