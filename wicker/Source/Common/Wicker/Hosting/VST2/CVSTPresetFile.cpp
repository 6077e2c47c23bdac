/*
 * Moves presets between disk and a hosted plug-in. Loading passes through ReadWholeFile,
 * ReadVSTPreset and Apply, so parsing is finished before the effect gets its first call; saving
 * passes through Capture, WriteVSTPreset and a ReplacingFile. Both directions talk to the effect
 * behind mEffect, which this class does not own and which must outlive it. A bank without chunks
 * is reachable just one program at a time, so those paths switch the current program and put it
 * back afterwards. Refuse keeps the reason of a failure for GetLastError, and a later success does
 * not clear it.
 */
#include "Wicker/Hosting/VST2/CVSTPresetFile.h"

#include <algorithm>
#include <cstring>

#include "Wicker/System/PathFunctions.h"
#include "platform/os/File.h"

namespace Wicker::Audio::VSTHost {
namespace {

// Goes up one level when the documents folder is missing or is not a directory:
// "/home/u/Documents" becomes "/home/u", while "/Documents" becomes "/". The parent is not checked
// in its turn, and an empty answer is returned as it is.
std::string DefaultFolder() {
  std::string folder = System::GetUserDocumentsFolder();
  platform::os::FileStatus status;
  if (!folder.empty() && (platform::os::statPath(folder, status) != 0 || !status.isDirectory)) {
    const std::size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos || slash == 0 ? std::string("/") : folder.substr(0, slash);
  }
  return folder;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  platform::os::File file;
  if (file.open(path, platform::os::File::Mode::ReadRegular) != 0) {
    error = "the file cannot be opened";
    return false;
  }
  std::uint64_t size = 0;
  if (file.getSize(size) != 0 || size == 0 || size > CVSTPresetFile::kMaxFileSize) {
    error = size == 0 ? "the file is empty" : "the file cannot be read";
    return false;
  }
  // The size limit was checked above, so an oversized file is refused before any memory is taken
  // for it.
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  // One read may deliver fewer bytes than asked, so each pass continues at done. A read of zero
  // bytes before the expected end counts as a failure; otherwise the loop would never finish.
  while (done < bytes.size()) {
    std::size_t got = 0;
    if (file.readSome(bytes.data() + done, bytes.size() - done, got) != 0 || got == 0) {
      error = "the file cannot be read";
      return false;
    }
    done += got;
  }
  return true;
}

} // namespace

CVSTPresetFile::CVSTPresetFile(AEffect* effect) : mEffect(effect), mDefaultFolder(DefaultFolder()) {}

bool CVSTPresetFile::Load(const char* path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (path == nullptr || !ReadWholeFile(path, bytes, error))
    return Refuse(error);
  CVSTPresetData data;
  if (!ReadVSTPreset(bytes.data(), bytes.size(), data, error))
    return Refuse(error);
  return Apply(data);
}

bool CVSTPresetFile::Apply(const CVSTPresetData& data) {
  // A preset of another plug-in would be fed to this one's chunk reader.
  if (data.fxID != mEffect->uniqueID)
    return Refuse("the preset belongs to another plug-in");
  switch (data.kind) {
  case EVSTPresetKind::kProgram:
    ApplyProgram(data.programs.front());
    return true;
  case EVSTPresetKind::kProgramChunk:
  case EVSTPresetKind::kBankChunk: {
    if (!HasChunks())
      return Refuse("the plug-in does not take chunks");
    // Index 1 marks a program chunk and index 0 a bank chunk, the same numbers Capture passes to
    // effGetChunk. An empty chunk is not sent, yet the program name below still is.
    const bool program = data.kind == EVSTPresetKind::kProgramChunk;
    if (!data.chunk.empty())
      Dispatch(effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(data.chunk.size()),
               const_cast<std::uint8_t*>(data.chunk.data()));
    if (program) {
      std::string name = data.programs.front().name;
      Dispatch(effSetProgramName, 0, 0, name.data());
    }
    return true;
  }
  case EVSTPresetKind::kBank: {
    // The smaller count wins: 128 programs in the file and 64 in the plug-in give 64. A negative
    // numPrograms counts as 0.
    const int programs = std::min(static_cast<int>(data.programs.size()), std::max(0, mEffect->numPrograms));
    const VstIntPtr current = Dispatch(effGetProgram, 0, 0, nullptr);
    for (int i = 0; i < programs; ++i) {
      // The current program is left for last, because its values have to be set after the final
      // switch back to it.
      if (i == current)
        continue;
      Dispatch(effSetProgram, 0, i, nullptr);
      ApplyProgram(data.programs[static_cast<std::size_t>(i)]);
    }
    // The plug-in ends on the program it had, with that program's values.
    Dispatch(effSetProgram, 0, current, nullptr);
    if (current >= 0 && current < programs)
      ApplyProgram(data.programs[static_cast<std::size_t>(current)]);
    return true;
  }
  }
  return Refuse("the preset form is unknown");
}

void CVSTPresetFile::ApplyProgram(const CVSTPresetProgram& program) {
  std::string name = program.name;
  Dispatch(effSetProgramName, 0, 0, name.data());
  // With 10 values for 8 parameters the last two are ignored; with 6 values parameters 6 and 7
  // keep what they had.
  const int count = std::min(static_cast<int>(program.params.size()), std::max(0, mEffect->numParams));
  for (int i = 0; i < count; ++i)
    mEffect->setParameter(mEffect, i, program.params[static_cast<std::size_t>(i)]);
}

std::string CVSTPresetFile::ProgramName() {
  // Cleared and larger than the 24 bytes plug-ins are given: many write more.
  char name[256] = {};
  Dispatch(effGetProgramName, 0, 0, name);
  // The plug-in may have overwritten the closing zero, and the conversion to a string relies on
  // one.
  name[sizeof name - 1] = '\0';
  return name;
}

CVSTPresetProgram CVSTPresetFile::CaptureProgram() {
  CVSTPresetProgram program;
  program.name = ProgramName();
  const int count = std::max(0, mEffect->numParams);
  program.params.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    program.params[static_cast<std::size_t>(i)] = mEffect->getParameter(mEffect, i);
  return program;
}

CVSTPresetData CVSTPresetFile::Capture(bool bank) {
  CVSTPresetData data;
  data.fxID = mEffect->uniqueID;
  data.fxVersion = mEffect->version;
  if (HasChunks()) {
    data.kind = bank ? EVSTPresetKind::kBankChunk : EVSTPresetKind::kProgramChunk;
    // The header's count means programs for a bank and parameters for a single program.
    data.count = bank ? mEffect->numPrograms : mEffect->numParams;
    void* chunk = nullptr;
    // The plug-in stores the address of its own memory in chunk. The bytes are copied at once,
    // since nothing here controls how long that memory stays valid.
    const VstIntPtr size = Dispatch(effGetChunk, bank ? 0 : 1, 0, &chunk);
    if (chunk != nullptr && size > 0) {
      const auto* bytes = static_cast<const std::uint8_t*>(chunk);
      data.chunk.assign(bytes, bytes + size);
    }
    if (!bank)
      data.programs.push_back(CVSTPresetProgram{ProgramName(), {}});
    return data;
  }
  if (!bank) {
    data.kind = EVSTPresetKind::kProgram;
    data.programs.push_back(CaptureProgram());
    data.count = static_cast<std::int32_t>(data.programs.front().params.size());
    return data;
  }
  data.kind = EVSTPresetKind::kBank;
  // Taken before the first switch, because changing programs may discard unsaved edits of the
  // current one. The copy fills that program's place in the bank and is applied again at the end.
  const CVSTPresetProgram first = CaptureProgram();
  const VstIntPtr current = Dispatch(effGetProgram, 0, 0, nullptr);
  const int programs = std::max(0, mEffect->numPrograms);
  for (int m = 0; m < programs; ++m) {
    if (m == current) {
      data.programs.push_back(first);
      continue;
    }
    Dispatch(effSetProgram, 0, m, nullptr);
    data.programs.push_back(CaptureProgram());
  }
  // A negative index matches no program in the loop and names none to return to.
  if (current >= 0) {
    Dispatch(effSetProgram, 0, current, nullptr);
    ApplyProgram(first);
  }
  data.count = static_cast<std::int32_t>(data.programs.size());
  return data;
}

bool CVSTPresetFile::Save(const char* path) {
  if (path == nullptr || *path == '\0')
    return Refuse("no file name");
  const std::string target = path;
  const std::size_t dot = target.find_last_of('.');
  // The extension test is exact: ".FXB" saves a program.
  const bool bank = dot != std::string::npos && target.compare(dot, std::string::npos, ".fxb") == 0;
  const std::vector<std::uint8_t> bytes = WriteVSTPreset(Capture(bank));
  platform::os::ReplacingFile file;
  if (file.begin(target) != 0)
    return Refuse("the file cannot be created");
  std::size_t done = 0;
  if (file.file().writeAll(bytes.data(), bytes.size(), done) != 0 || done != bytes.size())
    return Refuse("the file cannot be written");
  if (file.commit() != 0)
    return Refuse("the file cannot be written");
  return true;
}

} // namespace Wicker::Audio::VSTHost
