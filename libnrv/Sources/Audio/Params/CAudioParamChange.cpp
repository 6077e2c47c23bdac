/*
 * Checks a change record and turns it into stream form and back. write puts out eight 32-bit
 * fields, then either raw reals or item ids followed by their data set; read takes them in the
 * same order, so the two must change together. The values and data that read gets are kept in a
 * holder, to which the change only points.
 */
#include "Audio/Params/CAudioParamChange.h"

#include "Core/NumberText.h"

#include <cmath>

namespace nrv {
namespace {

// The change record's stream form belongs to the storage's stream forms, so
// its errors carry the storage's location.
constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamStorage";

std::int32_t roundId(double v)
{
    const double r = roundHalfAway(v);
    // The range is checked before the cast, as casting a double that does not fit is undefined.
    // 2.6 gives 3; NaN fails the comparison and gives 0, the id for no item.
    return r >= 1.0 && r <= double(CAudioParamData::kMaxId) ? std::int32_t(r) : 0;
}

} // namespace

bool CAudioParamChange::isWellFormed() const
{
    if (group != kFormatGroup && (group < 0 || group >= kMaxGroups))
        return false;
    // Written as a subtraction because first plus count could overflow; count is known not to be
    // negative by then.
    if (first < 0 || count < 0 || first > kMaxElements - count)
        return false;
    if (!format.isValid())
        return false;
    return count == 0 || values != nullptr;
}

CError* CAudioParamChange::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeInt32(group));
    NRV_RETURN_IF_ERROR(stream.writeInt32(first));
    NRV_RETURN_IF_ERROR(stream.writeInt32(count));
    NRV_RETURN_IF_ERROR(stream.writeInt32(truncate ? 1 : 0));
    NRV_RETURN_IF_ERROR(stream.writeInt32(format.elementSize));
    NRV_RETURN_IF_ERROR(stream.writeInt32(format.dataType));
    NRV_RETURN_IF_ERROR(stream.writeInt32(format.isSingleGroup ? 1 : 0));
    NRV_RETURN_IF_ERROR(stream.writeInt32(format.isSingleElement ? 1 : 0));
    const std::int64_t reals = std::int64_t(count) * format.elementSize;
    if (!format.isData()) {
        if (reals > 0)
            NRV_RETURN_IF_ERROR(stream.write(values, std::int32_t(reals * 8)));
        return nullptr;
    }
    // Only the items these elements use are copied into a new set, so the ids written are those of
    // that set, not the caller's; a change without data writes 0 for each.
    CAudioParamData fresh;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t id = data ? fresh.copyItem(roundId(values[k]), *data) : 0;
        NRV_RETURN_IF_ERROR(stream.writeInt32(id));
    }
    NRV_RETURN_IF_ERROR(fresh.save(stream));
    return nullptr;
}

CError* CAudioParamChange::read(CInputStream& stream, CAudioParamChangeHolder& holder, CObject* sourceObject)
{
    std::int32_t fields[8];
    for (std::int32_t& f : fields)
        NRV_RETURN_IF_ERROR(stream.readInt32(f));
    CAudioParamFormat readFormat;
    readFormat.elementSize = fields[4];
    readFormat.dataType = fields[5];
    readFormat.isSingleGroup = fields[6] != 0;
    readFormat.isSingleElement = fields[7] != 0;
    if (fields[0] != kFormatGroup && (fields[0] < 0 || fields[0] >= kMaxGroups))
        return NRV_NEW_ERROR(CTextString("Invalid parameter group %1."), formatInt(fields[0]));
    if (fields[1] < 0 || fields[2] < 0 || fields[1] > kMaxElements - fields[2])
        return NRV_NEW_ERROR(CTextString("Invalid element range %1, %2."), formatInt(fields[1]), formatInt(fields[2]));
    if (!readFormat.isValid())
        return NRV_NEW_ERROR(CTextString("Unsupported change format (esize=%1, dtype=%2)."), formatInt(fields[4]),
                             formatInt(fields[5]));
    const std::int64_t reals = std::int64_t(fields[2]) * readFormat.elementSize;
    const std::int64_t bytes = reals * (readFormat.isData() ? 4 : 8);
    // Checked before anything is allocated: 3 elements of 2 reals need 48 bytes. If the stream
    // cannot tell how much is left, only the fixed limit below applies.
    std::uint64_t left = 0;
    if (stream.bytesLeft(left) && std::uint64_t(bytes) > left)
        return NRV_NEW_ERROR(CTextString("Change of %1 elements exceeds the data."), formatInt(fields[2]));
    if (bytes > std::int64_t(kMaxElements) * 8)
        return NRV_NEW_ERROR(CTextString("Change of %1 elements exceeds the data."), formatInt(fields[2]));

    holder.values.setSize(std::uint32_t(reals));
    holder.data.clear();
    if (!readFormat.isData()) {
        if (reals > 0)
            NRV_RETURN_IF_ERROR(stream.read(holder.values.data(), std::int32_t(bytes)));
        for (std::int64_t i = 0; i < reals; ++i)
            if (std::isnan(holder.values[std::uint32_t(i)]))
                return NRV_NEW_ERROR(CTextString("Invalid parameter value."));
    } else {
        CSmallArray<std::int32_t, 16> ids;
        ids.setSize(std::uint32_t(reals));
        if (reals > 0)
            NRV_RETURN_IF_ERROR(stream.read(ids.data(), std::int32_t(bytes)));
        NRV_RETURN_IF_ERROR(holder.data.load(stream));
        for (std::int64_t i = 0; i < reals; ++i) {
            const std::int32_t id = ids[std::uint32_t(i)];
            // An id the loaded set does not hold becomes 0 instead of failing the read.
            holder.values[std::uint32_t(i)] = holder.data.hasItem(id) ? double(id) : 0.0;
        }
    }
    // The fields are assigned only once everything was read, so a failed read leaves this change
    // as it was, though the holder may already be overwritten.
    group = fields[0];
    first = fields[1];
    count = fields[2];
    truncate = fields[3] != 0;
    format = readFormat;
    source = sourceObject;
    // Points into the holder, which must outlive the change and not be refilled while it is in
    // use.
    values = reals > 0 ? holder.values.data() : nullptr;
    data = &holder.data;
    return nullptr;
}

} // namespace nrv
