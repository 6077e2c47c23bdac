#pragma once

#include <cstdint>

namespace Wicker::Core {

/// A read-only block of bytes handed to the caller, who deletes it.
class IConstBuffer {
public:
  virtual const void* GetData() const = 0;
  virtual std::uint64_t GetSize() const = 0;
  virtual ~IConstBuffer() = default;
};

} // namespace Wicker::Core
