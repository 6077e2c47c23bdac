#pragma once
// One snapshot of what a FIR filter module designs from: per filter element
// the generator and its design rate, the generator values of every element,
// the gathered points and the convolution layout. Written by the module on
// the graph's thread, read by whoever builds (the module itself for its first
// filter, the build thread afterwards); never both at once (see
// CModFilterFIRJob). Its arrays keep their capacity, so a steady stream of
// same-sized snapshots allocates nothing.
#include "Audio/Filters/CAudioFilterGen.h"
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

struct CModFilterFIRRequest {
    struct Element {
        CAudioFilterGen* generator = nullptr;
        double designRate = 0.0;
    };

    /// False: the module has no filter (no array, an invalid value): pass-through.
    bool designable = false;
    CSmallArray<Element, 2> elements;
    /// elements.size() rows of valueCount values: the generator values of
    /// the element, then the synthetic element sizes and counts.
    CSmallArray<double, 6> values;
    std::int32_t valueCount = 0;
    /// The points of every points source, one after the other.
    CSmallArray<double, 6> points;
    bool hasPoints = false;
    bool zeroLatency = false;
    /// 2^L of the latency slot (unused in zero-latency mode).
    std::int32_t firstPartition = 128;
    /// Counts the module's snapshots; the build of a snapshot carries it.
    std::uint32_t sequence = 0;
};

} // namespace nrv
