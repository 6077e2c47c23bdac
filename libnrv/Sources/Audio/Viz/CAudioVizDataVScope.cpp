/*
 * Saves and restores a scope record and works out where each square block lies inside the flat run
 * of reals. Only values and sizes pass through the stream; read fills both and then has
 * buildBlocks derive the rest. The block pointers aim into the storage of values, so code that
 * reallocates values must call buildBlocks again before using them.
 */
#include "Audio/Viz/CAudioVizDataVScope.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioVizData";

} // namespace

CError* CAudioVizDataVScope::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(CAudioVizData::write(stream));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(values.size()));
    for (double v : values)
        NRV_RETURN_IF_ERROR(stream.writeDouble(v));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(sizes.size()));
    for (std::int32_t s : sizes)
        NRV_RETURN_IF_ERROR(stream.writeInt32(s));
    return nullptr;
}

CError* CAudioVizDataVScope::read(CInputStream& stream)
{
    NRV_RETURN_IF_ERROR(CAudioVizData::read(stream));
    std::uint32_t n = 0;
    NRV_RETURN_IF_ERROR(readVizCount(stream, 8, n));
    values.initCapacity(n);
    for (std::uint32_t i = 0; i < n; ++i)
        NRV_RETURN_IF_ERROR(stream.readDouble(values[i]));
    std::uint32_t m = 0;
    NRV_RETURN_IF_ERROR(readVizCount(stream, 4, m));
    sizes.initCapacity(m);
    for (std::uint32_t i = 0; i < m; ++i)
        NRV_RETURN_IF_ERROR(stream.readInt32(sizes[i]));
    buildBlocks(0.0);
    return nullptr;
}

void CAudioVizDataVScope::buildBlocks(double reset)
{
    const std::uint32_t count = sizes.size();
    sides.setSize(count);
    blocks.setSize(count);
    // Offsets in 64 bits: sides come from the stream.
    constexpr std::int64_t kLimit = std::int64_t(1) << 40;
    std::int64_t total = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int64_t side = std::int64_t(sizes[i]) + 4;
        sides[i] = std::int32_t(side);
        // Testing total before each addition keeps the sum within 64 bits: it is below 2^40 at
        // that point, and the largest square is only slightly above 2^62.
        if (side > 0 && total < kLimit)
            total += side * side;
    }
    if (reset != 0.0 && total <= std::int64_t(CAudioVizData::kMaxPayload / 8)) {
        values.initCapacity(std::uint32_t(total));
        for (double& v : values)
            v = 0.0;
    }
    const std::int64_t size = std::int64_t(values.size());
    std::int64_t offset = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int64_t side = sides[i];
        const std::int64_t area = side > 0 ? side * side : -1;
        // With sizes 0 and 1 the areas are 16 and 25. If values holds 20 reals, block 0 starts at
        // offset 0, but 25 exceeds the remaining 4, so block 1 is null and the offset becomes 21.
        const bool fits = area >= 0 && offset <= size && area <= size - offset;
        blocks[i] = fits ? values.data() + offset : nullptr;
        // Past the end every later block is null; the offset stays small.
        if (area > 0)
            offset = area > size - offset ? size + 1 : offset + area;
    }
}

} // namespace nrv
