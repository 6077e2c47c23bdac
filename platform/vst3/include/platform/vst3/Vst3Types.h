// The VST3 binary interface for Linux x86-64: scalar types, result codes
// and the 16-byte interface and class ids.
//
// Written from the published interface facts (type widths, result values
// of the non-COM platforms, id byte order). Names are ours; the values and
// layouts are the interface's, so modules built elsewhere talk to us.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::vst3 {

using tresult = int32_t;
using TBool = uint8_t;
using TChar = char16_t;
using FIDString = const char*;
using CString = const char*;
/// 128 UTF-16 code units, zero-terminated: every text the interface passes.
using String128 = TChar[128];

using ParamID = uint32_t;
using ParamValue = double;
using UnitID = int32_t;
using ProgramListID = int32_t;
using MediaType = int32_t;
using BusDirection = int32_t;
using BusType = int32_t;
using IoMode = int32_t;
using SpeakerArrangement = uint64_t;
using Speaker = uint64_t;
using TSamples = int64_t;
using TQuarterNotes = double;
using SampleRate = double;
using Sample32 = float;
using Sample64 = double;
using CtrlNumber = int16_t;
using KnobMode = int32_t;
using AttrID = const char*;
using MessageID = const char*;
using FileDescriptor = int;
using TimerInterval = uint64_t;

/// Result codes as Linux and macOS modules answer them (not the COM values).
namespace result {
constexpr tresult kNoInterface = -1;
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = 0;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
} // namespace result
using namespace result;

/// A 16-byte interface or class id as it travels through the interface.
using TUID = char[16];

/// An id held by value: the four 32-bit words of its published text form,
/// stored big-endian word by word (the byte order of non-COM platforms).
struct Uid {
  uint8_t bytes[16] = {};

  static constexpr Uid fromWords(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
    Uid id;
    const uint32_t words[4] = {w1, w2, w3, w4};
    for (int w = 0; w < 4; ++w) {
      for (int b = 0; b < 4; ++b) {
        id.bytes[w * 4 + b] = static_cast<uint8_t>(words[w] >> (24 - 8 * b));
      }
    }
    return id;
  }
  /// The 16 bytes at p (a TUID or any 16-byte record).
  static Uid fromBytes(const void* p);

  constexpr uint32_t word(int w) const {
    return (uint32_t{bytes[w * 4]} << 24) | (uint32_t{bytes[w * 4 + 1]} << 16) | (uint32_t{bytes[w * 4 + 2]} << 8) |
           uint32_t{bytes[w * 4 + 3]};
  }
  /// The bytes as the interface's TUID argument.
  const char* tuid() const { return reinterpret_cast<const char*>(bytes); }
  /// True when the 16 bytes at p equal this id.
  bool matches(const void* p) const;
  bool isZero() const;

  /// 32 upper-case hex digits, byte by byte: the text form stored states and
  /// preset files carry (the same on every platform).
  void toString(char out[33]) const;
  /// Parses exactly 32 hex digits (either case); false leaves id unchanged.
  bool fromString(const char* text);

  friend constexpr bool operator==(const Uid& a, const Uid& b) {
    for (int i = 0; i < 16; ++i) {
      if (a.bytes[i] != b.bytes[i]) {
        return false;
      }
    }
    return true;
  }
};
static_assert(sizeof(Uid) == 16);
/// The interface's own name for an id held by value.
using FUID = Uid;

} // namespace platform::vst3
