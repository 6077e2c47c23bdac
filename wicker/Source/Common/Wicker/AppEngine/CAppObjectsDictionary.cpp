/*
 * Forwards additions to the inner dictionary and logs the refused ones.
 */
#include "Wicker/AppEngine/CAppObjectsDictionary.h"

#include "Wicker/Core/TDynamicVector.h"

namespace Wicker::AppEngine {

bool CAppObjectsDictionary::AddObject(const char* id, Runtime::IDynamicObject* object, int ownership) {
  // The inner dictionary decides; the result is returned unchanged, with or without a log.
  const bool added = mInner.AddObject(id, object, ownership);
  if (!added && mLog != nullptr) {
    Core::CString text("'");
    text.Append(id);
    text.Append("' : this object identifier already exists, use another identifier.");
    mLog->Log(Core::IMessageLog::kError, text.CStr(), 0);
  }
  return added;
}

} // namespace Wicker::AppEngine
