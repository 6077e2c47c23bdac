/*
 * Works on skin paths purely as text, with one normal form at the centre. Normalize produces that
 * form, and joining, comparing and re-basing rely on it, so that two spellings of a place compare
 * equal. FolderOf and InsertBeforeExtension do not normalise and look for "/" alone, so a path
 * with "\" has to go through Normalize first.
 */
#include "Wicker/AppEngine/SkinPaths.h"

#include <vector>

namespace Wicker::AppEngine::SkinPaths {

std::string Normalize(std::string_view path) {
  std::string text(path);
  for (char& c : text)
    if (c == '\\')
      c = '/';
  const bool absolute = !text.empty() && text[0] == '/';
  // The parts are views into text, so text must not change from here until the result is joined.
  std::vector<std::string_view> parts;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    // Without a further slash the count is npos and the part is all that remains; rest then
    // becomes empty and ends the loop.
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".")
      continue;
    if (part == "..") {
      // "a/../../b" becomes "../b": the first ".." removes a, the second finds nothing to remove
      // and is kept. With a leading "/" it would be dropped, giving "/b".
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back(part);
      continue;
    }
    parts.push_back(part);
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0)
      result += '/';
    result += parts[i];
  }
  return result;
}

bool IsAbsolute(std::string_view path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }

std::string Append(std::string_view folder, std::string_view name) {
  std::string result(folder);
  if (!result.empty() && result.back() != '/' && result.back() != '\\')
    result += '/';
  result += name;
  return result;
}

std::string MakeAbsolute(std::string_view path, std::string_view folder) {
  if (IsAbsolute(path))
    return Normalize(path);
  return Normalize(Append(folder, path));
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

bool IsInside(std::string_view path, std::string_view folder) {
  std::string base = Normalize(folder);
  if (base.empty())
    return false;
  if (path == base)
    return true;
  // The closing slash keeps "/skins/ab" from counting as inside "/skins/a".
  if (base.back() != '/')
    base += '/';
  return path.size() > base.size() && path.substr(0, base.size()) == base;
}

std::string MakeRelative(std::string_view path, std::string_view folder, bool* inside) {
  const std::string normal = Normalize(path);
  std::string base = Normalize(folder);
  if (!base.empty() && base.back() != '/')
    base += '/';
  const bool below = !base.empty() && normal.size() > base.size() && normal.compare(0, base.size(), base) == 0;
  if (inside != nullptr)
    *inside = below;
  return below ? normal.substr(base.size()) : normal;
}

namespace {
std::vector<std::string> Components(const std::string& normal) {
  std::vector<std::string> parts;
  // Starts behind the root slash, so the input must be absolute; "/" alone yields no components.
  std::size_t at = 1;
  while (at < normal.size()) {
    const std::size_t slash = normal.find('/', at);
    const std::size_t end = slash == std::string::npos ? normal.size() : slash;
    parts.push_back(normal.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}
} // namespace

std::string SamePlaceUnder(std::string_view path, std::string_view folder, std::string_view companion) {
  if (!IsAbsolute(path) || !IsAbsolute(folder) || !IsAbsolute(companion))
    return std::string();
  // For path "/s/a/x.png", folder "/s/b" and companion "/t/c/d" one component is shared, the
  // relative part is "../a/x.png" and the result is "/t/c/a/x.png".
  const std::vector<std::string> target = Components(Normalize(path));
  const std::vector<std::string> from = Components(Normalize(folder));
  std::size_t common = 0;
  while (common < target.size() && common < from.size() && target[common] == from[common])
    ++common;
  std::string relative;
  for (std::size_t i = common; i < from.size(); ++i)
    relative += "../";
  for (std::size_t i = common; i < target.size(); ++i)
    relative += target[i] + (i + 1 < target.size() ? "/" : "");
  return MakeAbsolute(relative, companion);
}

std::string InsertBeforeExtension(std::string_view path, std::string_view text) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  std::string result(path);
  // A dot before the last slash belongs to a folder name, as in "v1.2/icon", and is no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return result;
  result.insert(dot, text);
  return result;
}

} // namespace Wicker::AppEngine::SkinPaths
