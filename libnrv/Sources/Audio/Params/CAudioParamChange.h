#pragma once
// One change of one group of one parameter: applied to storages, carried in
// messages, presets and undo steps in its stream form. Owns nothing.
#include "Audio/Params/CAudioParamData.h"
#include "Audio/Params/CAudioParamFormat.h"
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CObject;

/// Owner of what a change read from a stream points to.
struct CAudioParamChangeHolder {
    CSmallArray<double, 16> values;
    CAudioParamData data;
};

struct CAudioParamChange {
    /// Marks a format change: format, defaults and group 0 at once.
    static constexpr std::int32_t kFormatGroup = 9999;
    /// Channel groups are numbered 0..kMaxGroups - 1 (one bit each in a
    /// 32-bit change mask).
    static constexpr std::int32_t kMaxGroups = 32;
    /// Most elements a change may address (first + count).
    static constexpr std::int32_t kMaxElements = 1 << 20;

    std::int32_t group = 0;
    std::int32_t first = 0;
    std::int32_t count = 0;
    bool truncate = false;
    CObject* source = nullptr;
    CAudioParamFormat format;
    /// count × elementSize reals (item ids of data for string and raw types).
    const double* values = nullptr;
    const CAudioParamData* data = nullptr;

    /// Group 0..31 or 9999, first and count not negative, first + count at
    /// most kMaxElements, a valid format and values when count > 0.
    bool isWellFormed() const;

    /// group, first, count, truncate, the four format fields (i32 each), the
    /// values (reals, or ids numbered from 1), then for string and raw types
    /// the data set of the items they name. An id naming no item is written as 0.
    CError* write(COutputStream& stream) const;
    /// Fills this record with values and data in holder (owned by the
    /// caller) and sets source. Refuses malformed headers and counts beyond
    /// the bytes a positioned stream holds; ids that name no item read
    /// become 0 (no item).
    CError* read(CInputStream& stream, CAudioParamChangeHolder& holder, CObject* source);
};

} // namespace nrv
