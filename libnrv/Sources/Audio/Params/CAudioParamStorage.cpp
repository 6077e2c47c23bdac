/*
 * Holds a parameter's values as one block of doubles per channel group, with element counts and
 * capacities in parallel arrays. In string and raw formats the doubles are ids into the data set,
 * so code that drops or overwrites an id also releases its item, and code that duplicates one
 * copies the item. Changes arrive through apply, which checks them fully before touching anything,
 * or through applyTaking, which swaps items where it can and otherwise falls back to apply. save
 * and load move the same content through a stream, with the data set ahead of the ids that refer
 * to it.
 */
#include "Audio/Params/CAudioParamStorage.h"

#include "Core/CWriteSeqBuffer.h"
#include "Core/NumberText.h"

#include <cmath>
#include <cstring>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamStorage";

// memFree refuses null; empty groups have no block.
void freeBlock(double* block)
{
    if (block)
        memFree(block);
}

// The range test comes before the cast because converting an out-of-range double to an integer is
// undefined. NaN fails both comparisons and so also ends as 0, the id for no item.
std::int32_t roundId(double v)
{
    const double r = roundHalfAway(v);
    return r >= 1.0 && r <= double(CAudioParamData::kMaxId) ? std::int32_t(r) : 0;
}

} // namespace

CAudioParamStorage::~CAudioParamStorage()
{
    clear();
}

void CAudioParamStorage::setFormat(const CAudioParamFormat& newFormat)
{
    // The stored blocks are laid out by the old elementSize, so nothing is carried over to the new
    // format.
    clear();
    format = newFormat;
    hasFormat = true;
}

void CAudioParamStorage::clear()
{
    for (std::int32_t g = groupCount - 1; g >= 0; --g)
        freeBlock(groups[std::uint32_t(g)]);
    groups.clear();
    counts.clear();
    capacities.clear();
    groupCount = 0;
    // Drops all items at once, which is why the loop above frees blocks without releasing ids one
    // by one. minElements is kept, so blocks made later still get the reserved room.
    data.clear();
    defaults.reset();
}

void CAudioParamStorage::setGroupCount(std::int32_t n)
{
    if (n < 0)
        n = 0;
    if (n == groupCount)
        return;
    while (groupCount < n) {
        // A new group has no block until growBlock makes one. The three arrays and groupCount must
        // change together, as the same index is used in all of them.
        groups.add(nullptr);
        counts.add(0);
        capacities.add(0);
        ++groupCount;
    }
    while (groupCount > n) {
        const std::uint32_t g = std::uint32_t(groupCount - 1);
        // The ids exist only in this block, so their items have to be released before it is freed.
        if (format.isData())
            for (std::int32_t e = 0; e < counts[g]; ++e)
                data.removeItem(roundId(groups[g][e]));
        freeBlock(groups[g]);
        groups.removeAt(g);
        counts.removeAt(g);
        capacities.removeAt(g);
        --groupCount;
    }
}

void CAudioParamStorage::reserveElements(std::int32_t elements)
{
    if (elements <= minElements)
        return;
    minElements = elements;
    // Groups without a block are left alone; growBlock applies minElements when their first block
    // is made.
    for (std::int32_t g = 0; g < groupCount; ++g)
        if (groups[std::uint32_t(g)])
            growBlock(g, elements);
}

// Makes room for the given number of elements without changing the count. With minElements 8,
// elementSize 2 and no block yet, a request for 3 elements allocates 16 doubles. A request for 0
// returns early, so an empty group can keep a null block.
void CAudioParamStorage::growBlock(std::int32_t group, std::int32_t elements)
{
    const std::uint32_t g = std::uint32_t(group);
    if (elements <= capacities[g])
        return;
    if (elements < minElements)
        elements = minElements;
    const std::size_t reals = std::size_t(elements) * std::size_t(format.elementSize);
    auto* block = static_cast<double*>(memAlloc(reals * sizeof(double)));
    // New room is zeroed so that a block never holds indeterminate reals.
    std::memset(block, 0, reals * sizeof(double));
    // Copies as many elements as counts says, so callers must raise the count only after growing;
    // otherwise this would read past the old block.
    if (groups[g])
        std::memcpy(block, groups[g], std::size_t(counts[g]) * std::size_t(format.elementSize) * sizeof(double));
    freeBlock(groups[g]);
    groups[g] = block;
    capacities[g] = elements;
}

