#pragma once

#include <set>
#include <string>
#include <unordered_set>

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
  }
  bool IsEmpty() const { return mIds.empty() && mPatterns.empty(); }

  /// Whole-text match of a '*' pattern (iterative: no recursion, linear
  /// backtracking to the last '*').
  static bool Matches(const char* pattern, const char* text);

private:
  void Insert(const std::string& id);

  std::unordered_set<std::string> mIds;
  std::set<std::string> mPatterns;
};

} // namespace Wicker::AppEngine
