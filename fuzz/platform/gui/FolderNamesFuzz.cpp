// File names come from the user's disk, any bytes but "/" and NUL: the file
// dialog's reading, ordering and showing of them, and its path handling of
// typed text, must hold for any of them. Input: names separated by NUL; the
// first one is also typed into the dialog as a path.
#include <platform/gui/UiThread.h>
#include <platform/gui/controls/Edit.h>
#include <platform/gui/dialogs/FileDialog.h>
#include <platform/gui/dialogs/FolderListing.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace platform::gui;
using namespace platform::gui::dialogs;

// Splits the input at NUL into at most 16 names and tries them three ways: through the path and
// name functions, as real entries in a temporary folder that is then listed, and in a file dialog
// opened on that folder. The folder is made once per process and emptied for each input, so the
// listing can be compared with exactly the names made in this run.
const std::string& folder() {
  static const std::string path = [] {
    // A writable array, because mkdtemp() replaces the X characters in place.
    char tmpl[] = "/tmp/lmx-folder-names-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (!made)
      std::abort();
    return std::string(made);
  }();
  return path;
}

void emptyFolder() {
  DIR* d = ::opendir(folder().c_str());
  if (!d)
    std::abort();
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") {
      const std::string p = folder() + "/" + n;
      // unlink() fails on a folder, and rmdir() then removes it; the folders made here are empty,
      // so that is enough.
      if (::unlink(p.c_str()) != 0)
        ::rmdir(p.c_str());
    }
  }
  ::closedir(d);
}

void checkPaths(const std::string& text) {
  const std::string n = normalPath(text);
  // Normalizing a path a second time must change nothing.
  if (normalPath(n) != n || n.find("//") != std::string::npos)
    std::abort();
  // An absolute path must stay absolute, so "/" may not become empty.
  if (!text.empty() && text.front() == '/' && (n.empty() || n.front() != '/'))
    std::abort();
  (void)parentFolder(text);
  (void)lastPart(text);
  (void)matchesPattern(text, "name.preset");
  const std::string shown = displayName(text);
  for (char c : shown)
    if (static_cast<unsigned char>(c) < 0x20)
      std::abort(); // one line, no control characters
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> names;
  std::string current;
  for (size_t i = 0; i < size && names.size() < 16; ++i) {
    if (data[i] == 0) {
      names.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  // Adds the text after the last NUL. Even an empty input gives one empty name, so names.front()
  // below is valid.
  if (names.size() < 16)
    names.push_back(current);
  for (const std::string& n : names)
    checkPaths(n);
  // Two names may not each come before the other, nor a name before itself, or sorting by
  // nameBefore() would break.
  for (const std::string& a : names)
    for (const std::string& b : names)
      if (nameBefore(a, b) && nameBefore(b, a))
        std::abort();

  // The same names on disk ("/" cannot be in one), listed and shown.
  emptyFolder();
  std::set<std::string> made;
  for (std::string n : names) {
    for (char& c : n)
      if (c == '/')
        c = '_';
    // Checked after the replacement, since "a/b" and "a_b" become the same entry.
    if (n.empty() || n == "." || n == ".." || n.size() > 255 || made.count(n))
      continue;
    const std::string p = folder() + "/" + n;
    // An odd last byte makes a folder, an even one a file: "a" (97) is a folder, "b" (98) a file.
    // If the file cannot be created, a folder is tried.
    const int fd = (n.back() & 1) ? -1 : ::open(p.c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd >= 0) {
      ::close(fd);
      made.insert(n);
    } else if (::mkdir(p.c_str(), 0700) == 0) {
      made.insert(n);
    }
  }
  const FolderListing listing = listFolder(folder(), ListingOptions{true, false, 100000});
  if (listing.failed || listing.entries.size() != made.size())
    std::abort();
  // Folders must come before files, and each group must follow nameBefore().
  for (std::size_t i = 1; i < listing.entries.size(); ++i) {
    const FolderEntry& a = listing.entries[i - 1];
    const FolderEntry& b = listing.entries[i];
    if (a.isFolder == b.isFolder && nameBefore(b.name, a.name))
      std::abort();
    if (!a.isFolder && b.isFolder)
      std::abort();
  }

  static std::unique_ptr<UiThread> ui = UiThread::adoptCurrent(std::make_unique<MemoryBackend>());
  if (!ui)
    std::abort();
  FileRequest r;
  r.initialFolder = folder();
  r.filters = {{names.front(), {names.front()}}};
  bool closed = false;
  auto dialog = FileDialog::open(*ui, r, [&](std::optional<FileChoice>) { closed = true; });
  if (!dialog)
    std::abort();
  ui->pumpUntilIdle();
  ui->tree().paintAll();
  dialog->nameEdit()->setText(names.front());
  dialog->acceptTyped();
  ui->pumpUntilIdle();
  ui->tree().paintAll();
  // Whether or not acceptTyped() closed the dialog, the callback must have run by the check below.
  dialog->cancel();
  ui->pumpUntilIdle();
  if (!closed)
    std::abort();
  return 0;
}
