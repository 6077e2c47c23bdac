#include "Wicker/AppEngine/CXMLNamedAttributes.h"

#include <cstring>

#include "detail/XercesText.h"

namespace Wicker::AppEngine {

void CXMLNamedAttributes::SetAttribute(const char* name, const char* value) {
  if (value != nullptr && std::strchr(value, '$') != nullptr)
    mMayHoldReferences = true;
  Containers::CNamedAttributes::SetAttribute(name, value);
}

void CXMLNamedAttributes::AddXMLAttribute(const char16_t* name, const char16_t* value) {
  // One name buffer for all the element's attributes: converting a name
  // reuses the room the previous one took.
  Core::CString& utf8Name = mNameScratch;
  detail::AssignUtf8(name, utf8Name);
  // The value goes into the map straight from the transcoder's buffer.
  detail::WithUtf8(value, [&](const char* text, std::size_t length) {
    SetAttribute(utf8Name.CStr(), text);
    if (length > mLongest || mLongestName.GetLength() == 0) {
      mLongest = length;
      mLongestName = utf8Name;
    }
  });
}

} // namespace Wicker::AppEngine
