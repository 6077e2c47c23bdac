#pragma once

// The data-model tests' names for the shared hand-driven timers and clock.

#include "WickerManualTimers.h"

namespace Wicker::DataModel::Testing {

using CManualClock = Wicker::Testing::CManualClock;
using CManualTimer = Wicker::Testing::CManualTimers;

} // namespace Wicker::DataModel::Testing