void CAudioParamStorage::setDefaults(const double* values, std::int32_t n, const CAudioParamData* fromData)
{
    // The old ids are about to be overwritten, so their items are released first.
    if (format.isData())
        for (double id : defaults)
            data.removeItem(roundId(id));
    defaults.setSize(std::uint32_t(n < 0 ? 0 : n));
    for (std::int32_t i = 0; i < n; ++i) {
        // Each default gets an item of its own, even when fromData is this storage's own set.
        // Without a source set the id becomes 0.
        if (format.isData())
            defaults[std::uint32_t(i)] = fromData ? double(data.copyItem(roundId(values[i]), *fromData)) : 0.0;
        else
            defaults[std::uint32_t(i)] = values[i];
    }
}

bool CAudioParamStorage::apply(const CAudioParamChange& change)
{
    if (!change.isWellFormed())
        return false;
    const std::int64_t reals = std::int64_t(change.count) * change.format.elementSize;
    // Checked before the first modification, so a refused change leaves the storage as it was. Ids
    // are exempt because roundId turns a NaN into 0.
    if (!change.format.isData())
        for (std::int64_t i = 0; i < reals; ++i)
            if (std::isnan(change.values[i]))
                return false;
    std::int32_t group = change.group;
    // The values of a format change serve twice: as the new defaults and, with group set to 0, as
    // elements of the first group. Items are copied separately for each use.
    if (group == CAudioParamChange::kFormatGroup) {
        setFormat(change.format);
        setDefaults(change.values, std::int32_t(reals), change.data);
        group = 0;
    } else if (!hasFormat || change.format != format) {
        return false;
    }
    // Groups skipped over are created empty: writing group 3 when only group 0 exists also adds
    // groups 1 and 2.
    if (group >= groupCount)
        setGroupCount(group + 1);
    const std::uint32_t g = std::uint32_t(group);
    const std::int32_t es = format.elementSize;
    const std::int32_t defaultElements = std::int32_t(defaults.size()) / es;

    // Gap: elements between the stored end and the first written one take defaults.
    if (change.first > counts[g]) {
        growBlock(group, change.first);
        for (std::int32_t e = counts[g]; e < change.first; ++e) {
            double* slot = groups[g] + std::size_t(e) * std::size_t(es);
            if (defaultElements == 0) {
                for (std::int32_t s = 0; s < es; ++s)
                    slot[s] = 0.0;
                continue;
            }
            const double* def = defaults.data() + std::size_t(e < defaultElements ? e : 0) * std::size_t(es);
            // Copying the item instead of the id keeps ids unique; a shared id would be released
            // twice.
            if (format.isData())
                slot[0] = double(data.copyItem(roundId(def[0]), data));
            else
                std::memcpy(slot, def, std::size_t(es) * sizeof(double));
        }
        counts[g] = change.first;
    }

    const std::int32_t end = change.first + change.count;
    if (format.isData()) {
        // Releases the items about to be overwritten or cut off, while counts still covers them.
        // With 5 stored elements, a change of 2 elements from 1 releases elements 1 and 2, or 1 to
        // 4 when it truncates.
        const std::int32_t stop = change.truncate ? counts[g] : (end < counts[g] ? end : counts[g]);
        for (std::int32_t e = change.first; e < stop; ++e)
            data.removeItem(roundId(groups[g][e]));
    }
    if (end > counts[g]) {
        growBlock(group, end);
        counts[g] = end;
    } else if (change.truncate) {
        // Only the count drops; the block and its capacity stay for later growth.
        counts[g] = end;
    }
    // A change without values can still have filled a gap or shortened the group. The group may
    // have no block, so no target pointer is formed.
    if (change.count == 0)
        return true;
    double* target = groups[g] + std::size_t(change.first) * std::size_t(es);
    if (!format.isData()) {
        std::memcpy(target, change.values, std::size_t(reals) * sizeof(double));
    } else {
        for (std::int32_t k = 0; k < change.count; ++k)
            target[k] = change.data ? double(data.copyItem(roundId(change.values[k]), *change.data)) : 0.0;
    }
    return true;
}

