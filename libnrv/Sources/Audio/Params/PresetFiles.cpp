/*
 * Loads and saves files that hold one compressed block, and checks that a loaded record is
 * complete and canonical. readRecordFileBlock comes first; checkRecordEnd belongs after the record
 * has been parsed from the unpacked bytes, and checkCanonicalRecord needs that record saved again
 * into a buffer.
 */
#include "Audio/Params/PresetFiles.h"

#include "Core/CFileWriter.h"

#include <cstring>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Audio/Params/PresetFiles";
} // namespace

CError* readRecordFileBlock(CInputStream& stream, std::uint32_t id, CByteArray& bytes)
{
    NRV_RETURN_IF_ERROR(stream.readCompressedData(bytes, id));
    std::uint64_t left = 0;
    // When bytesLeft returns false the remaining size is not judged and the block is accepted.
    if (stream.bytesLeft(left) && left != 0)
        return NRV_NEW_ERROR(CTextString("@nrvstr_PresetFiles_TrailingBytes %1 bytes follow the data block."),
                             CTextString::fromInteger(std::int64_t(left), 0, 10));
    return nullptr;
}

CError* checkRecordEnd(CInputStream& record)
{
    std::uint64_t left = 0;
    if (record.bytesLeft(left) && left != 0)
        return NRV_NEW_ERROR(CTextString("@nrvstr_PresetFiles_TrailingRecord %1 bytes follow the record."),
                             CTextString::fromInteger(std::int64_t(left), 0, 10));
    return nullptr;
}

CError* checkCanonicalRecord(const CByteArray& read, CWriteSeqBuffer& saved)
{
    CByteArray bytes;
    saved.detachData(bytes);
    // Sizes are compared first so that memcmp sees equal lengths, and empty arrays skip it because
    // their data pointers may be null.
    if (bytes.size() != read.size() || (bytes.size() != 0 && std::memcmp(bytes.data(), read.data(), bytes.size()) != 0))
        return NRV_NEW_ERROR(CTextString("@nrvstr_PresetFiles_NotCanonical The record is not in the form the file was "
                                         "saved in."));
    return nullptr;
}

CError* writeRecordFile(const CTextString& path, const CByteArray& record, std::uint32_t id)
{
    CFileWriter writer;
    NRV_RETURN_IF_ERROR(writer.openReplacing(path));
    if (CError* error = writer.writeCompressedData(record, id)) {
        writer.abandon();
        return NRV_PASS_ERROR(error);
    }
    // The commit's own error is dropped because the one returned in its place names the file.
    if (CError* error = writer.commit()) {
        discardError(error);
        return NRV_NEW_ERROR(CTextString("Unable to replace the file '%1'."), path);
    }
    return nullptr;
}

} // namespace nrv
