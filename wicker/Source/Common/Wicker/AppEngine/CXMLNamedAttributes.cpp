#include "Wicker/AppEngine/CXMLNamedAttributes.h"

#include "detail/XercesText.h"

namespace Wicker::AppEngine {

void CXMLNamedAttributes::AddXMLAttribute(const char16_t* name, const char16_t* value) {
  Core::CString utf8Name;
  Core::CString utf8Value;
  detail::AssignUtf8(name, utf8Name);
  detail::AssignUtf8(value, utf8Value);
  SetAttribute(utf8Name.CStr(), utf8Value.CStr());
}

} // namespace Wicker::AppEngine
