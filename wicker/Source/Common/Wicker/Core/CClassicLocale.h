#pragma once

#include <locale.h>

namespace Wicker::Core {

/// The "C" locale, created once per process. Texts of the framework (numbers in
/// skins, presets and displays) always use '.', whatever locale the host set.
locale_t GetClassicLocale();

/// Switches the calling thread to the "C" locale for its lifetime, so that
/// printf-style calls format with '.'. Thread-local: other threads keep theirs.
class CClassicLocaleScope {
public:
  CClassicLocaleScope() : mPrevious(uselocale(GetClassicLocale())) {}
  ~CClassicLocaleScope() { uselocale(mPrevious); }
  CClassicLocaleScope(const CClassicLocaleScope&) = delete;
  CClassicLocaleScope& operator=(const CClassicLocaleScope&) = delete;

private:
  locale_t mPrevious;
};

} // namespace Wicker::Core
