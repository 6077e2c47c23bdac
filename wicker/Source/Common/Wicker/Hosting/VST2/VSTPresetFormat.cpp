/*
 * Translates between the bytes of VST2 preset files and CVSTPresetData. ReadVSTPreset checks the
 * common header and then follows the form magic at offset 8 into ReadProgram or ReadChunk;
 * WriteVSTPreset builds the same layouts with CWriter. Numbers are stored with the highest byte
 * first. A regular bank holds complete program records after its header, while the chunk forms
 * hold one block whose content is not interpreted. CReader's getters do not check bounds, so a
 * successful Has must come before them.
 */
#include "Wicker/Hosting/VST2/VSTPresetFormat.h"

#include <algorithm>
#include <cstring>

namespace Wicker::Audio::VSTHost {
namespace {

// The first character lands in the highest byte, so 'C', 'c', 'n', 'K' gives 0x43636E4B. The casts
// through unsigned char keep a negative char from spreading its sign bits.
constexpr std::uint32_t FourCC(char a, char b, char c, char d) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(d));
}

constexpr std::uint32_t kCcnK = FourCC('C', 'c', 'n', 'K');
// The third field of the header tells the forms apart: FxCk is a program with values, FxBk a bank
// of such programs, FPCh a program chunk and FBCh a bank chunk.
constexpr std::uint32_t kFxCk = FourCC('F', 'x', 'C', 'k');
constexpr std::uint32_t kFxBk = FourCC('F', 'x', 'B', 'k');
constexpr std::uint32_t kFPCh = FourCC('F', 'P', 'C', 'h');
constexpr std::uint32_t kFBCh = FourCC('F', 'B', 'C', 'h');

// The published offsets.
constexpr std::uint64_t kCountOffset = 24;
constexpr std::uint64_t kNameOffset = 28;
constexpr std::uint64_t kNameSize = 28;
// The name field fills offsets 28 to 55, so the values or the chunk size start at 56. In a bank
// the 128 bytes from 28 to 155 are written as zeros and skipped when reading.
constexpr std::uint64_t kProgramHeader = 56;
constexpr std::uint64_t kBankHeader = 156;

