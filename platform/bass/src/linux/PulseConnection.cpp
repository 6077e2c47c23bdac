/*
 * Runs a PulseAudio context on its own loop thread and makes the asynchronous requests look
 * blocking. A caller takes the loop lock, starts a request and sleeps on the loop; callbacks on
 * the loop thread store the result in the caller's state, set a flag and signal, and the caller
 * checks its condition again. A timer bounds these waits, and the calling thread's CallBudget can
 * shorten them further.
 */
#include "PulseConnection.h"

#include <platform/os/Thread.h>

#include <algorithm>

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <utility>

namespace platform::bass::linux_audio {
namespace {

// How long a connection attempt may take before the server counts as absent
// (a socket that accepts but never answers must not hang the caller).
constexpr pa_usec_t kConnectTimeout = 3 * PA_USEC_PER_SEC;

// `flag` points to a pair on the waiting caller's stack, so the caller must free the timer before
// that pair goes out of scope.
void signalTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* flag) {
    auto* f = static_cast<std::pair<pa_threaded_mainloop*, bool>*>(flag);
    f->second = true;
    pa_threaded_mainloop_signal(f->first, 0);
}

// Runs on every context state change, so a waiter also wakes when the connection fails, not just
// when its answer comes.
void signalLoop(pa_context*, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

struct ListState {
    pa_threaded_mainloop* loop;
    std::vector<PulseDeviceInfo>* out;
    bool done = false;
};

struct ServerState {
    pa_threaded_mainloop* loop;
    std::string defaultSink, defaultSource;
    bool done = false;
};

void onServerInfo(pa_context*, const pa_server_info* i, void* user) {
    auto* s = static_cast<ServerState*>(user);
    if (i) {
        s->defaultSink = i->default_sink_name ? i->default_sink_name : "";
        s->defaultSource = i->default_source_name ? i->default_source_name : "";
    }
    // Set even when `i` is null, which reports a failed query: the waiter then goes on with empty
    // default names instead of sitting out its timeout.
    s->done = true;
    pa_threaded_mainloop_signal(s->loop, 0);
}

// pa_sink_info and pa_source_info are distinct types with the same fields
// for what both lists report. True at the end of the list (after waking the
// waiting thread); else d holds those common fields.
template <class Info>
bool takeCommon(ListState* s, const Info* i, int eol, PulseDeviceInfo& d) {
    // `eol` is positive at the end of the list and negative on an error; both end the wait, and
    // entries already collected stay.
    if (eol || !i) {
        s->done = true;
        pa_threaded_mainloop_signal(s->loop, 0);
        return true;
    }
    d.name = i->name ? i->name : "";
    d.description = i->description ? i->description : d.name;
    d.rate = i->sample_spec.rate;
    d.channels = i->sample_spec.channels;
    return false;
}

void onSink(pa_context*, const pa_sink_info* i, int eol, void* user) {
    auto* s = static_cast<ListState*>(user);
    PulseDeviceInfo d;
    if (takeCommon(s, i, eol, d))
        return;
    s->out->push_back(std::move(d));
}

void onSource(pa_context*, const pa_source_info* i, int eol, void* user) {
    auto* s = static_cast<ListState*>(user);
    PulseDeviceInfo d;
    if (takeCommon(s, i, eol, d))
        return;
    d.input = true;
    // A source that is not a monitor carries PA_INVALID_INDEX here.
    d.monitor = i->monitor_of_sink != PA_INVALID_INDEX;
    s->out->push_back(std::move(d));
}

}  // namespace

namespace {
thread_local int64_t tBudgetEndMs = 0;  // 0: no budget

int64_t steadyMs() {
    return static_cast<int64_t>(pa_rtclock_now() / PA_USEC_PER_MSEC);
}
}  // namespace

// Example: a budget of 3000 ms made at 10000 ends at 13000. A nested one of 5000 made at 11000
// would end at 16000, so 13000 stays; a nested one of 500 ends at 11500, and its destructor puts
// 13000 back. Budgets must therefore be destroyed in reverse order on the thread that made them.
PulseConnection::CallBudget::CallBudget(int ms) : mPrevious(tBudgetEndMs) {
    const int64_t end = steadyMs() + ms;
    if (tBudgetEndMs == 0 || end < tBudgetEndMs) tBudgetEndMs = end;
}

PulseConnection::CallBudget::~CallBudget() { tBudgetEndMs = mPrevious; }

// An overrun budget gives 0, not a negative time.
int PulseConnection::CallBudget::limit(int wanted) {
    if (tBudgetEndMs == 0) return wanted;
    const int64_t left = tBudgetEndMs - steadyMs();
    return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(wanted, left)));
}

PulseConnection::Lock::Lock(const PulseConnection& c) : mLoop(c.mLoop) { pa_threaded_mainloop_lock(mLoop); }
PulseConnection::Lock::~Lock() { pa_threaded_mainloop_unlock(mLoop); }

namespace {
// Changes the priority of the thread it runs on, so it is queued to the loop rather than called
// from connect().
void raiseLoopPriority(pa_mainloop_api*, void*) {
    platform::os::setCurrentThreadPriority(platform::os::ThreadPriority::TimeCritical);
}
}  // namespace

