#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Wicker/Hosting/VST2/VSTPresetFormat.h"
#include "Wicker/System/IFileLoader.h"
#include "platform/vst2/Vst2Abi.h"

namespace Wicker::Audio::VSTHost {

/// A hosted VST2 plug-in's program (.fxp) and bank (.fxb) files. Loading
/// reads and checks the whole file before the plug-in is touched; saving
/// writes a temporary file beside the target and renames it over the target
/// only when every write and the close succeeded. One thread (the UI's),
/// never during a running Process.
class CVSTPresetFile : public virtual System::IFileLoader, public virtual System::IFileSaver {
public:
  /// Files larger than this are refused unread.
  static constexpr std::uint64_t kMaxFileSize = 256u << 20;

  explicit CVSTPresetFile(AEffect* effect);

  const char* GetFileTypes() const override { return "*.fxp;*.fxb"; }
  /// The user's documents folder (made when missing), else its parent.
  const char* GetDefaultFolder() const override { return mDefaultFolder.c_str(); }
  /// False (plug-in untouched) for a file that cannot be read or is not a
  /// well-formed preset (ReadVSTPreset), a file of another plug-in (fxID
  /// other than the uniqueID), or a chunk form for a plug-in without
  /// chunks. Programs and values beyond the plug-in's own counts are
  /// ignored. A bank leaves the plug-in on the program it had.
  bool Load(const char* path) override;
  /// A bank for a path ending exactly in ".fxb", else a program; the chunk
  /// forms for plug-ins with effFlagsProgramChunks. False when the file
  /// cannot be written whole; the old file then stays as it was.
  bool Save(const char* path) override;

  /// Applies parsed content (the checks of Load after reading).
  bool Apply(const CVSTPresetData& data);
  /// The plug-in's current program, or its whole bank, as file content. A
  /// regular bank visits every program and returns to the current one with
  /// its values.
  CVSTPresetData Capture(bool bank);
  const std::string& GetLastError() const { return mLastError; }

private:
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr) {
    return mEffect->dispatcher(mEffect, opcode, index, value, ptr, 0.0f);
  }
  void ApplyProgram(const CVSTPresetProgram& program);
  CVSTPresetProgram CaptureProgram();
  std::string ProgramName();
  bool HasChunks() const { return (mEffect->flags & effFlagsProgramChunks) != 0; }
  bool Refuse(const std::string& reason) {
    mLastError = reason;
    return false;
  }

  AEffect* mEffect;
  std::string mDefaultFolder;
  std::string mLastError;
};

} // namespace Wicker::Audio::VSTHost
