#include "SleepTimerRules.h"

#include <cmath>

namespace lanternmix {

int WrapSleepHour(int Hour) { return Hour < 0 ? 23 : Hour > 23 ? 0 : Hour; }

int WrapSleepMinute(int Minute) { return Minute < 0 ? 59 : Minute > 59 ? 0 : Minute; }

TDateTime SleepTimeFor(const TLocalTime& Now, int Hour, int Minute) {
    TLocalTime T = Now;
    T.Hour = WrapSleepHour(Hour);
    T.Minute = WrapSleepMinute(Minute);
    TDateTime Result = ToDateTime(T);
    // Only the hour decides the day: the current hour with an earlier minute is today (and past).
    if (T.Hour < Now.Hour) Result += 1.0;
    return Result;
}

TDateTime SleepTimeAfter(const TLocalTime& Now, int Seconds) { return ToDateTime(Now) + Seconds / 86400.0; }

void SplitSleepTime(TDateTime Time, int& Hour, int& Minute) {
    // Rounded to the second first, so that 10:29:59.9999 stays 10:30 as it was computed.
    const long long Seconds = std::llround((Time - std::floor(Time)) * 86400.0) % 86400;
    Hour = static_cast<int>(Seconds / 3600);
    Minute = static_cast<int>(Seconds / 60 % 60);
}

}  // namespace lanternmix
