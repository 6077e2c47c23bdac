// The editor's pages opened with the desktop's handler: the maker's web
// site and skins page, the user manual and the legal information.
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include "Wicker/AppEngine/SkinShellOpen.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"

#include <cstdio>

namespace Wicker::Audio::Plugin {
namespace {

/// A file URL of an absolute path: every byte but the unreserved ones and
/// "/" percent-encoded (the data folder's name has a space).
std::string FileUrl(const std::string& path) {
  std::string url = "file://";
  for (const unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

} // namespace

void CAudioPluginSkinGUI::OpenWebsite() {
  if (!mWebSite.empty())
    AppEngine::ShellOpenLocation("http://" + mWebSite + "/?plugin");
}

bool CAudioPluginSkinGUI::OpenSkinsPage() {
  return !mWebSite.empty() && AppEngine::ShellOpenLocation("http://" + mWebSite + "/Skins/?plugin");
}

void CAudioPluginSkinGUI::OpenUserManual() {
  const IAudioPluginDataPath* paths = mConnections.GetDataPaths();
  const char* manual = paths != nullptr ? paths->GetManualFile() : nullptr;
  if (manual != nullptr && *manual != '\0')
    AppEngine::ShellOpenLocation(FileUrl(manual));
}

void CAudioPluginSkinGUI::OpenLegalInformation() {
  const IAudioPluginDataPath* paths = mConnections.GetDataPaths();
  const char* legal = paths != nullptr ? paths->GetLegalFolder() : nullptr;
  // A folder: the desktop's handler shows its documents.
  if (legal != nullptr && *legal != '\0')
    AppEngine::ShellOpenLocation(legal);
}

} // namespace Wicker::Audio::Plugin
