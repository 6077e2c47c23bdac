#pragma once

namespace Wicker::Containers {

/// Read side of a name -> text map (the attributes of a save or load context).
class IConstNamedAttributes {
public:
  /// The value of name, or null when absent.
  virtual const char* GetValue(const char* name) const = 0;
  virtual ~IConstNamedAttributes() = default;
};

} // namespace Wicker::Containers
