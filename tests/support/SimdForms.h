#pragma once
// The one switch tests and benchmarks use to compare the forms of the DSP
// hot loops: true runs the generic form in this process image, false goes
// back to the start-up choice (the best form the processor has).
#include <platform/os/SimdLevel.h>

namespace lmx::test {

inline void forceGenericSimd(bool generic)
{
    if (generic)
        platform::os::forceSimdLevel(platform::os::SimdLevel::Generic);
    else
        platform::os::resetSimdLevel();
}

} // namespace lmx::test
