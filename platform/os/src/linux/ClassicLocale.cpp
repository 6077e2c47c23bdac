#include <platform/os/ClassicLocale.h>

#include <cstdlib>
#include <locale.h>

namespace platform::os {

namespace {

locale_t classicLocale() noexcept
{
    // Created on first use and kept for the process: locale objects are
    // cheap, and a thread may still use it while statics are destroyed.
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return classic;
}

} // namespace

double parseDoubleClassic(const char* text, char** end) noexcept { return ::strtod_l(text, end, classicLocale()); }

long parseLongClassic(const char* text, char** end, int base) noexcept
{
    return ::strtol_l(text, end, base, classicLocale());
}

ClassicLocaleScope::ClassicLocaleScope() noexcept : mPrevious(::uselocale(classicLocale())) {}

ClassicLocaleScope::~ClassicLocaleScope() { ::uselocale(static_cast<locale_t>(mPrevious)); }

} // namespace platform::os
