#pragma once
// Shared definition sources: an element <include file="path"/> (no other
// attributes, no children) is replaced in place by the children of the root
// element of the named source, read relative to the folder of the source
// that names it. Included sources may include again, up to kMaxDepth deep,
// which also ends include cycles with an error, and at most kMaxIncludes
// includes in all.
#include "XmlReader.h"

#include <functional>
#include <string>

namespace nrvdefc {

/// Reads a whole file into text; false when it cannot be read.
using SourceReader = std::function<bool(const std::string& path, std::string& text)>;

inline constexpr int kMaxIncludeDepth = 8;
inline constexpr int kMaxIncludes = 256;

/// Expands every include under root (sourcePath names root's source, for
/// relative paths and messages); false with error set, root then partly
/// expanded.
bool expandIncludes(XmlElement& root, const std::string& sourcePath, const SourceReader& read, std::string& error);

} // namespace nrvdefc
