#include "Wicker/AppEngine/CRootPathList.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "Wicker/Core/CCharString.h"
#include "Wicker/System/CDirectoryWalker.h"
#include "Wicker/System/PathFunctions.h"

namespace Wicker::AppEngine {

namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

std::string Joined(const std::string& root, const std::string& path) {
  return CRootPathList::NormalizePath((root + "/" + path).c_str());
}

} // namespace

std::string CRootPathList::NormalizePath(const char* path) {
  Core::CCharString text(path != nullptr ? path : "");
  System::NormalizePath(text);
  System::ToForwardSlashes(text);
  return text.CStr();
}

void CRootPathList::SetFromText(const char* text, char separator) {
  if (text == nullptr)
    return;
  const std::string all(text);
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find(separator, start);
    if (end == std::string::npos)
      end = all.size();
    const std::string root = NormalizePath(all.substr(start, end - start).c_str());
    if (!root.empty())
      mRoots.push_back(root);
    start = end + 1;
  }
}

const char* CRootPathList::GetPath(int index) const {
  if (mRoots.empty())
    return nullptr;
  if (index < 0 || index >= GetCount())
    index = 0;
  return mRoots[static_cast<std::size_t>(index)].c_str();
}

int CRootPathList::ResolvePath(std::string& path, bool mustExist, int preferred) const {
  if (System::IsAbsolutePath(path.c_str()))
    return -1;
  auto passes = [&](int index) {
    const std::string joined = Joined(mRoots[static_cast<std::size_t>(index)], path);
    if (mustExist && !Exists(joined))
      return false;
    path = joined;
    return true;
  };
  if (preferred >= 0 && preferred < GetCount() && passes(preferred))
    return preferred;
  for (int i = 0; i < GetCount(); ++i)
    if (i != preferred && passes(i))
      return i;
  return -1;
}

int CRootPathList::MakeRelative(std::string& path) const {
  const std::string normalized = NormalizePath(path.c_str());
  for (int i = 0; i < GetCount(); ++i) {
    // A root is a whole folder: "/a/b" holds "/a/b/c", not "/a/bc".
    std::string prefix = mRoots[static_cast<std::size_t>(i)];
    if (prefix.back() != '/')
      prefix += '/';
    if (normalized.size() > prefix.size() && normalized.compare(0, prefix.size(), prefix) == 0) {
      path = normalized.substr(prefix.size());
      return i;
    }
  }
  return -1;
}

int CRootPathList::FindFileByName(std::string& path) const {
  std::unique_ptr<char[]> name(System::GetLastPathComponent(path.c_str()));
  if (name[0] == 0)
    return -1;
  for (int i = 0; i < GetCount(); ++i) {
    const std::string found = System::FindFileRecursive(mRoots[static_cast<std::size_t>(i)].c_str(), name.get());
    if (!found.empty()) {
      path = found;
      return i;
    }
  }
  return -1;
}

int CRootPathList::RootIndexOf(double value) const {
  if (!std::isfinite(value))
    return -1;
  const double truncated = std::trunc(value);
  return truncated >= 0 && truncated < GetCount() ? static_cast<int>(truncated) : -1;
}

} // namespace Wicker::AppEngine
