#pragma once
// The one-block files of presets (".cpf", "aprs") and banks (".cbf",
// "abnk"): nothing but one compressed data block holding the record. Shared
// by CAudioPreset and CAudioPresetBank.
#include "Core/CError.h"
#include "Core/CInputStream.h"
#include "Core/CTextString.h"
#include "Core/CWriteSeqBuffer.h"

namespace nrv {

/// Unpacks the file's one block of the id into bytes. A stream that knows
/// its size must end right after the block: trailing bytes are refused, so
/// a file of another kind that happens to start alike does not load.
CError* readRecordFileBlock(CInputStream& stream, std::uint32_t id, CByteArray& bytes);
/// Refuses bytes left after the record in its unpacked data.
CError* checkRecordEnd(CInputStream& record);
/// Refuses a record that does not save back to the very bytes it was read
/// from. Files are only ever written by the savers, so anything the lenient
/// record readers would patch up (a negative count read as none, entries out
/// of name order, names that do not encode) marks a damaged or foreign file.
CError* checkCanonicalRecord(const CByteArray& read, CWriteSeqBuffer& saved);
/// Writes one block of the id through a temporary file in the same folder
/// renamed over path: a failed save keeps the old file whole.
CError* writeRecordFile(const CTextString& path, const CByteArray& record, std::uint32_t id);

} // namespace nrv
