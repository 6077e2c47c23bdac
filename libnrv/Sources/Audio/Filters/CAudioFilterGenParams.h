#pragma once
// What a process module hands to a filter generator: its values by name and
// the point data. Not owned; valid for one generate call.
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

class CAudioFilterGenParams : public CCheckedObject {
public:
    using NameMap = CSortedMap<CTextString, std::int32_t>;

    const NameMap* names = nullptr;  ///< name -> index into values
    const double* values = nullptr;
    std::int32_t valueCount = 0;
    const double* points = nullptr;  ///< the point groups, one after the other
    std::int32_t pointValueCount = 0; ///< doubles readable at points

    /// True with the value when the name is present and its index lies in
    /// 0 .. valueCount - 1; false otherwise (out untouched).
    bool getValue(const char* name, double* out) const;
    /// The same for a name already made (no text is built: audio-thread callers).
    bool getValue(const CTextString& name, double* out) const;
};

} // namespace nrv
