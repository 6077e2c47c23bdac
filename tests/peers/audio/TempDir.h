#pragma once
// A private folder under $TMPDIR (or /tmp), mode 0700, removed with its
// contents when the object goes.
#include <string>

namespace lmx::peer {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "lmx");
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& path() const { return mPath; }
    /// path() + "/" + name.
    std::string file(const std::string& name) const { return mPath + "/" + name; }
    /// Creates (0700) and returns the subfolder `name`.
    std::string subdir(const std::string& name) const;

private:
    std::string mPath;
};

/// A name unique to this process and call ("<prefix>-<pid>-<n>"), usable as a
/// JACK server name or a sink name.
std::string uniqueName(const std::string& prefix);

}  // namespace lmx::peer
