#pragma once

#include <cstddef>

#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/TDynamicVectorString.h"

namespace Wicker::AppEngine {

/// Replaces every reference delimiter + NAME + delimiter whose NAME the
/// lookup map knows by its value, in one pass: the closing delimiter also
/// opens the next candidate, inserted values are not scanned again, an
/// unknown or empty name stays as written and there is no escape. True when
/// something was replaced (the text is then rewritten).
bool ExpandReferences(const Containers::IConstNamedAttributes& lookup, Core::CString& text, char delimiter);

/// The same, refusing to build more than maxLength bytes: then the text is
/// left unchanged, tooLong is set and the result is false.
bool ExpandReferences(const Containers::IConstNamedAttributes& lookup, Core::CString& text, char delimiter,
                      std::size_t maxLength, bool& tooLong);

/// Expands every value of the map against the lookup and writes each changed
/// one back (SetAttribute). Stops at the first value that would grow past
/// maxLength: tooLongName (when given) then receives its attribute's name and
/// the result is false. produced (when given) grows by the bytes of the
/// rewritten values. True otherwise, whether or not anything changed.
bool ExpandAttributeReferences(const Containers::IConstNamedAttributes& lookup, Containers::INamedAttributes& attributes,
                               char delimiter, std::size_t maxLength = static_cast<std::size_t>(-1),
                               Core::CString* tooLongName = nullptr, std::size_t* produced = nullptr);

} // namespace Wicker::AppEngine
