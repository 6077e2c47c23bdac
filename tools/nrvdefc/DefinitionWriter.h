#pragma once
// Writes the compiled definition block of an XML definition source:
//   u32 N, u32 P, N u32 offsets (from the offset table), the strings in
//   ascending byte order each ended by a zero byte (string 0 is the empty
//   string; indices numbered in order of first use), the root entry (tag 0,
//   name 0) and the root element.
//   Plain element: u8 0, u16 A, A × (u16 name, u16 value), u16 C,
//   C × (u16 tag, u16 name, element).
//   A <template name=".." type=".."> child is a packed element: u8 1, u16 type,
//   u32 L and a blob of L bytes: u16 type, u16 0 and the plain element of the
//   template's other attributes and children.
// The root element's own name is free; its attributes go to the loading
// object. A child element's name is its tag, its "name" attribute its name.
#include "XmlReader.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace nrvdefc {

struct CompileOptions {
    /// When set, every child tag must be one of knownTags (or "template",
    /// "content", "core:shortcut", which need no creator).
    bool checkTags = false;
    std::set<std::string> knownTags;
};

/// False with a message ("line N: ...") for a source that cannot be compiled.
bool compileDefinition(const XmlElement& root, const CompileOptions& options, std::vector<std::uint8_t>& block,
                       std::string& error);

} // namespace nrvdefc
