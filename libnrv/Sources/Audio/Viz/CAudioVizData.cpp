/*
 * Turns records into length-prefixed frames and back. writeRecord has the record write its payload
 * into a buffer and then sends type, size and bytes; readRecord fetches the whole payload, picks
 * the class through create and lets it parse from memory. Derived types call the base write and
 * read first, so the common header leads every payload. readVizCount guards item counts before a
 * type allocates for them.
 */
#include "Audio/Viz/CAudioVizData.h"

#include "Audio/Viz/CAudioVizDataInfo.h"
#include "Audio/Viz/CAudioVizDataMeter.h"
#include "Audio/Viz/CAudioVizDataRGB.h"
#include "Audio/Viz/CAudioVizDataSpectrum.h"
#include "Audio/Viz/CAudioVizDataVScope.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioVizData";

} // namespace

// The order and widths must match read: 4 + 4 + 4 + 8 + 4 gives the 24 bytes of kHeaderBytes.
CError* CAudioVizData::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeInt32(channel));
    NRV_RETURN_IF_ERROR(stream.writeInt32(group));
    NRV_RETURN_IF_ERROR(stream.writeInt32(aux));
    NRV_RETURN_IF_ERROR(stream.writeDouble(time));
    NRV_RETURN_IF_ERROR(stream.writeInt32(slot));
    return nullptr;
}

CError* CAudioVizData::read(CInputStream& stream)
{
    NRV_RETURN_IF_ERROR(stream.readInt32(channel));
    NRV_RETURN_IF_ERROR(stream.readInt32(group));
    NRV_RETURN_IF_ERROR(stream.readInt32(aux));
    NRV_RETURN_IF_ERROR(stream.readDouble(time));
    NRV_RETURN_IF_ERROR(stream.readInt32(slot));
    return nullptr;
}

// The caller owns the result. Numbers without a case, such as 2, give null, which readRecord
// treats as a frame to skip.
CAudioVizData* CAudioVizData::create(std::int32_t t)
{
    switch (t) {
    case kMeter:
        return new CAudioVizDataMeter;
    case kInfo:
        return new CAudioVizDataInfo;
    case kSpectrum:
        return new CAudioVizDataSpectrum;
    case kScope:
        return new CAudioVizDataVScope;
    case kColour:
        return new CAudioVizDataRGB;
    default:
        return nullptr;
    }
}

CError* readVizCount(CInputStream& stream, std::uint32_t itemBytes, std::uint32_t& count)
{
    NRV_RETURN_IF_ERROR(stream.readUInt32(count));
    std::uint64_t left = 0;
    const bool known = stream.bytesLeft(left);
    // A count the payload cannot hold is refused before anything is allocated.
    if ((known && std::uint64_t(count) * itemBytes > left) ||
        std::uint64_t(count) * itemBytes > CAudioVizData::kMaxPayload)
        return NRV_NEW_ERROR(CTextString("Visual data count %1 exceeds the record."), formatInt(std::int32_t(count > 0x7fffffffu ? 0x7fffffffu : count)));
    return nullptr;
}

CError* CAudioVizData::readRecord(CInputStream& stream, CAudioVizData*& out)
{
    std::uint32_t recordType = 0;
    std::uint32_t count = 0;
    NRV_RETURN_IF_ERROR(stream.readUInt32(recordType));
    NRV_RETURN_IF_ERROR(stream.readUInt32(count));
    std::uint64_t left = 0;
    if (count > kMaxPayload || (stream.bytesLeft(left) && count > left))
        return NRV_NEW_ERROR(CTextString("Visual data record of %1 bytes exceeds the message."),
                             formatInt(std::int32_t(count > 0x7fffffffu ? 0x7fffffffu : count)));
    // The payload is read whole, so the next frame starts right after it
    // whatever the record's own layout consumed.
    CByteArray payload;
    NRV_RETURN_IF_ERROR(stream.readIntoArray(payload, count));
    // Type numbers above the int32 range are treated as unknown rather than cast to a negative
    // value.
    CAudioVizData* record = recordType <= 0x7fffffffu ? create(std::int32_t(recordType)) : nullptr;
    if (!record) {
        delete out;
        out = nullptr;
        return nullptr;
    }
    // Parsing from this copy confines the record to its own frame; bytes it leaves unread are
    // ignored.
    CMemoryReader reader(payload.data(), std::int32_t(payload.size()));
    if (CError* error = record->read(reader)) {
        delete record;
        return NRV_PASS_ERROR(error);
    }
    // The old record is deleted only after the new one has been read completely.
    delete out;
    out = record;
    return nullptr;
}

CError* CAudioVizData::writeRecord(COutputStream& stream, const CAudioVizData& record)
{
    // The size precedes the payload, so the payload is built first; if that fails, nothing has
    // reached the stream.
    CWriteSeqBuffer buffer(256);
    NRV_RETURN_IF_ERROR(record.write(buffer));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(std::uint32_t(record.type)));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(buffer.getSize()));
    NRV_RETURN_IF_ERROR(buffer.writeTo(stream));
    return nullptr;
}

} // namespace nrv
