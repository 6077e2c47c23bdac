#pragma once
// A visual-data record: the common header of every type (channel, group,
// aux, due time, export slot) and the framed stream form that carries one
// record from the audio side to the user interface: type (u32), payload
// byte count (u32), payload. Little-endian, no padding.
//
// A record has one holder at a time and no lock. Reading is safe on any
// input: counts are bounded by the payload, and readRecord always consumes
// exactly one frame.
#include "Core/CCheckedObject.h"
#include "Core/CError.h"
#include "Core/CInputStream.h"
#include "Core/COutputStream.h"

#include <cstdint>

namespace nrv {

class CAudioVizData : public CCheckedObject {
public:
    static constexpr std::int32_t kMeter = 0;
    static constexpr std::int32_t kInfo = 1;
    static constexpr std::int32_t kSpectrum = 3;
    static constexpr std::int32_t kScope = 4;
    static constexpr std::int32_t kColour = 5;
    /// Bytes of the common header at the start of every payload.
    static constexpr std::int32_t kHeaderBytes = 24;
    /// Largest payload a frame may announce (larger frames are refused).
    static constexpr std::uint32_t kMaxPayload = 64u << 20;

    explicit CAudioVizData(std::int32_t recordType) : type(recordType) {}
    virtual ~CAudioVizData() = default;
    /// The payload: the header, then the type's own fields.
    virtual CError* write(COutputStream& stream) const;
    /// Reads the payload into this record; the first failure ends it.
    virtual CError* read(CInputStream& stream);

    /// A record of a known type with empty fields, or null.
    static CAudioVizData* create(std::int32_t type);
    /// Reads one frame. A known type replaces *out (deleting the old
    /// record); an unknown type is skipped and leaves *out empty; a failure
    /// leaves *out unchanged and returns the error. The whole frame is
    /// consumed whenever its payload could be read.
    static CError* readRecord(CInputStream& stream, CAudioVizData*& out);
    /// Writes the frame of a record (type, byte count, payload).
    static CError* writeRecord(COutputStream& stream, const CAudioVizData& record);

    std::int32_t type;
    std::int32_t channel = -1;
    std::int32_t group = 0;
    std::int32_t aux = 0;
    double time = 0.0;
    std::int32_t slot = -1;
};

/// Reads a count of items of itemBytes each and checks it against what a
/// positioned stream still holds (an error when it cannot hold them).
CError* readVizCount(CInputStream& stream, std::uint32_t itemBytes, std::uint32_t& count);

} // namespace nrv
