#pragma once

#include <platform/os/ClassicLocale.h>

namespace Wicker::Core {

/// Switches the calling thread to the "C" locale for its lifetime, so that
/// printf-style calls format with '.' (texts of the framework: numbers in
/// skins, presets and displays), whatever locale the host set.
/// Thread-local: other threads keep theirs.
using CClassicLocaleScope = platform::os::ClassicLocaleScope;

} // namespace Wicker::Core
