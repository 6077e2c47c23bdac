#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Wicker/Core/IMessageLog.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::Serialization {

/// A compact byte form of a memory data object, for copies that leave the
/// process (undo snapshots on disk, data handed between plug-in instances):
///   "WDB1", then an object: entry count (u32), each entry a name (u16
///   length, bytes), a type code (u8, the CDataBuffer codes) and its value:
///   Bool u8, Int32 and Float32 4 bytes, Int64 and Float64 8 bytes (little
///   endian), String and Bytes a u32 length and the bytes (a String without
///   text has length 0xFFFFFFFF), Object a nested object.
/// Entries whose buffer holds None are not written.
///
/// Reading is outside input: every count and length is checked against the
/// bytes left before anything is allocated, nesting is limited to kMaxDepth,
/// and any damage gives false, an error in the log, and an empty object.
class CBinaryDataCodec {
public:
  static constexpr int kMaxDepth = 64;

  static void Write(const CMemDataObject& object, std::vector<std::uint8_t>& out);
  static bool Read(const void* data, std::size_t size, CMemDataObject& object, Core::IMessageLog* log = nullptr);
};

} // namespace Wicker::Serialization