std::shared_ptr<PulseConnection> PulseConnection::connect() {
    std::shared_ptr<PulseConnection> c(new PulseConnection);
    c->mLoop = pa_threaded_mainloop_new();
    if (!c->mLoop) return nullptr;
    c->mContext = pa_context_new(pa_threaded_mainloop_get_api(c->mLoop), "Lanternmix");
    if (!c->mContext) return nullptr;
    pa_context_set_state_callback(c->mContext, signalLoop, c->mLoop);
    if (pa_threaded_mainloop_start(c->mLoop) < 0) return nullptr;
    // Declared after `c`, so an early return unlocks before `c` is destroyed: the destructor stops
    // the loop thread, which must not be done with the lock held.
    Lock lock(*c);
    // The main-loop thread runs the event-driven devices' blocks: a device
    // thread, scheduled ahead of ordinary work where the system allows it.
    pa_mainloop_api_once(pa_threaded_mainloop_get_api(c->mLoop), raiseLoopPriority, nullptr);
    // Never spawn a server: "no server" is an answer the engine reports.
    if (pa_context_connect(c->mContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return nullptr;
    std::pair<pa_threaded_mainloop*, bool> timedOut{c->mLoop, false};
    // Without a budget this is 3000 ms, or 3000000 microseconds. With a spent budget it is 0, and
    // the timer is due at once.
    const pa_usec_t connectUs =
        static_cast<pa_usec_t>(CallBudget::limit(static_cast<int>(kConnectTimeout / PA_USEC_PER_MSEC))) * PA_USEC_PER_MSEC;
    pa_time_event* timer = pa_context_rttime_new(c->mContext, pa_rtclock_now() + connectUs,
                                                 signalTimeout, &timedOut);
    bool ready = false;
    for (;;) {
        const pa_context_state_t st = pa_context_get_state(c->mContext);
        if (st == PA_CONTEXT_READY) {
            ready = true;
            break;
        }
        if (!PA_CONTEXT_IS_GOOD(st) || timedOut.second) break;
        // Waiting releases the lock while asleep, which lets the loop thread run the callbacks. A
        // wake-up does not say why it came, so the state and the flag are both read again.
        pa_threaded_mainloop_wait(c->mLoop);
    }
    if (timer) pa_threaded_mainloop_get_api(c->mLoop)->time_free(timer);
    return ready ? c : nullptr;
}

// Also cleans up after a connect() that gave up halfway, hence the null checks. Stopping the loop
// first ends its thread, so the context can be taken down without the lock; the loop is freed last
// because the context uses its API. The state callback is cleared before disconnecting, which
// would otherwise call it.
PulseConnection::~PulseConnection() {
    if (mLoop) pa_threaded_mainloop_stop(mLoop);
    if (mContext) {
        pa_context_set_state_callback(mContext, nullptr, nullptr);
        pa_context_disconnect(mContext);
        pa_context_unref(mContext);
    }
    if (mLoop) pa_threaded_mainloop_free(mLoop);
}

bool PulseConnection::waitFor(const std::function<bool()>& done, int timeoutMs) {
    timeoutMs = CallBudget::limit(timeoutMs);
    // With no time left the condition is still checked once, so an answer that is already there
    // counts.
    if (timeoutMs <= 0) return done();
    std::pair<pa_threaded_mainloop*, bool> timedOut{mLoop, false};
    pa_time_event* timer = pa_context_rttime_new(
        mContext, pa_rtclock_now() + static_cast<pa_usec_t>(timeoutMs) * PA_USEC_PER_MSEC, signalTimeout, &timedOut);
    bool ok;
    // `done()` is tested before the timeout flag, so a result that arrives together with the
    // timeout is still a success. A failed context ends the wait early.
    while (!(ok = done()) && !timedOut.second && PA_CONTEXT_IS_GOOD(pa_context_get_state(mContext)))
        pa_threaded_mainloop_wait(mLoop);
    if (timer) pa_threaded_mainloop_get_api(mLoop)->time_free(timer);
    return ok;
}

bool PulseConnection::alive() const {
    Lock lock(*this);
    return pa_context_get_state(mContext) == PA_CONTEXT_READY;
}

// Makes two requests one after the other, each waiting up to 3000 ms, so a silent server can hold
// the caller for about 6 seconds unless a CallBudget caps the sum. If the second wait times out,
// the devices received so far are returned.
std::vector<PulseDeviceInfo> PulseConnection::list(bool input) {
    std::vector<PulseDeviceInfo> out;
    Lock lock(*this);
    if (pa_context_get_state(mContext) != PA_CONTEXT_READY) return out;
    ServerState server{mLoop, {}, {}};
    if (pa_operation* op = pa_context_get_server_info(mContext, onServerInfo, &server)) {
        waitFor([&] { return server.done; });
        pa_operation_cancel(op);  // no callback after a timeout: `server` goes out of scope
        pa_operation_unref(op);
    }
    ListState state{mLoop, &out};
    if (pa_operation* op = input ? pa_context_get_source_info_list(mContext, onSource, &state)
                                 : pa_context_get_sink_info_list(mContext, onSink, &state)) {
        waitFor([&] { return state.done; });
        // As above, `state` and `out` belong to this call, and a late callback would write into
        // them after it returned.
        pa_operation_cancel(op);
        pa_operation_unref(op);
    }
    // Done last, once both answers are in. If the server query failed, the default name is empty
    // and no named device is marked.
    for (auto& d : out) d.isDefault = d.name == (input ? server.defaultSource : server.defaultSink);
    return out;
}

}  // namespace platform::bass::linux_audio
