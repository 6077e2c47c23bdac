/*
 * Wraps one pthread key, giving each thread its own pointer under it; create() must succeed before
 * set() and get() reach the key.
 */
#include <platform/os/ThreadExitKey.h>

#include <pthread.h>

namespace platform::os {

static_assert(sizeof(pthread_key_t) <= sizeof(unsigned), "a key fits the stored word");

bool ThreadExitKey::create(ExitFunction atExit) noexcept
{
    pthread_key_t key{};
    // A second create() fails here and leaves the existing key alone.
    if (mCreated || pthread_key_create(&key, atExit) != 0)
        return false;
    mKey = static_cast<unsigned>(key);
    mCreated = true;
    return true;
}

void ThreadExitKey::destroy() noexcept
{
    if (!mCreated)
        return;
    // Deleting the key runs no exit function for values still set.
    pthread_key_delete(static_cast<pthread_key_t>(mKey));
    mCreated = false;
}

bool ThreadExitKey::set(void* value) noexcept
{
    return mCreated && pthread_setspecific(static_cast<pthread_key_t>(mKey), value) == 0;
}

void* ThreadExitKey::get() const noexcept
{
    return mCreated ? pthread_getspecific(static_cast<pthread_key_t>(mKey)) : nullptr;
}

} // namespace platform::os
