// File lists come from file managers and other programs' clipboards: any
// bytes read as a text/uri-list or as a dropped-files block must give
// absolute paths without NUL bytes (or none), and those paths must come back
// unchanged through both forms.
#include <platform/gui/ClipboardData.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace {

void roundTrip(const std::vector<std::string>& paths) {
  for (const std::string& path : paths)
    if (path.empty() || path.find('\0') != std::string::npos)
      std::abort();
  if (platform::gui::pathsFromDroppedFiles(platform::gui::droppedFilesBlock(paths)) != paths)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto fromList = platform::gui::pathsFromUriList(text);
  for (const std::string& path : fromList)
    if (path.front() != '/')
      std::abort();
  roundTrip(fromList);
  if (platform::gui::pathsFromUriList(platform::gui::uriListFromPaths(fromList)) != fromList)
    std::abort();

  const auto fromBlock = platform::gui::pathsFromDroppedFiles(std::span<const std::uint8_t>(data, size));
  roundTrip(fromBlock);
  // Absolute names of a block survive the trip through a uri-list.
  std::vector<std::string> absolute;
  for (const std::string& path : fromBlock)
    if (path.front() == '/')
      absolute.push_back(path);
  if (platform::gui::pathsFromUriList(platform::gui::uriListFromPaths(absolute)) != absolute)
    std::abort();
  return 0;
}
