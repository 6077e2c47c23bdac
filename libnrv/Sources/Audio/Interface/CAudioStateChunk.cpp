/*
 * Packs the registry's current program or session bank into one compressed block, and unpacks and
 * applies such a block. Both directions pass through a plain byte array between registry and
 * block. The two flags must be the same for save and restore, since they choose the block ID and
 * where the block starts.
 */
#include "Audio/Interface/CAudioStateChunk.h"

#include "Audio/Params/CAudioParamRegistry.h"
#include "Core/CAppData.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioStateChunk";

} // namespace

CError* CAudioStateChunk::save(CAudioParamRegistry& master, bool bank, bool withHeader, CByteArray& out)
{
    out.clear();
    CWriteSeqBuffer records;
    CError* error = bank ? master.acquireBank(false, records) : master.acquirePreset(false, -1, -1, records);
    if (error)
        return addError(error, kSourcePath, __LINE__, master.getFullName(), sharedEmptyString());
    CByteArray unpacked;
    records.detachData(unpacked);
    CWriteSeqBuffer chunk;
    if (withHeader) {
        const std::uint8_t zeros[kHeaderSize] = {};
        chunk.write(zeros, kHeaderSize);
    }
    if (CError* e = chunk.writeCompressedData(unpacked, bank ? blockId("abnk") : blockId("aprs")))
        return addError(e, kSourcePath, __LINE__, master.getFullName(), sharedEmptyString());
    chunk.detachData(out);
    return nullptr;
}

CError* CAudioStateChunk::restore(CAudioParamRegistry& master, const std::uint8_t* data, std::int32_t size, bool bank,
                                  bool withHeader)
{
    // Null data or a negative size counts as an empty chunk.
    if (!data || size < 0)
        size = 0;
    if (withHeader) {
        // At 16 bytes there is only the header and nothing to apply; 17 bytes go on to the block
        // reader.
        if (size <= kHeaderSize)
            return nullptr;
        data += kHeaderSize;
        size -= kHeaderSize;
    }
    // Unpacked in full before anything is applied: a bad block changes nothing.
    CMemoryReader packed(data, size);
    CByteArray unpacked;
    if (CError* error = packed.readCompressedData(unpacked, bank ? blockId("abnk") : blockId("aprs")))
        return addError(error, kSourcePath, __LINE__, master.getFullName(), sharedEmptyString());
    CMemoryReader reader(unpacked);
    // The same flag picks the block ID and the call, so bank data never reaches activatePreset.
    CError* error = bank ? master.activateBank(reader, true) : master.activatePreset(reader, true, -1);
    if (error)
        return addError(error, kSourcePath, __LINE__, master.getFullName(), sharedEmptyString());
    return nullptr;
}

} // namespace nrv
