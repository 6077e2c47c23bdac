#pragma once

#include "platform/vst2/Vst2Abi.h"

namespace lmx::test {

/// audioMasterVendorSpecific index by which the probe module asks for its
/// log; the host writes a SeenLog* into ptr and answers 1.
inline constexpr VstInt32 kProbeLogRequest = vstFourCC('L', 'x', 'P', 'r');

}  // namespace lmx::test
