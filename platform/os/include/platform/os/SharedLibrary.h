#pragma once

#include <string>

namespace platform::os {

/// A shared library opened at run time by name or path (dlopen), with its
/// symbols bound at once and kept to itself (local binding), so a library
/// with a missing symbol fails here with the system's message instead of in
/// the middle of a call. Move-only; the destructor closes it.
class SharedLibrary {
public:
    SharedLibrary() noexcept = default;
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    ~SharedLibrary();

    /// Opens the library; false with the reason in error when it cannot be loaded.
    bool open(const std::string& nameOrPath, std::string& error);
    /// The address of an exported symbol, or null (also when not open).
    void* symbol(const char* name) const noexcept;
    /// Drops this reference; false (and still open) when the system refused.
    bool close() noexcept;
    bool isOpen() const noexcept { return mHandle != nullptr; }

private:
    void* mHandle = nullptr;
};

/// Keeps an already loaded library mapped for the rest of the process, past
/// every dlclose, without loading it when it is not there: a module whose
/// threads or exit handlers live in such a library (cairo's and pixman's) stays
/// safe when the host unloads the module. True when the library was loaded.
bool pinLoadedLibrary(const char* soname) noexcept;

/// The address of a symbol (a variable as well as a function) of an already
/// loaded library, without loading it: null when the library is not loaded
/// or lacks the name. For a module that binds the library on its first call
/// (LazyLibrary.h), where the module cannot refer to the library's
/// variables directly.
void* loadedLibrarySymbol(const char* soname, const char* name) noexcept;

} // namespace platform::os
