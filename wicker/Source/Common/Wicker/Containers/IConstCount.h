#pragma once

namespace Wicker::Containers {

/// Something with a number of items.
class IConstCount {
public:
  virtual int GetCount() const = 0;
  virtual ~IConstCount() = default;
};

} // namespace Wicker::Containers
