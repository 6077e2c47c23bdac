/*
 * Writes the files built into the module to a folder, skipping those whose bytes are already
 * there. The table drives one loop that compares and then writes; it stops at the first file
 * reported as failed, and files finished before that stay for a later call to skip.
 */
#include "EmbeddedSkin.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "wrenfold_embedded.h"

namespace PluginsFilters {

namespace {

namespace fs = std::filesystem;

struct SEmbeddedFile {
  const unsigned char* data;
  std::size_t size;
  const char* path; // relative to the data folder
};

// Each entry of the included list names a byte array, and the macro pastes _size to its symbol to
// find the matching length.
#define WRENFOLD_EMBEDDED_FILE(sym, relative) {wrenfold_embedded::sym, wrenfold_embedded::sym##_size, relative},
const SEmbeddedFile kFiles[] = {
#include "EmbeddedSkinFiles.inc"
};
#undef WRENFOLD_EMBEDDED_FILE

bool HoldsBytes(const fs::path& file, const SEmbeddedFile& embedded) {
  std::error_code ec;
  // Settles most mismatches without reading; a missing file sets ec and counts as different.
  if (fs::file_size(file, ec) != embedded.size || ec)
    return false;
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.size() == embedded.size &&
         bytes.compare(0, bytes.size(), reinterpret_cast<const char*>(embedded.data), embedded.size) == 0;
}

bool WriteFile(const fs::path& file, const SEmbeddedFile& embedded) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec)
    return false;
  // A name of this writer's own, renamed over the file once complete.
  static thread_local std::mt19937_64 names{std::random_device{}()};
  // Placed beside the target so that the rename stays within one directory.
  const fs::path part = file.string() + "." + std::to_string(names()) + ".part";
  {
    // The enclosing braces close the stream before the rename.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(embedded.data), static_cast<std::streamsize>(embedded.size));
    if (!out.good()) {
      fs::remove(part, ec);
      return false;
    }
  }
  fs::rename(part, file, ec);
  if (ec)
    fs::remove(part, ec);
  return !ec;
}

} // namespace

std::string InstallEmbeddedDefaultSkin(const std::string& folder) {
  // An empty root would make the paths relative to the current directory.
  if (folder.empty())
    return "";
  const fs::path root(folder);
  for (const SEmbeddedFile& embedded : kFiles) {
    const fs::path file = root / embedded.path;
    if (!HoldsBytes(file, embedded) && !WriteFile(file, embedded))
      return "";
  }
  return (root / "Skins" / "default.xml").string();
}

int EmbeddedSkinFileCount() {
  return static_cast<int>(std::size(kFiles));
}

} // namespace PluginsFilters
