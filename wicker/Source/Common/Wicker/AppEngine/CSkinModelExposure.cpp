/*
 * Keeps a record of ids and tells whether a given id is in it, either exactly or through a '*'
 * pattern. Adding an id also records its leading parts. Each text is stored as an exact id or as a
 * pattern filed under its head, and a question tries the exact ids before the patterns whose head
 * the text starts with.
 */
#include "Wicker/AppEngine/CSkinModelExposure.h"

#include <algorithm>
#include <cstring>

namespace Wicker::AppEngine {

void CSkinModelExposure::Insert(const std::string& id) {
  const std::size_t star = id.find('*');
  if (star != std::string::npos) {
    // A repeated pattern stops here, so the list under its head holds it once. For example
    // "list[*].x" is filed under the head "list[", length 5.
    if (!mPatterns.insert(id).second)
      return;
    mPatternsByHead[id.substr(0, star)].push_back(id);
    const auto at = std::lower_bound(mHeadLengths.begin(), mHeadLengths.end(), star);
    if (at == mHeadLengths.end() || *at != star)
      mHeadLengths.insert(at, star);
  } else {
    mIds.insert(id);
  }
}

void CSkinModelExposure::AddId(const char* id) {
  if (id == nullptr)
    return;
  const std::string text(id);
  // Each '.'-separated part in turn: the text up to and including it.
  for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + 1))
    Insert(text.substr(0, at));
  Insert(text);
  // Each '['-separated part but the last: so "list[2].x" makes "list" known.
  for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1))
    Insert(text.substr(0, at));
}

bool CSkinModelExposure::Matches(const char* pattern, const char* text) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*text != 0) {
    if (*pattern == '*') {
      star = pattern++;
      resume = text;
    } else if (*pattern == *text) {
      ++pattern;
      ++text;
    } else if (star != nullptr) {
      // The last '*' takes one more character and matching restarts behind it: "a*c" on "abcc"
      // pairs its c with the third character, finds text left over, and succeeds on the fourth.
      pattern = star + 1;
      text = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*')
    ++pattern;
  return *pattern == 0;
}

bool CSkinModelExposure::IsExposed(const char* id) const {
  if (id == nullptr)
    return false;
  if (mIds.find(std::string_view(id)) != mIds.end())
    return true;
  const std::string_view text(id);
  // Lengths ascend, so the first one longer than the text ends the search. The pattern "*" has
  // head length 0 and is tried for any id.
  for (const std::size_t length : mHeadLengths) {
    if (length > text.size())
      break;
    const auto found = mPatternsByHead.find(text.substr(0, length));
    if (found == mPatternsByHead.end())
      continue;
    for (const std::string& pattern : found->second)
      if (Matches(pattern.c_str(), id))
        return true;
  }
  return false;
}

void CSkinModelExposure::CopyTo(ISkinModelExposure& target, const char* prefix, const char* replacement) const {
  const std::string head = (prefix != nullptr && prefix[0] != 0) ? std::string(prefix) + "." : std::string();
  const std::string with = replacement != nullptr ? std::string(replacement) + "." : std::string();
  auto pass = [&](const std::string& entry) {
    // With prefix "a" and replacement "b", "a.x" goes out as "b.x"; a null replacement gives "x".
    // The entry "a" itself has no dot and passes unchanged.
    if (!head.empty() && entry.compare(0, head.size(), head) == 0)
      target.AddId((with + entry.substr(head.size())).c_str());
    else
      target.AddId(entry.c_str());
  };
  // The target may be this record: copy first.
  const auto ids = mIds;
  const std::set<std::string> patterns = mPatterns;
  for (const std::string& entry : ids)
    pass(entry);
  for (const std::string& entry : patterns)
    pass(entry);
}

} // namespace Wicker::AppEngine
