#pragma once
// The root folders of an action or a file menu: a stored relative path
// belongs to one of them, and a chosen file under one of them is stored
// relative to it. Paths are kept with "/" (an absolute path starts with
// "/"); comparisons are byte for byte, as the file systems here compare.

#include <string>
#include <vector>

namespace Wicker::AppEngine {

/// Any thread; not shared between threads while it changes.
class CRootPathList {
public:
  /// "." and ".." folded, empty components and a trailing "/" dropped,
  /// "\\" read as "/"; null gives "".
  static std::string NormalizePath(const char* path);

  /// Appends every non-empty separator-delimited piece, normalised.
  void SetFromText(const char* text, char separator = ';');
  void Clear() { mRoots.clear(); }
  /// The root at index, index 0 for an index outside the list; null when
  /// the list is empty.
  const char* GetPath(int index) const;
  bool IsEmpty() const { return mRoots.empty(); }
  int GetCount() const { return static_cast<int>(mRoots.size()); }
  const std::vector<std::string>& GetRoots() const { return mRoots; }

  /// An absolute path stays and gives -1. A relative one is joined to the
  /// preferred root (when in the list), then to every other root in order;
  /// the first join that passes (mustExist clear, or the joined file
  /// exists) replaces the path and gives its root. None: unchanged, -1.
  int ResolvePath(std::string& path, bool mustExist, int preferred) const;
  /// The first root the normalised path lies under: the path becomes the
  /// part below it and its index is returned; else unchanged and -1.
  int MakeRelative(std::string& path) const;
  /// The path's last component searched as a file name in each root's
  /// tree in order: the first hit replaces the path and gives its root;
  /// else unchanged and -1.
  int FindFileByName(std::string& path) const;
  /// A root index parameter's value truncated toward zero; -1 outside the
  /// list.
  int RootIndexOf(double value) const;

private:
  std::vector<std::string> mRoots;
};

} // namespace Wicker::AppEngine
