// VST2 program and bank files (.fxp, .fxb) come from anywhere. The input is
// read as a preset file; what is accepted must say no more than the bytes
// hold, write out again to bytes that read back the same, and apply to a
// plug-in (a stand-in whose dispatcher checks every index and size it is
// given) without an index beyond the plug-in's own counts.

#include "Wicker/Hosting/VST2/CVSTPresetFile.h"
#include "Wicker/Hosting/VST2/VSTPresetFormat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Wicker::Audio::VSTHost;

namespace {

void Check(bool holds) {
  if (!holds)
    std::abort();
}

constexpr int kParams = 4;
constexpr int kPrograms = 2;
int gProgram = 0;

VstIntPtr Dispatcher(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float) {
  switch (opcode) {
  case effSetProgram:
    Check(value >= 0 && value < kPrograms);
    gProgram = static_cast<int>(value);
    return 0;
  case effGetProgram:
    return gProgram;
  case effSetProgramName:
    Check(ptr != nullptr && std::strlen(static_cast<const char*>(ptr)) < 28);
    return 0;
  case effSetChunk:
    Check(index == 0 || index == 1);
    Check(value > 0 && ptr != nullptr);
    // Touches every byte: ASan sees a chunk shorter than its size.
    {
      volatile std::uint8_t sum = 0;
      for (VstIntPtr k = 0; k < value; ++k)
        sum = static_cast<std::uint8_t>(sum + static_cast<const std::uint8_t*>(ptr)[k]);
    }
    return 0;
  default:
    return 0;
  }
}

void SetParameter(AEffect*, VstInt32 index, float) {
  Check(index >= 0 && index < kParams);
}

float GetParameter(AEffect*, VstInt32) {
  return 0.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CVSTPresetData preset;
  std::string error;
  if (!ReadVSTPreset(data, size, preset, error)) {
    Check(!error.empty());
    return 0;
  }
  // Nothing accepted is larger than its bytes.
  std::size_t values = preset.chunk.size();
  for (const CVSTPresetProgram& program : preset.programs)
    values += 4 * program.params.size();
  Check(values <= size);

  const std::vector<std::uint8_t> written = WriteVSTPreset(preset);
  CVSTPresetData again;
  Check(ReadVSTPreset(written.data(), written.size(), again, error));
  Check(again.kind == preset.kind && again.fxID == preset.fxID && again.fxVersion == preset.fxVersion);
  Check(again.chunk == preset.chunk && again.programs.size() == preset.programs.size());
  for (std::size_t i = 0; i < preset.programs.size(); ++i) {
    Check(again.programs[i].name == preset.programs[i].name);
    Check(again.programs[i].params.size() == preset.programs[i].params.size());
    // Bit patterns, not values: a NaN read must come back as the same NaN.
    Check(preset.programs[i].params.empty() ||
          std::memcmp(again.programs[i].params.data(), preset.programs[i].params.data(),
                      4 * preset.programs[i].params.size()) == 0);
  }
  Check(WriteVSTPreset(again) == written);

  for (const bool chunks : {false, true}) {
    AEffect effect{};
    effect.magic = kEffectMagic;
    effect.dispatcher = &Dispatcher;
    effect.setParameter = &SetParameter;
    effect.getParameter = &GetParameter;
    effect.numParams = kParams;
    effect.numPrograms = kPrograms;
    effect.flags = chunks ? effFlagsProgramChunks : 0;
    // The file's own ID half the time, so that applying is reached.
    effect.uniqueID = (size & 1) != 0 ? preset.fxID : vstFourCC('L', 'm', 'R', 'c');
    gProgram = static_cast<int>(size % kPrograms);
    CVSTPresetFile file(&effect);
    const bool applied = file.Apply(preset);
    Check(applied || !file.GetLastError().empty());
    Check(!applied || preset.fxID == effect.uniqueID);
  }
  return 0;
}
