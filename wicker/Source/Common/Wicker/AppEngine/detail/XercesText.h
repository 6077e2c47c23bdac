#pragma once

#include <cstddef>

#include "Wicker/Core/TDynamicVectorString.h"

namespace Wicker::AppEngine::detail {

/// The library's UTF-16 text as UTF-8, through its UTF-8 transcoder (never
/// the local code page, which loses every non-ASCII character under "C").
/// Null gives the empty text. The library must be started.
void AssignUtf8(const char16_t* text, Core::CString& out);

/// Calls use(text, length) with the UTF-8 form of text (valid for the call
/// only), without a copy of its own.
template <class TUse> void WithUtf8(const char16_t* text, TUse use);
void WithUtf8Text(const char16_t* text, void (*use)(void*, const char*, std::size_t), void* context);
template <class TUse> void WithUtf8(const char16_t* text, TUse use) {
  WithUtf8Text(
      text, [](void* context, const char* utf8, std::size_t length) { (*static_cast<TUse*>(context))(utf8, length); },
      &use);
}

} // namespace Wicker::AppEngine::detail
