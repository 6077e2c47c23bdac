/*
 * Builds one "C" locale on first use and shares it thereafter.
 */
#include "Wicker/Core/CClassicLocale.h"

namespace Wicker::Core {

locale_t GetClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return classic;
}

} // namespace Wicker::Core
