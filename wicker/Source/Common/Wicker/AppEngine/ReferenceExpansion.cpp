#include "Wicker/AppEngine/ReferenceExpansion.h"

#include <memory>
#include <utility>
#include <vector>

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

bool ExpandAttributeReferences(const Containers::IConstNamedAttributes& lookup, Containers::INamedAttributes& attributes,
                               char delimiter, std::size_t maxLength, Core::CString* tooLongName,
                               std::size_t* produced) {
  // Changes are collected first and written afterwards, so the walk never
  // runs over a map that is being rewritten.
  std::vector<std::pair<Core::CString, Core::CString>> changes;
  const auto* readable = dynamic_cast<const Containers::IConstNamedAttributes*>(&attributes);
  if (readable == nullptr)
    return true;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(readable->CreateNameIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(readable->CreateValueIterator());
  if (!names || !values)
    return true;
  for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next()) {
    const char* value = values->GetValue();
    if (value == nullptr || std::char_traits<char>::find(value, std::char_traits<char>::length(value), delimiter) == nullptr)
      continue;
    Core::CString text(value);
    bool tooLong = false;
    if (ExpandReferences(lookup, text, delimiter, maxLength, tooLong)) {
      if (produced != nullptr)
        *produced += static_cast<std::size_t>(text.GetLength());
      changes.emplace_back(Core::CString(names->GetValue()), std::move(text));
    } else if (tooLong) {
      if (tooLongName != nullptr)
        *tooLongName = names->GetValue();
      return false;
    }
  }
  for (const auto& change : changes)
    attributes.SetAttribute(change.first.CStr(), change.second.CStr());
  return true;
}

} // namespace Wicker::AppEngine
