/*
 * Translates between a plug-in's stored fields and its module path, class id, state and name.
 * Writing emits the fields in one go; reading is split into steps, and the class id from the
 * identity step is needed to name the state object in the next. A missing class id or name keeps
 * its current value on a partial stream and is reset on a complete one.
 */
#include "Wicker/Hosting/VST3/VST3PluginStoredForm.h"

#include <cstring>
#include <memory>

#include "Wicker/Hosting/VST3/VST3ShellPlugins.h"
#include "Wicker/System/PathFunctions.h"

namespace Wicker::Audio::VST3Host {

using platform::vst3::Uid;

// With folder "/home/u/.vst3", the path "/home/u/.vst3/Sub/Synth.vst3" becomes "Sub/Synth".
std::string ToStoredVST3Path(const std::string& path, const std::string& folder) {
  Core::CCharString text(path.c_str());
  if (!System::MakeRelativePath(text, folder.c_str()))
    System::NormalizePath(text);
  // The folder part and the file name without its extension.
  std::unique_ptr<char[]> folderPart(System::GetFolderPart(text.CStr()));
  std::unique_ptr<char[]> name(System::GetFileNameWithoutExtension(text.CStr()));
  // Joined without a separator, so the folder part has to end in its own.
  Core::CCharString stored((std::string(folderPart.get()) + name.get()).c_str());
  System::ToForwardSlashes(stored);
  return stored.CStr();
}

std::string FromStoredVST3Path(const std::string& stored, const std::string& folder) {
  Core::CCharString text(stored.c_str());
  System::NormalizePath(text);
  System::MakeAbsolutePath(text, folder.c_str());
  Core::CCharString file((std::string(text.CStr()) + "." + kVST3TypeKey).c_str());
  System::ToForwardSlashes(file);
  return file.CStr();
}

std::string VST3StateObjectName(const Uid& cid) {
  // Room for 32 digits and the terminating zero.
  char digits[33] = {};
  cid.toString(digits);
  return std::string("plugin") + digits;
}

bool WriteVST3StoredForm(Serialization::IWriteDataStream& stream, const CVST3StoredForm& form,
                         const std::string& folder) {
  char digits[33] = {};
  form.classId.toString(digits);
  bool ok = stream.WriteString("type", kVST3TypeKey);
  ok = stream.WriteString("path", ToStoredVST3Path(form.path, folder).c_str()) && ok;
  ok = stream.WriteString("pluginID", digits) && ok;
  ok = stream.WriteBool("savedState", form.state != nullptr) && ok;
  if (form.state)
    ok = stream.WriteObject(VST3StateObjectName(form.classId).c_str(), *form.state) && ok;
  ok = stream.WriteString("pluginName", form.pluginName.c_str()) && ok;
  return ok;
}

namespace {

// The stream hands over an allocated string, which is freed here. A null text that was read gives
// an empty string; out stays untouched when the value is missing.
bool ReadText(const Serialization::IReadDataStream& stream, const char* name, std::string& out) {
  char* text = nullptr;
  if (!stream.ReadString(name, text))
    return false;
  std::unique_ptr<char[]> hold(text);
  out = text ? text : "";
  return true;
}

} // namespace

CVST3StoredIdentity ReadVST3StoredIdentity(const Serialization::IReadDataStream& stream, const std::string& folder,
                                           const Uid& current) {
  CVST3StoredIdentity identity;
  std::string ignored;
  ReadText(stream, "type", ignored);
  std::string stored;
  identity.hasPath = ReadText(stream, "path", stored);
  if (identity.hasPath)
    identity.path = FromStoredVST3Path(stored, folder);
  std::string digits;
  Uid parsed{};
  // Parsing goes into a separate id, so a failed parse cannot leave half-read digits in the
  // result.
  identity.hasClassId =
      ReadText(stream, "pluginID", digits) && digits.size() == 32 && parsed.fromString(digits.c_str());
  if (identity.hasClassId)
    identity.classId = parsed;
  else
    identity.classId = stream.IsPartial() ? current : Uid{};
  return identity;
}

bool ReadVST3StoredState(const Serialization::IReadDataStream& stream, const Uid& classId,
                         Serialization::IDeSerialize* target, bool& savedState) {
  bool flag = false;
  const bool hasFlag = stream.ReadBool("savedState", flag);
  // A partial stream without the flag still tries the state, but the function then returns false
  // because the flag itself was not read.
  savedState = hasFlag ? flag : stream.IsPartial();
  if (!savedState)
    return hasFlag;
  bool stateRead = false;
  if (target) {
    // The plain name is tried only when reading under the name with the class id fails.
    stateRead =
        stream.ReadObject(VST3StateObjectName(classId).c_str(), *target) || stream.ReadObject("plugin", *target);
  }
  return hasFlag && stateRead;
}

bool ReadVST3StoredName(const Serialization::IReadDataStream& stream, std::string& name) {
  if (ReadText(stream, "pluginName", name))
    return true;
  if (!stream.IsPartial())
    name.clear();
  return false;
}

} // namespace Wicker::Audio::VST3Host
