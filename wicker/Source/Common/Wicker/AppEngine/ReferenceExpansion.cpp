#include "Wicker/AppEngine/ReferenceExpansion.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Wicker/Containers/CNamedAttributes.h"

namespace Wicker::AppEngine {

bool ExpandReferences(const Containers::IConstNamedAttributes& lookup, Core::CString& text, char delimiter) {
  bool tooLong = false;
  return ExpandReferences(lookup, text, delimiter, static_cast<std::size_t>(-1), tooLong);
}

bool ExpandReferences(const Containers::IConstNamedAttributes& lookup, Core::CString& text, char delimiter,
                      std::size_t maxLength, bool& tooLong) {
  tooLong = false;
  int b = text.Find(delimiter, 0);
  if (b < 0 || delimiter == 0)
    return false;
  const int length = text.GetLength();
  Core::CString result;
  Core::CString name;
  int copied = 0;
  bool replaced = false;
  for (;;) {
    const int c = b + 1 < length ? text.Find(delimiter, b + 1) : -1;
    if (c < 0)
      break;
    if (c > b + 1) {
      text.Extract(b + 1, c - 1, name);
      const char* value = lookup.GetValue(name.CStr());
      if (value != nullptr) {
        // Checked before appending, so a value referenced many times never
        // builds more than the bound.
        const std::size_t grown = static_cast<std::size_t>(result.GetLength()) + static_cast<std::size_t>(b - copied) +
                                  std::char_traits<char>::length(value);
        if (grown > maxLength) {
          tooLong = true;
          return false;
        }
        if (b > copied)
          result.Append(text.CStr() + copied, b - copied, false);
        result.Append(value);
        copied = c + 1;
        replaced = true;
      }
    }
    // The closing delimiter opens the next candidate, replaced or not.
    b = c;
  }
  if (!replaced)
    return false;
  if (static_cast<std::size_t>(result.GetLength()) + static_cast<std::size_t>(length - copied) > maxLength) {
    tooLong = true;
    return false;
  }
  if (length > copied)
    result.Append(text.CStr() + copied, length - copied, false);
  if (result.GetSize() == 0)
    result.Assign("");
  text = result;
  return true;
}

namespace {
/// One value of the walk: expanded into changes (its name kept as given,
/// which stays valid while only values change) or, when too long, false.
bool ExpandOne(const Containers::IConstNamedAttributes& lookup, const char* name, const char* value, char delimiter,
               std::size_t maxLength, Core::CString* tooLongName, std::size_t* produced,
               std::vector<std::pair<const char*, Core::CString>>& changes) {
  if (value == nullptr ||
      std::char_traits<char>::find(value, std::char_traits<char>::length(value), delimiter) == nullptr)
    return true;
  Core::CString text(value);
  bool tooLong = false;
  if (ExpandReferences(lookup, text, delimiter, maxLength, tooLong)) {
    if (produced != nullptr)
      *produced += static_cast<std::size_t>(text.GetLength());
    changes.emplace_back(name, std::move(text));
  } else if (tooLong) {
    if (tooLongName != nullptr)
      *tooLongName = name;
    return false;
  }
  return true;
}
} // namespace

bool ExpandAttributeReferences(const Containers::IConstNamedAttributes& lookup, Containers::INamedAttributes& attributes,
                               char delimiter, std::size_t maxLength, Core::CString* tooLongName,
                               std::size_t* produced) {
  // Changes are collected first and written afterwards, so the walk never
  // runs over a map that is being rewritten.
  std::vector<std::pair<const char*, Core::CString>> changes;
  // Other maps promise nothing about their name texts: each changed name is
  // copied, and the copies live until the writes are done.
  std::vector<Core::CString> copies;
  if (auto* map = dynamic_cast<Containers::CNamedAttributes*>(&attributes)) {
    // The parser's own maps: walked without iterators; their names stay put
    // while values are rewritten.
    bool fits = true;
    map->ForEach([&](const char* name, const char* value) {
      if (fits)
        fits = ExpandOne(lookup, name, value, delimiter, maxLength, tooLongName, produced, changes);
    });
    if (!fits)
      return false;
  } else {
    const auto* readable = dynamic_cast<const Containers::IConstNamedAttributes*>(&attributes);
    if (readable == nullptr)
      return true;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(readable->CreateNameIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(readable->CreateValueIterator());
    if (!names || !values)
      return true;
    std::vector<std::pair<const char*, Core::CString>> found;
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next()) {
      found.clear();
      if (!ExpandOne(lookup, names->GetValue(), values->GetValue(), delimiter, maxLength, tooLongName, produced, found))
        return false;
      for (auto& change : found) {
        copies.emplace_back(change.first);
        changes.emplace_back(nullptr, std::move(change.second));
      }
    }
    for (std::size_t i = 0; i < changes.size(); ++i)
      changes[i].first = copies[i].CStr();
  }
  for (const auto& change : changes)
    attributes.SetAttribute(change.first, change.second.CStr());
  return true;
}

} // namespace Wicker::AppEngine
