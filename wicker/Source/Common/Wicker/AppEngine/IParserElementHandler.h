#pragma once

#include "Wicker/Containers/CNamedAttributes.h"

namespace Wicker::AppEngine {

/// The element sink of the skin preprocessor: fed by the XML reader, by
/// template and REPEAT playback and by recorded content. The attribute map is
/// writable so that definitions and reference expansion can change it in
/// place; it lives for the call only. One thread at a time.
class IParserElementHandler {
public:
  virtual bool StartElement(const char* name, Containers::INamedAttributes& attributes) = 0;
  virtual bool EndElement(const char* name) = 0;
  virtual ~IParserElementHandler() = default;
  /// True once a reading limit stopped the parse: playback then ends at once
  /// instead of feeding elements that would be refused anyway.
  virtual bool IsReadingStopped() const { return false; }
  /// Expands the parameters' references ("$NAME$") in the attribute values
  /// of a played element before it starts. A parser bounds the result and
  /// stops reading when a value grows too long; false then.
  virtual bool ExpandParameters(const Containers::IConstNamedAttributes& parameters,
                                Containers::CNamedAttributes& attributes);
};

} // namespace Wicker::AppEngine
