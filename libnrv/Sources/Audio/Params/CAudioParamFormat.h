#pragma once
// The shape of a parameter's values, shared by information records,
// storages, change records and undo steps.
#include <cstdint>

namespace nrv {

struct CAudioParamFormat {
    static constexpr std::int32_t kReal = 0;
    static constexpr std::int32_t kString = 1;
    static constexpr std::int32_t kRaw = 2;
    /// Element sizes accepted from a stream; definitions use 1 to 4.
    static constexpr std::int32_t kMaxElementSize = 256;

    std::int32_t elementSize = 1;
    std::int32_t dataType = kReal;
    bool isSingleGroup = false;
    bool isSingleElement = false;

    bool isData() const { return dataType != kReal; }
    /// Element size 1..kMaxElementSize, a known type, exactly 1 for string and raw.
    bool isValid() const
    {
        return elementSize >= 1 && elementSize <= kMaxElementSize && dataType >= kReal && dataType <= kRaw &&
               (dataType == kReal || elementSize == 1);
    }
    bool operator==(const CAudioParamFormat& o) const
    {
        return elementSize == o.elementSize && dataType == o.dataType && isSingleGroup == o.isSingleGroup &&
               isSingleElement == o.isSingleElement;
    }
    bool operator!=(const CAudioParamFormat& o) const { return !(*this == o); }
};

} // namespace nrv
