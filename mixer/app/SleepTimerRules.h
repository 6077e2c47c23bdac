#pragma once
// The sleep timer's time rules: the spin boxes wrap one step past their ends,
// a chosen hour before the current one means tomorrow, and the quit time
// carries the seconds of the moment it was chosen. No Qt; any thread.
#include "AudioDevices.h"
#include "Recording.h"

namespace lanternmix {

/// -1 becomes 23 and 24 becomes 0; other hours stay.
int WrapSleepHour(int Hour);
/// -1 becomes 59 and 60 becomes 0; other minutes stay.
int WrapSleepMinute(int Minute);
/// Today at Hour:Minute with Now's seconds; a day later when Hour is before Now's hour.
TDateTime SleepTimeFor(const TLocalTime& Now, int Hour, int Minute);
/// Now plus `Seconds`, as a date-time.
TDateTime SleepTimeAfter(const TLocalTime& Now, int Seconds);
/// Hour and minute of a date-time.
void SplitSleepTime(TDateTime Time, int& Hour, int& Minute);

}  // namespace lanternmix
