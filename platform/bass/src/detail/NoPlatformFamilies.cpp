// Used when no platform family code is linked into the library: the engine then
// has only device 0 (no sound).
#include "detail/DeviceDriver.h"

namespace platform::bass::detail {
void installPlatformFamilies() {}
}  // namespace platform::bass::detail
