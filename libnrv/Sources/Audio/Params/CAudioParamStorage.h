#pragma once
// One parameter's values by channel group, element and value slot, with
// default values and the data set of its string and raw items. Every id in
// the groups and the defaults names its own item of `data` (ids are never
// shared). No lock of its own: the owning parameter's lock, or the owner's
// single-threaded use, guards it. Allocates when groups grow.
#include "Audio/Params/CAudioParamChange.h"
#include "Audio/Params/CAudioParamData.h"
#include "Audio/Params/CAudioParamFormat.h"
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CAudioParamInfo;

class CAudioParamStorage : public CCheckedObject {
public:
    CAudioParamStorage() = default;
    CAudioParamStorage(const CAudioParamStorage&) = delete;
    CAudioParamStorage& operator=(const CAudioParamStorage&) = delete;
    ~CAudioParamStorage();

    /// clear, then take the format; from now on changes of that format apply.
    void setFormat(const CAudioParamFormat& newFormat);
    /// Frees every group (last first), every item and the defaults; keeps the format.
    void clear();
    /// Appends empty groups or removes groups from the last one down.
    void setGroupCount(std::int32_t n);
    /// Room for at least elements in every group's block, now and whenever
    /// a block is next made (a stored group grows at once): a change that
    /// writes up to that many elements then allocates nothing. Not while
    /// another thread reads the storage.
    void reserveElements(std::int32_t elements);
    /// Replaces the defaults by n reals; for string and raw types each id is
    /// copied from fromData into this storage's data set.
    void setDefaults(const double* values, std::int32_t n, const CAudioParamData* fromData);
    /// Applies a change. Returns false, changing nothing, for a change in
    /// another format, before a format is set, with a group outside 0..31
    /// (9999 is the format change), a negative or oversized element range,
    /// or a NaN real; the caller announces only applied changes.
    bool apply(const CAudioParamChange& change);
    /// As apply, for a change whose items live in source (the change's own
    /// data set, change.data == &source). When every written element of a
    /// data format already holds an item and the change writes no element
    /// beyond the stored ones, the items are exchanged with source instead of
    /// copied: nothing is allocated or freed, the replaced items leave with
    /// source (the audio thread hands the change back to be freed elsewhere).
    bool applyTaking(const CAudioParamChange& change, CAudioParamData& source);
    /// The real at index element of the group; the default (or the first
    /// default) when not stored; the fallback without format or defaults.
    double getValue(std::int32_t group, std::int32_t element, double fallback) const;
    /// Brings every slot into the information's range (lo > hi: [hi, lo]).
    void clampValues(const CAudioParamInfo& info);
    /// Fills a fresh storage from a "def-values" text; see the .cpp.
    CError* parseDefValues(const CTextString& text, const CAudioParamInfo& info);

    /// Storage data set of all groups (group -1) or of one stored group.
    CError* save(COutputStream& stream, std::int32_t group) const;
    /// Reads a storage data set of this storage's format. Counts beyond the
    /// data a positioned stream holds and more than 32 groups are refused;
    /// ids naming no item of the data set read become 0 (no item).
    CError* load(CInputStream& stream);

    const CAudioParamFormat& getFormat() const { return format; }
    bool hasFormatSet() const { return hasFormat; }
    std::int32_t getGroupCount() const { return groupCount; }
    std::int32_t getElementCount(std::int32_t group) const
    {
        return group >= 0 && group < groupCount ? counts[std::uint32_t(group)] : 0;
    }
    /// The group's reals (count × elementSize), null for an empty group.
    const double* getGroupValues(std::int32_t group) const
    {
        return group >= 0 && group < groupCount ? groups[std::uint32_t(group)] : nullptr;
    }
    const CSmallArray<double, 4>& getDefaults() const { return defaults; }
    const CAudioParamData& getData() const { return data; }
    CAudioParamData& getData() { return data; }
    /// The change that writes the whole group (for copies between storages).
    CAudioParamChange groupChange(std::int32_t group, bool truncate) const;

private:
    void growBlock(std::int32_t group, std::int32_t elements);

    std::int32_t minElements = 0;
    void addDefValue(std::int32_t g, std::int32_t e, std::int32_t s, double value);

    CAudioParamFormat format;
    CAudioParamData data;
    CSmallArray<double*, 6> groups;
    CSmallArray<std::int32_t, 12> counts;
    /// Allocated elements of each block (blocks never shrink).
    CSmallArray<std::int32_t, 12> capacities;
    std::int32_t groupCount = 0;
    bool hasFormat = false;
    CSmallArray<double, 4> defaults;
};

} // namespace nrv
