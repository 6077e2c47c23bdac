#pragma once

#include <string>

#include "Wicker/Serialization/IDataStream.h"
#include "platform/vst3/Vst3Types.h"

namespace Wicker::Audio::VST3Host {

/// The fields a hosted VST3 plug-in value stores after its channel map
/// (which its base writes first), in this order:
///   "type" "vst3"; "path" the module file relative to the default VST3
///   folder when below it (else absolute), without extension, "/"
///   separated; "pluginID" the class id as 32 hex digits; "savedState" true
///   when a state is written; "plugin" + the 32 digits, the state object
///   (only with a state); "pluginName".
struct CVST3StoredForm {
  /// The module file, absolute.
  std::string path;
  platform::vst3::Uid classId;
  /// The plug-in's state, or the held state of a missing plug-in; null for
  /// neither.
  const Serialization::ISerialize* state = nullptr;
  std::string pluginName;
};

/// "path" as stored: relative to folder when below it, extension removed,
/// "/" separators.
std::string ToStoredVST3Path(const std::string& path, const std::string& folder);
/// The module file a stored "path" names: normalised, absolute against
/// folder when relative, ".vst3" appended, "/" separators.
std::string FromStoredVST3Path(const std::string& stored, const std::string& folder);
/// The name of the state object of class cid: "plugin" + 32 hex digits.
std::string VST3StateObjectName(const platform::vst3::Uid& cid);

/// Writes the fields in order; true when every write was.
bool WriteVST3StoredForm(Serialization::IWriteDataStream& stream, const CVST3StoredForm& form,
                         const std::string& folder);

/// What ReadVST3StoredIdentity found.
struct CVST3StoredIdentity {
  bool hasPath = false;
  bool hasClassId = false;
  /// The module file (FromStoredVST3Path), when "path" was read.
  std::string path;
  /// Parsed from "pluginID"; when missing or not 32 hex digits, the current
  /// id on a partial stream, else all zeros.
  platform::vst3::Uid classId;
};

/// "type" (ignored), "path" and "pluginID".
CVST3StoredIdentity ReadVST3StoredIdentity(const Serialization::IReadDataStream& stream, const std::string& folder,
                                           const platform::vst3::Uid& current);

/// "savedState" and, when it is true, the state object of classId (or the
/// object "plugin" of older states) into target (null: not read). True when
/// "savedState" was read and, when true, the state was read under one of
/// its names. savedState gets the flag (the partial flag when missing).
bool ReadVST3StoredState(const Serialization::IReadDataStream& stream, const platform::vst3::Uid& classId,
                         Serialization::IDeSerialize* target, bool& savedState);

/// "pluginName"; when missing, name is emptied unless the stream is partial.
bool ReadVST3StoredName(const Serialization::IReadDataStream& stream, std::string& name);

} // namespace Wicker::Audio::VST3Host
