// Data blocks in the byte form of memory objects come from outside the
// process. The input is read as one; what reads must write back the same.

#include "Wicker/Serialization/CBinaryDataCodec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Wicker::Serialization;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CMemDataObject object;
  if (!CBinaryDataCodec::Read(data, size, object))
    return 0;
  std::vector<std::uint8_t> again;
  CBinaryDataCodec::Write(object, again);
  CMemDataObject second;
  if (!CBinaryDataCodec::Read(again.data(), again.size(), second))
    std::abort();
  std::vector<std::uint8_t> third;
  CBinaryDataCodec::Write(second, third);
  if (third != again)
    std::abort();
  // The self-describing form of the same content reads back too.
  CMemDataObject copy;
  CMemDataObject holder;
  holder.WriteObject("o", object);
  holder.ReadObject("o", copy);
  return 0;
}
