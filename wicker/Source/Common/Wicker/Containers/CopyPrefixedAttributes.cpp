/*
 * Walks the source's names, filters them by prefix and writes each match's value to the target
 * under the shortened name.
 */
#include "Wicker/Containers/CopyPrefixedAttributes.h"

#include <cstring>
#include <memory>

namespace Wicker::Containers {

int CopyPrefixedAttributes(const IConstNamedAttributes& source, INamedAttributes& target, const char* prefix) {
  if (prefix == nullptr)
    return 0;
  const std::size_t length = std::strlen(prefix);
  std::unique_ptr<IConstValueIterator<const char*>> names(source.CreateNameIterator());
  int copied = 0;
  for (; names && !names->IsEnd(); names->Next()) {
    const char* name = names->GetValue();
    // With prefix "in." the name "in.gain" becomes "gain"; "in." alone would leave an empty name,
    // which SetAttribute ignores.
    if (name == nullptr || std::strncmp(name, prefix, length) != 0 || name[length] == '\0')
      continue;
    const char* value = source.GetValue(name);
    target.SetAttribute(name + length, value != nullptr ? value : "");
    ++copied;
  }
  return copied;
}

} // namespace Wicker::Containers
