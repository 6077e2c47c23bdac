#pragma once

#include <string>
#include <vector>

namespace Wicker::Audio::VSTHost {

/// The file extension of VST2 plug-in modules on Linux, without the dot; the
/// slot's stored form appends "." and this to stored paths.
inline constexpr const char* kVSTPluginFileExtension = "so";

/// The folders VST2 modules are looked for in, in order: the entries of
/// $VST_PATH (":"-separated, empty entries skipped), ~/.vst, ~/.lxvst,
/// /usr/local/lib/vst, /usr/lib/vst, /usr/local/lib/lxvst, /usr/lib/lxvst.
/// Existing or not; read from the environment at each call.
std::vector<std::string> GetVSTPluginFolderCandidates();

/// The first existing folder of GetVSTPluginFolderCandidates, or "" when none
/// exists. This is "the" default folder: a stored relative plug-in path is
/// relative to it. Computed once per process and kept.
const std::string& GetDefaultVSTPluginsFolder();

} // namespace Wicker::Audio::VSTHost