bool CAudioParamStorage::applyTaking(const CAudioParamChange& change, CAudioParamData& source)
{
    // Anything that does not qualify for swapping goes to apply, which also does the refusing. The
    // group is used as an index only after these tests.
    if (!change.format.isData() || change.data != &source || change.group == CAudioParamChange::kFormatGroup ||
        !hasFormat || change.format != format || !change.isWellFormed() || change.group >= groupCount)
        return apply(change);
    const std::uint32_t g = std::uint32_t(change.group);
    const std::int32_t end = change.first + change.count;
    // A truncating change that drops stored elements would free their items.
    if (end > counts[g] || (change.truncate && end != counts[g]))
        return apply(change);
    const double* stored = groups[g] + change.first;
    // All elements are checked before the first exchange, so that apply never starts from a
    // half-swapped state.
    for (std::int32_t k = 0; k < change.count; ++k) {
        if (!data.hasItem(roundId(stored[k])) || !source.hasItem(roundId(change.values[k])))
            return apply(change);
        // Exchanging one source item twice would hand a replaced item back in.
        for (std::int32_t j = 0; j < k; ++j)
            if (roundId(change.values[j]) == roundId(change.values[k]))
                return apply(change);
    }
    // The ids in the block are not rewritten; the items behind them change places with those of
    // the source.
    for (std::int32_t k = 0; k < change.count; ++k)
        data.exchangeItem(roundId(stored[k]), source, roundId(change.values[k]));
    return true;
}

double CAudioParamStorage::getValue(std::int32_t group, std::int32_t element, double fallback) const
{
    if (!hasFormat)
        return fallback;
    if (group >= 0 && group < groupCount && element >= 0 && element < counts[std::uint32_t(group)])
        return groups[std::uint32_t(group)][element];
    // With defaults 0.5 and 0.8, an element 1 that is not stored gives 0.8, and element 7 or a
    // negative index gives 0.5.
    if (defaults.empty())
        return fallback;
    if (element >= 0 && std::uint32_t(element) < defaults.size())
        return defaults[std::uint32_t(element)];
    return defaults[0];
}

// The change borrows this storage's block and data set, so it must be used before either is
// modified. A group that is not stored gives a count of 0 and null values.
CAudioParamChange CAudioParamStorage::groupChange(std::int32_t group, bool truncate) const
{
    CAudioParamChange change;
    change.group = group;
    change.first = 0;
    change.count = getElementCount(group);
    change.truncate = truncate;
    change.format = format;
    change.values = getGroupValues(group);
    change.data = &data;
    return change;
}

CError* CAudioParamStorage::save(COutputStream& stream, std::int32_t group) const
{
    if (group != -1 && (group < 0 || group >= groupCount))
        return NRV_NEW_ERROR(CTextString("Group %1 is not stored."), formatInt(group));
    const std::int32_t from = group == -1 ? 0 : group;
    const std::int32_t to = group == -1 ? groupCount : group + 1;
    // The header is version, element size, data type and group count, each an int32. load reads
    // them in this order and accepts only version 1.
    NRV_RETURN_IF_ERROR(stream.writeInt32(1));
    NRV_RETURN_IF_ERROR(stream.writeInt32(format.elementSize));
    NRV_RETURN_IF_ERROR(stream.writeInt32(format.dataType));
    NRV_RETURN_IF_ERROR(stream.writeInt32(to - from));
    if (!format.isData()) {
        for (std::int32_t g = from; g < to; ++g) {
            const std::int32_t n = counts[std::uint32_t(g)];
            NRV_RETURN_IF_ERROR(stream.writeInt32(n));
            // Three elements of size 2 take 48 bytes. An empty group writes just its count, as it
            // may have no block.
            if (n > 0)
                NRV_RETURN_IF_ERROR(stream.write(groups[std::uint32_t(g)], n * format.elementSize * 8));
        }
        return nullptr;
    }
    // The data set comes first, so the counts and ids are collected aside
    // while the fresh set is numbered in writing order.
    CAudioParamData fresh;
    CWriteSeqBuffer ids;
    for (std::int32_t g = from; g < to; ++g) {
        const std::int32_t n = counts[std::uint32_t(g)];
        NRV_RETURN_IF_ERROR(ids.writeInt32(n));
        for (std::int32_t e = 0; e < n; ++e)
            NRV_RETURN_IF_ERROR(ids.writeInt32(fresh.copyItem(roundId(groups[std::uint32_t(g)][e]), data)));
    }
    NRV_RETURN_IF_ERROR(fresh.save(stream));
    NRV_RETURN_IF_ERROR(ids.writeTo(stream));
    return nullptr;
}

