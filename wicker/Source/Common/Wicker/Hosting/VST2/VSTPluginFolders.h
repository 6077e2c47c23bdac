#pragma once

#include <string>
#include <vector>

namespace Wicker::Audio::VSTHost {

/// The file extension of VST2 plug-in modules on Linux, without the dot; the
/// slot's stored form appends "." and this to stored paths.
inline constexpr const char* kVSTPluginFileExtension = "so";

/// The folders of the Linux conventions VST2 modules are looked for in, in
/// order: the entries of $VST_PATH, then of $LXVST_PATH (":"-separated,
/// empty entries skipped), ~/.vst, ~/.lxvst, /usr/local/lib/vst,
/// /usr/lib/vst, /usr/local/lib/lxvst, /usr/lib/lxvst. Existing or not;
/// read from the environment at each call.
std::vector<std::string> GetVSTPluginFolderCandidates();

/// The plug-in folders, the one list the load dialog (its first entry is
/// where it opens) and a stored state's restore (a module is loaded only
/// from below one of them) use. With a folder preference (preference not
/// null): its text split at ";", each piece trimmed and normalised, empty
/// pieces dropped. Without one, or with one that names no folder (a skin's
/// empty default): every absolute candidate above that exists as a folder
/// now, normalised, each once, in the candidates' order.
std::vector<std::string> GetVSTPluginFolders(const std::string* preference);

} // namespace Wicker::Audio::VSTHost
