#include <platform/os/Thread.h>

#include <system_error>

namespace platform::os {

Thread::Thread(std::string name) : mName(std::move(name)) {}

Thread::~Thread() { stop(); }

bool Thread::start(std::function<void()> body, ThreadPriority priority)
{
    if (mThread.joinable() || !body)
        return false;
    mStop.reset();
    try {
        mThread = std::thread([this, body = std::move(body), priority] {
            setCurrentThreadName(mName);
            if (priority != ThreadPriority::Normal)
                setCurrentThreadPriority(priority);
            body();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Thread::stop() noexcept
{
    if (!mThread.joinable())
        return;
    requestStop();
    join();
}

void Thread::join() noexcept
{
    if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id())
        mThread.join();
}

} // namespace platform::os
