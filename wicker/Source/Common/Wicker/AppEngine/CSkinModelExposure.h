#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Wicker/AppEngine/ISkinModelExposure.h"

namespace Wicker::AppEngine {

/// The id record of a skin model or model factory: exact ids in a hash set,
/// ids with '*' in an ordered set of patterns. One thread.
class CSkinModelExposure : public ISkinModelExposure {
public:
  void AddId(const char* id) override;
  bool IsExposed(const char* id) const override;
  void CopyTo(ISkinModelExposure& target, const char* prefix, const char* replacement) const override;
  void Clear() {
    mIds.clear();
    mPatterns.clear();
    mPatternsByHead.clear();
    mHeadLengths.clear();
  }
  bool IsEmpty() const { return mIds.empty() && mPatterns.empty(); }

  /// Whole-text match of a '*' pattern (iterative: no recursion, linear
  /// backtracking to the last '*').
  static bool Matches(const char* pattern, const char* text);

private:
  void Insert(const std::string& id);

  // Looked up by the asked text itself: a build asks for every id it may
  // make, so no copy of the text is made per question.
  struct SIdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  std::unordered_set<std::string, SIdHash, std::equal_to<>> mIds;
  std::set<std::string> mPatterns;
  // The same patterns by their text before the first '*' (their head): an id
  // is matched only against the patterns whose head it starts with, found by
  // one lookup per head length in use, not by a scan of every pattern.
  std::unordered_map<std::string, std::vector<std::string>, SIdHash, std::equal_to<>> mPatternsByHead;
  std::vector<std::size_t> mHeadLengths; ///< ascending, each once
};

} // namespace Wicker::AppEngine
