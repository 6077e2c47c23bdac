#pragma once
// When a user-interface thread has nothing to do. Input and window messages,
// events bridged from other threads, parameter blocks from the audio side,
// a render pass that drew and a timer that starts are activity; a thread
// with none for kIdleAfter is idle. A timer that parks when idle (the update
// timer groups' system timers, the interface client's poll timer) stops at
// its first tick on an idle thread instead of ticking, and every parked
// timer of the thread starts again at the next activity. So an editor that
// nothing changes waits on its X connection and its queue, and animation
// keeps its timers running because every frame it draws is activity.
// While timers are parked one heartbeat per thread, every kProbeEvery, ticks
// each of them once in place (a probe) without starting their own system
// timers: a display that asks the audio side for data each frame finds what
// started meanwhile (audio playing) within kProbeEvery, and its data wakes
// the thread, while an idle thread still wakes only at the heartbeat.
// Per thread; a thread's calls concern only its own timers.
#include <chrono>

namespace nrv {

class CTimer;

namespace CIdleWatch {

/// How long a thread with no activity keeps its timers running.
constexpr std::chrono::milliseconds kIdleAfter{2000};
/// The heartbeat of a thread with parked timers: how late a display may
/// show what started on the audio side, at four wakes a second when idle.
constexpr std::chrono::milliseconds kProbeEvery{250};

/// Records activity now and starts the thread's parked timers again.
void noteActivity();
/// Records activity now only (a timer starting).
void noteStart();
/// No activity for kIdleAfter.
bool isIdle();
/// The timer stopped as parked; it starts again at the next activity.
void park(CTimer* timer);
/// Forgets a timer (its destruction or its own restart).
void forget(CTimer* timer);
/// Timers parked on this thread (tests and diagnostics).
unsigned parkedCount();

} // namespace CIdleWatch
} // namespace nrv
