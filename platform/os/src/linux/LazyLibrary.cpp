#include <platform/os/LazyLibrary.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <mutex>

// The generated stubs address these fields by offset.
static_assert(offsetof(platform::os::LazyLibrary, soname) == 0);
static_assert(offsetof(platform::os::LazyLibrary, names) == 8);
static_assert(offsetof(platform::os::LazyLibrary, slots) == 16);
static_assert(offsetof(platform::os::LazyLibrary, count) == 24);
static_assert(offsetof(platform::os::LazyLibrary, bound) == 28 && sizeof(std::atomic<int>) == 4);

namespace {

// One lock for every library: binding is rare.
std::mutex& bindLock()
{
    static std::mutex lock;
    return lock;
}

[[noreturn]] void fail(const char* soname, const char* what)
{
    std::fprintf(stderr, "lazily bound library %s: %s\n", soname, what != nullptr ? what : "unknown error");
    std::abort();
}

} // namespace

extern "C" void* lmx_lazy_library_bind(platform::os::LazyLibrary* library, unsigned index)
{
    if (library->bound.load(std::memory_order_acquire) == 0) {
        std::lock_guard<std::mutex> hold(bindLock());
        if (library->bound.load(std::memory_order_relaxed) == 0) {
            // Never closed: see the header.
            void* handle = dlopen(library->soname, RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr)
                fail(library->soname, dlerror());
            const char* name = library->names;
            for (unsigned k = 0; k < library->count; ++k, name += std::strlen(name) + 1) {
                void* function = dlsym(handle, name);
                if (function == nullptr)
                    fail(library->soname, dlerror());
                // A stub of another thread may read the slot meanwhile: it
                // finds either the way here or the function, never a torn value.
                __atomic_store_n(&library->slots[k], function, __ATOMIC_RELEASE);
            }
            library->bound.store(1, std::memory_order_release);
        }
    }
    return __atomic_load_n(&library->slots[index], __ATOMIC_ACQUIRE);
}
