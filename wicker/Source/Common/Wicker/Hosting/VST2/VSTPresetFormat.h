#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Wicker::Audio::VSTHost {

/// The four forms of the VST2 program (.fxp) and bank (.fxb) files.
enum class EVSTPresetKind { kProgram, kBank, kProgramChunk, kBankChunk };

/// One regular program record: its name and parameter values.
struct CVSTPresetProgram {
  std::string name;
  std::vector<float> params;
};

/// A program or bank file's content, as the bytes say it. Which members a
/// form uses: kProgram name and params (in programs[0]); kBank programs;
/// kProgramChunk the name (in programs[0]) and chunk; kBankChunk chunk.
struct CVSTPresetData {
  EVSTPresetKind kind = EVSTPresetKind::kProgram;
  std::int32_t fxID = 0;
  std::int32_t fxVersion = 0;
  /// The count field at offset 24: numParams of a program, numPrograms of a
  /// bank. A chunk form keeps what the plug-in said; a regular form's count
  /// is the number of values or records.
  std::int32_t count = 0;
  std::vector<CVSTPresetProgram> programs;
  std::vector<std::uint8_t> chunk;
};

/// Parses a whole file. Every integer and float is big-endian; the magics
/// "CcnK" and the form code are also taken byte-swapped. Refused (false,
/// error set, out unspecified): fewer bytes than any header or record needs,
/// a wrong magic, a version above 1, an unknown form, a negative count or
/// chunk size, a record or chunk that runs past the data. Lengths are
/// computed in 64 bits, so no size wraps; nothing is read beyond size.
bool ReadVSTPreset(const std::uint8_t* data, std::size_t size, CVSTPresetData& out, std::string& error);

/// The bytes of the published layout: "CcnK", byteSize (the bytes after
/// it), form, version 1, fxID, fxVersion, count; names in 28 zero-filled
/// bytes (at most 27 characters); a bank's 128 zero bytes from 28; a chunk
/// form's size then the chunk. A regular form's count is its number of
/// values or records.
std::vector<std::uint8_t> WriteVSTPreset(const CVSTPresetData& data);

} // namespace Wicker::Audio::VSTHost
