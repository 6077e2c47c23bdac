#pragma once
// A private folder (mode 0700) for one test, removed with its contents when
// the object goes. It lies under $TMPDIR, which every test program gets
// pointed into its build tree (lmx_add_test), so a test that dies midway
// leaves nothing in /tmp either.
#include <cstddef>
#include <string>

namespace lmx::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "lmx");
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& path() const { return mPath; }
    /// path() + "/" + name (nothing is created).
    std::string file(const std::string& name) const { return mPath + "/" + name; }
    /// Creates (0700) and returns the subfolder name.
    std::string subdir(const std::string& name) const;
    /// Entries directly in the folder.
    std::size_t entryCount() const;

private:
    std::string mPath;
};

/// A name unique to this process and call ("<prefix>-<pid>-<n>"), usable as a
/// server, sink or file name.
std::string uniqueName(const std::string& prefix);

} // namespace lmx::test
