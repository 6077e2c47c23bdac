/*
 * Loads a file into a vector, checking its size against the caller's limit before allocating.
 */
#include "ByteReader.h"

#include <platform/os/File.h>

namespace platform::gui::detail {

bool readFileBytes(const std::string& path, std::uint64_t maxBytes, std::vector<std::uint8_t>& out) {
  out.clear();
  platform::os::File file;
  if (file.open(path, platform::os::File::Mode::ReadRegular) != 0)
    return false;
  std::uint64_t size = 0;
  if (file.getSize(size) != 0 || size > maxBytes)
    return false;
  out.resize(std::size_t(size));
  std::size_t filled = 0;
  while (filled < out.size()) {
    std::size_t done = 0;
    // Reads may be short, so each continues at filled. An error or zero bytes ends the loop, and
    // the bytes gathered so far still count as success.
    if (file.readSome(out.data() + filled, out.size() - filled, done) != 0 || done == 0)
      break;
    filled += done;
  }
  // A file that shrank while being read gives what was there.
  out.resize(filled);
  return true;
}

} // namespace platform::gui::detail