CError* CAudioParamStorage::load(CInputStream& stream)
{
    // Happens before anything is read, so a failed load leaves a string or raw storage without
    // elements. A storage of reals keeps its values until its groups are overwritten. With counts
    // at 0, setGroupCount below does not release the same ids again.
    if (format.isData()) {
        for (std::int32_t g = 0; g < groupCount; ++g) {
            for (std::int32_t e = 0; e < counts[std::uint32_t(g)]; ++e)
                data.removeItem(roundId(groups[std::uint32_t(g)][e]));
            counts[std::uint32_t(g)] = 0;
        }
    }
    std::int32_t version = 0;
    NRV_RETURN_IF_ERROR(stream.readInt32(version));
    if (version != 1)
        return NRV_NEW_ERROR(CTextString("@nrvstr_CAudioParamStorage_load_VersionError Unsupported data set version %1."),
                             formatInt(version));
    std::int32_t elementSize = 0;
    std::int32_t dataType = 0;
    NRV_RETURN_IF_ERROR(stream.readInt32(elementSize));
    NRV_RETURN_IF_ERROR(stream.readInt32(dataType));
    // The format is not taken from the stream; it must already be set and match.
    if (elementSize != format.elementSize || dataType != format.dataType)
        return NRV_NEW_ERROR(CTextString("@nrvstr_CAudioParamStorage_load_FormatError Unsupported storage format "
                                         "(esize=%1, dtype=%2; should be: esize=%3, dtype=%4)."),
                             formatInt(elementSize), formatInt(dataType), formatInt(format.elementSize),
                             formatInt(format.dataType));
    std::int32_t count = 0;
    NRV_RETURN_IF_ERROR(stream.readInt32(count));
    if (count < 0 || count > CAudioParamChange::kMaxGroups)
        return NRV_NEW_ERROR(CTextString("Invalid group count %1."), formatInt(count));
    std::uint64_t left = 0;
    const bool known = stream.bytesLeft(left);
    // Each group needs at least its 4-byte count, so 20 groups with fewer than 80 bytes left are
    // refused before any are created.
    if (known && std::uint64_t(count) * 4 > left)
        return NRV_NEW_ERROR(CTextString("Group count %1 exceeds the data."), formatInt(count));
    // Ids in the stream refer to this temporary set. Copying from it gives each element its own
    // item even if an id occurs twice.
    CAudioParamData read;
    if (format.isData())
        NRV_RETURN_IF_ERROR(read.load(stream));
    setGroupCount(count);
    const std::int32_t unitBytes = format.isData() ? 4 : 8 * format.elementSize;
    for (std::int32_t g = 0; g < count; ++g) {
        std::int32_t n = 0;
        NRV_RETURN_IF_ERROR(stream.readInt32(n));
        // Bounds the count before memory is reserved for it. If a later group fails here, the
        // groups already read keep their new content.
        if (n < 0 || n > CAudioParamChange::kMaxElements ||
            (stream.bytesLeft(left) && std::uint64_t(n) * std::uint64_t(unitBytes) > left))
            return NRV_NEW_ERROR(CTextString("Invalid element count %1."), formatInt(n));
        const std::uint32_t gi = std::uint32_t(g);
        if (!format.isData()) {
            // Read into a temporary first: a NaN or a short read must not
            // leave the group half overwritten with garbage.
            CSmallArray<double, 16> values;
            values.setSize(std::uint32_t(n) * std::uint32_t(format.elementSize));
            if (n > 0)
                NRV_RETURN_IF_ERROR(stream.read(values.data(), n * unitBytes));
            for (double v : values)
                if (std::isnan(v))
                    return NRV_NEW_ERROR(CTextString("Invalid parameter value."));
            growBlock(g, n);
            counts[gi] = n;
            if (n > 0)
                std::memcpy(groups[gi], values.data(), values.size() * sizeof(double));
        } else {
            growBlock(g, n);
            for (std::int32_t e = 0; e < n; ++e) {
                std::int32_t id = 0;
                NRV_RETURN_IF_ERROR(stream.readInt32(id));
                groups[gi][e] = double(data.copyItem(id, read));
                // Raised with each element, so that if the next read fails the count covers
                // exactly the ids whose items were copied.
                counts[gi] = e + 1;
            }
            counts[gi] = n;
        }
    }
    return nullptr;
}

} // namespace nrv
