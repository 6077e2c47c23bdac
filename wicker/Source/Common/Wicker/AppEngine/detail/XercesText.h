#pragma once

#include "Wicker/Core/TDynamicVectorString.h"

namespace Wicker::AppEngine::detail {

/// The library's UTF-16 text as UTF-8, through its UTF-8 transcoder (never
/// the local code page, which loses every non-ASCII character under "C").
/// Null gives the empty text. The library must be started.
void AssignUtf8(const char16_t* text, Core::CString& out);

} // namespace Wicker::AppEngine::detail