// Reverses the byte order: 0x11223344 becomes 0x44332211.
std::uint32_t Swapped(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

/// Reads of a byte range that know its end.
class CReader {
public:
  // Keeps just the pointer, so the bytes must outlive the reader.
  CReader(const std::uint8_t* data, std::uint64_t size) : mData(data), mSize(size) {}
  std::uint64_t Size() const { return mSize; }
  // Subtracting avoids the wrap that offset + count could have. With 100 bytes, offset 60 and
  // count 40 pass and count 41 fails; offset 101 is rejected before the subtraction.
  bool Has(std::uint64_t offset, std::uint64_t count) const { return offset <= mSize && count <= mSize - offset; }
  /// Callers check Has first.
  std::uint32_t U32(std::uint64_t offset) const {
    const std::uint8_t* p = mData + offset;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
  }
  std::int32_t I32(std::uint64_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  float F32(std::uint64_t offset) const {
    // memcpy moves the bit pattern into the float without breaking the aliasing rules.
    const std::uint32_t bits = U32(offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  bool IsMagic(std::uint64_t offset, std::uint32_t magic) const {
    // A magic in reversed byte order is accepted too. The other fields are read highest byte first
    // in either case.
    const std::uint32_t v = U32(offset);
    return v == magic || Swapped(v) == magic;
  }
  std::string Name(std::uint64_t offset) const {
    const char* p = reinterpret_cast<const char*>(mData + offset);
    // At most 27 characters: the last byte of the field is the terminator.
    return std::string(p, strnlen(p, kNameSize - 1));
  }
  const std::uint8_t* At(std::uint64_t offset) const { return mData + offset; }

private:
  const std::uint8_t* mData;
  std::uint64_t mSize;
};

bool Fail(std::string& error, const char* text) {
  error = text;
  return false;
}

/// One regular program record at offset; length receives its size.
bool ReadProgram(const CReader& in, std::uint64_t offset, CVSTPresetProgram& out, std::uint64_t& length,
                 std::string& error) {
  if (!in.Has(offset, kProgramHeader))
    return Fail(error, "the program record is shorter than its header");
  if (!in.IsMagic(offset, kCcnK) || !in.IsMagic(offset + 8, kFxCk))
    return Fail(error, "the program record has a wrong magic");
  const std::int32_t count = in.I32(offset + kCountOffset);
  if (count < 0)
    return Fail(error, "the program record has a negative parameter count");
  // Three values make 56 + 12 = 68 bytes. The count is widened to 64 bits before the
  // multiplication, so even the largest one cannot overflow. The record's length comes from this
  // count, not from the byte size at offset 4.
  length = kProgramHeader + 4 * static_cast<std::uint64_t>(count);
  if (!in.Has(offset, length))
    return Fail(error, "the program's values run past the end of the data");
  out.name = in.Name(offset + kNameOffset);
  // Has already proved that the data holds this many values, so a forged or damaged count cannot
  // ask for more memory than the input justifies.
  out.params.resize(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i)
    out.params[static_cast<std::size_t>(i)] = in.F32(offset + kProgramHeader + 4 * static_cast<std::uint64_t>(i));
  return true;
}

/// The chunk size at offset and the chunk after it.
bool ReadChunk(const CReader& in, std::uint64_t offset, CVSTPresetData& out, std::string& error) {
  if (!in.Has(offset, 4))
    return Fail(error, "the file ends before the chunk size");
  const std::int32_t size = in.I32(offset);
  if (size < 0)
    return Fail(error, "the chunk size is negative");
  // A size of 0 passes and leaves the chunk empty.
  if (!in.Has(offset + 4, static_cast<std::uint64_t>(size)))
    return Fail(error, "the chunk runs past the end of the data");
  out.chunk.assign(in.At(offset + 4), in.At(offset + 4) + size);
  return true;
}

// Appends fields to a growing buffer. Header remembers its start in mStart and Finish writes the
// length there, so one writer can have just one record open at a time.
class CWriter {
public:
  void U32(std::uint32_t v) {
    // Highest byte first: 258 is stored as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
      mBytes.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
  }
  void Name(const std::string& name) {
    // The field comes out at exactly 28 bytes with at least one closing zero: a name of 4 bytes
    // gets 24 zeros, one of 30 bytes is cut to 27 and gets one.
    const std::size_t n = std::min<std::size_t>(name.size(), kNameSize - 1);
    mBytes.insert(mBytes.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
    mBytes.insert(mBytes.end(), kNameSize - n, 0);
  }
  void Zeros(std::size_t n) { mBytes.insert(mBytes.end(), n, 0); }
  void Bytes(const std::vector<std::uint8_t>& bytes) { mBytes.insert(mBytes.end(), bytes.begin(), bytes.end()); }
  /// The header up to the count; byteSize is filled by Finish.
  void Header(std::uint32_t form, const CVSTPresetData& data, std::int32_t count) {
    mStart = mBytes.size();
    U32(kCcnK);
    // Holds the place of the byte size, which is not known until the body is written.
    U32(0);
    U32(form);
    I32(1);
    I32(data.fxID);
    I32(data.fxVersion);
    I32(count);
  }
  /// byteSize: the bytes that follow it.
  void Finish() {
    // The 8 bytes taken off are the magic and the size field itself: a program with three values
    // is 68 bytes long and stores 60.
    const std::uint32_t size = static_cast<std::uint32_t>(mBytes.size() - mStart - 8);
    for (int k = 0; k < 4; ++k)
      mBytes[mStart + 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(size >> (24 - 8 * k));
  }
  void Program(const CVSTPresetData& data, const CVSTPresetProgram& program) {
    Header(kFxCk, data, static_cast<std::int32_t>(program.params.size()));
    Name(program.name);
    for (float value : program.params)
      F32(value);
    Finish();
  }
  std::vector<std::uint8_t>& Result() { return mBytes; }

private:
  std::vector<std::uint8_t> mBytes;
  std::size_t mStart = 0;
};

} // namespace

bool ReadVSTPreset(const std::uint8_t* data, std::size_t size, CVSTPresetData& out, std::string& error) {
  // Null data counts as zero bytes and is refused by the first length check.
  const CReader in(data, data != nullptr ? size : 0);
  // Clears what an earlier read left. After a failure out may be partly filled, so its content
  // counts only when the result is true.
  out = CVSTPresetData{};
  // The 28 bytes cover every field read up to the count at offsets 24 to 27, which all forms
  // share.
  if (!in.Has(0, kNameOffset))
    return Fail(error, "the file is shorter than a preset header");
  if (!in.IsMagic(0, kCcnK))
    return Fail(error, "the file is not a VST preset (no CcnK)");
  if (in.I32(12) > 1)
    return Fail(error, "the preset format version is newer than 1");
  out.fxID = in.I32(16);
  out.fxVersion = in.I32(20);
  out.count = in.I32(kCountOffset);
  if (in.IsMagic(8, kFxCk)) {
    out.kind = EVSTPresetKind::kProgram;
    out.programs.resize(1);
    std::uint64_t length = 0;
    // A program file is a single record at offset 0, so the same function serves files and the
    // entries of a bank.
    return ReadProgram(in, 0, out.programs[0], length, error);
  }
  if (in.IsMagic(8, kFPCh)) {
    out.kind = EVSTPresetKind::kProgramChunk;
    if (!in.Has(0, kProgramHeader))
      return Fail(error, "the file ends before the program name");
    out.programs.resize(1);
    out.programs[0].name = in.Name(kNameOffset);
    return ReadChunk(in, kProgramHeader, out, error);
  }
  if (in.IsMagic(8, kFBCh)) {
    out.kind = EVSTPresetKind::kBankChunk;
    if (!in.Has(0, kBankHeader))
      return Fail(error, "the file is shorter than a bank header");
    // This form has no program name, so programs stays empty and the chunk size stands directly
    // after the bank header.
    return ReadChunk(in, kBankHeader, out, error);
  }
  if (in.IsMagic(8, kFxBk)) {
    out.kind = EVSTPresetKind::kBank;
    if (out.count < 0)
      return Fail(error, "the bank has a negative program count");
    // Must come before the subtraction below, which would wrap for a shorter file. With 300 bytes,
    // 144 remain after the header: two programs need at least 112 and pass, three need 168 and are
    // refused.
    if (!in.Has(0, kBankHeader))
      return Fail(error, "the file is shorter than a bank header");
    // Every record needs its header: a count the data cannot hold is
    // refused before anything is made for it.
    if (static_cast<std::uint64_t>(out.count) * kProgramHeader > in.Size() - kBankHeader)
      return Fail(error, "the bank's programs run past the end of the data");
    out.programs.resize(static_cast<std::size_t>(out.count));
    std::uint64_t offset = kBankHeader;
    for (CVSTPresetProgram& program : out.programs) {
      std::uint64_t length = 0;
      if (!ReadProgram(in, offset, program, length, error))
        return false;
      // Records differ in length, so each start depends on the one before: after a first record
      // with three values the second begins at 156 + 68 = 224.
      offset += length;
    }
    return true;
  }
  return Fail(error, "the preset form is unknown");
}

std::vector<std::uint8_t> WriteVSTPreset(const CVSTPresetData& data) {
  CWriter out;
  static const CVSTPresetProgram kNone;
  // Without programs an empty one stands in, giving a blank name and no values instead of a read
  // from an empty vector.
  const CVSTPresetProgram& first = data.programs.empty() ? kNone : data.programs.front();
  switch (data.kind) {
  case EVSTPresetKind::kProgram:
    out.Program(data, first);
    break;
  case EVSTPresetKind::kProgramChunk:
    // The chunk hides its contents, so the count has to come from the caller; the regular forms
    // count their own values or programs.
    out.Header(kFPCh, data, data.count);
    out.Name(first.name);
    out.I32(static_cast<std::int32_t>(data.chunk.size()));
    out.Bytes(data.chunk);
    out.Finish();
    break;
  case EVSTPresetKind::kBank:
    out.Header(kFxBk, data, static_cast<std::int32_t>(data.programs.size()));
    out.Zeros(kBankHeader - kNameOffset);
    for (const CVSTPresetProgram& program : data.programs) {
      // Each record needs its own writer. Starting it in out would move mStart, and the bank's
      // Finish would then write its size into the last program.
      CWriter record;
      record.Program(data, program);
      out.Bytes(record.Result());
    }
    out.Finish();
    break;
  case EVSTPresetKind::kBankChunk:
    out.Header(kFBCh, data, data.count);
    out.Zeros(kBankHeader - kNameOffset);
    out.I32(static_cast<std::int32_t>(data.chunk.size()));
    out.Bytes(data.chunk);
    out.Finish();
    break;
  }
  // Result returns a reference, so without the move the whole buffer would be copied.
  return std::move(out.Result());
}

} // namespace Wicker::Audio::VSTHost
