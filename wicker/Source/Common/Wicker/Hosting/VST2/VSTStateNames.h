#pragma once

#include <string>

namespace Wicker::Audio::VSTHost {

/// The named values of a hosted VST2 plug-in's state, in writing order.
inline constexpr const char* kVSTStateVersionName = "version";
inline constexpr const char* kVSTStateBypassedName = "bypassed";
inline constexpr const char* kVSTStateUniqueIDName = "uniqueID";
/// Plug-ins with effFlagsProgramChunks: effGetChunk of the whole bank.
inline constexpr const char* kVSTStateChunkName = "chunk";
inline constexpr const char* kVSTStateProgramNumberName = "programNumber";
inline constexpr const char* kVSTStateProgramNameName = "programName";
/// The state version written.
inline constexpr int kVSTStateVersion = 2;

/// "p" and the decimal index: one parameter's value, for plug-ins without chunks.
inline std::string VSTStateParamName(int index) {
  // Appended rather than "p" + to_string(): GCC 12 at -O2 warns (-Wrestrict)
  // inside the library's operator+ for that form.
  std::string name(1, 'p');
  name += std::to_string(index);
  return name;
}

} // namespace Wicker::Audio::VSTHost
