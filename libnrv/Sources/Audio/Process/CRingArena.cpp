/*
 * Sizes one region for a group of delay rings, then points each ring's slots into it. Sizing and
 * placement both step by ringBytes, so the last ring ends exactly at the mapped total.
 */
#include "Audio/Process/CRingArena.h"

#include "Audio/Process/CDSPModDelayBase.h"

namespace nrv {
namespace {

std::size_t ringBytes(const CDSPModDelayBase* line)
{
    const std::size_t bytes = std::size_t(line->storageSamples()) * sizeof(double);
    // Rounds up to a multiple of the power-of-two alignment: 104 bytes become 128.
    return (bytes + CRingArena::kRingAlignment - 1) & ~(CRingArena::kRingAlignment - 1);
}

} // namespace

std::size_t CRingArena::bytesFor(CDSPModDelayBase* const* lines, std::int32_t count)
{
    std::size_t total = 0;
    for (std::int32_t i = 0; i < count; ++i)
        total += ringBytes(lines[i]);
    return total;
}

bool CRingArena::layOut(CDSPModDelayBase* const* lines, std::int32_t count)
{
    // The old region goes first: the process never holds two banks' rings.
    release();
    const std::size_t bytes = bytesFor(lines, count);
    // Without any slots to place this returns false, with the old region already unmapped.
    if (bytes == 0)
        return false;
    mRegion = platform::os::HugePageRegion(bytes, allowHugePages);
    if (mRegion.empty())
        return false;
    mRegion.touch(bytes);
    mUsed = bytes;
    auto* at = static_cast<unsigned char*>(mRegion.data());
    for (std::int32_t i = 0; i < count; ++i) {
        lines[i]->useStorage(reinterpret_cast<double*>(at));
        at += ringBytes(lines[i]);
    }
    return true;
}

} // namespace nrv
