#pragma once
// A system library a module binds on its first call instead of at load
// (cmake/LmxLazyLibraries.cmake generates the pieces). The module calls a
// local stub of the same name for each function it uses; each stub jumps
// through a slot of the library's table. Until the library is bound a slot
// leads to lazyLibraryBind, which loads the library, looks every name up,
// fills every slot and continues into the function called, arguments
// untouched. Only functions can be bound so (no variables: the generator
// refuses a name that is not a function of the library).
//
// Any thread; the first call of a library's functions takes a process-wide
// lock, loads the library and allocates (not for an audio thread: a library
// an audio thread calls is not bound lazily). A bound library stays loaded
// for the rest of the process, past the module's own unload, as libraries
// with threads or exit handlers of their own (cairo's, pixman's) need.

#include <atomic>

namespace platform::os {

/// One lazily bound library, laid out by the generated stubs.
struct LazyLibrary {
    const char* soname; ///< What dlopen is given.
    const char* names;  ///< The functions' names, each ending in '\0', in slot order.
    void** slots;       ///< count slots, each the address a stub jumps to.
    unsigned count;
    std::atomic<int> bound; ///< 1 once every slot holds its function.
};

} // namespace platform::os

/// Binds library (once) and returns the function of slot index. A library
/// that cannot be loaded, or lacks a name, ends the process with the reason
/// on stderr: the module cannot go on without it.
extern "C" void* lmx_lazy_library_bind(platform::os::LazyLibrary* library, unsigned index);
