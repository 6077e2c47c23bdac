#pragma once

namespace Wicker::AppEngine {

/// A record of ids: which objects (and which of their sub-objects) a skin
/// refers to, publishes or saves.
class ISkinModelExposure {
public:
  /// Records id and every prefix of it that ends before a '.' or a '['
  /// ("a.b.c" also records "a" and "a.b"; "list[2].x" also "list").
  virtual void AddId(const char* id) = 0;
  /// True for a recorded id, or one that a recorded pattern with '*'
  /// matches as a whole ('*' matches any run, also an empty one; case
  /// sensitive). A null id is never exposed.
  virtual bool IsExposed(const char* id) const = 0;
  /// Adds every recorded id, then every pattern, to target. With a prefix,
  /// an entry beginning with prefix "." gets that beginning replaced by
  /// replacement "." (or removed when replacement is null).
  virtual void CopyTo(ISkinModelExposure& target, const char* prefix, const char* replacement) const = 0;
  virtual ~ISkinModelExposure() = default;
};

} // namespace Wicker::AppEngine
