#pragma once
// The computed values of one named dynamic colour, owned by the palette and
// kept in its per-user cache: the six shaping values last built and the
// ramps built from them (one per gradient step, plus a brighter hover ramp
// for hoverable colours). setParams rebuilds only when a value changed.
//
// Stream record (little-endian): brightness, contrast, opacity (f64); tone,
// tone2, tone3 (i32, -1 none); ramp count n (u32); n ramps of 776 bytes
// (f64 opacity, 256 red, 256 green, 256 blue); hover flag (u8 0/1) and the
// hover ramp when it is 1. read checks every count against the bytes left
// and kMaxRamps before it allocates, and leaves the record unchanged when
// it fails.
//
// Threads: the user-interface thread only; no lock.
#include "Core/CColorRamp.h"
#include "Core/CError.h"
#include "Core/CInputStream.h"
#include "Core/COutputStream.h"
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CDynamicColorData : public CCheckedObject {
public:
    /// Bytes of one ramp record.
    static constexpr std::uint32_t kRampRecordBytes = 776;
    /// Most ramps a stored record may hold.
    static constexpr std::uint32_t kMaxRamps = 1024;

    CDynamicColorData(std::int32_t gradientSize, bool hoverable);
    ~CDynamicColorData();
    CDynamicColorData(const CDynamicColorData&) = delete;
    CDynamicColorData& operator=(const CDynamicColorData&) = delete;

    /// Stores the values and rebuilds every ramp when any differs (reals by
    /// more than 2^-52); false when nothing changed.
    bool setParams(double brightness, double contrast, double opacity, std::int32_t tone, std::int32_t tone2,
                   std::int32_t tone3);
    /// The ramp at position × (count − 1) rounded half away from zero;
    /// ramp 0 outside the range.
    CColorRamp& rampAt(double position);

    CError* write(COutputStream& stream) const;
    CError* read(CInputStream& stream);

    std::uint32_t rampCount() const { return ramps.size(); }
    CColorRamp& ramp(std::uint32_t index) { return *ramps[index]; }
    CColorRamp* hoverRamp() { return hover; }
    /// Ramps built by setParams since the record was made.
    std::uint32_t buildCount() const { return builds; }

    /// Red, green and blue bytes of a tone (-1: white).
    static void splitTone(std::int32_t tone, int& red, int& green, int& blue);

    double brightness = -1.0;
    double contrast = -1.0;
    double opacity = -1.0;
    std::int32_t tone = -1;
    std::int32_t tone2 = -1;
    std::int32_t tone3 = -1;

private:
    void clearRamps();

    CSmallArray<CColorRamp*, 1> ramps;
    CColorRamp* hover = nullptr;
    std::uint32_t builds = 0;
};

} // namespace nrv
