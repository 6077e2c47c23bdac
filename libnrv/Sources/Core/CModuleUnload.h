#pragma once
// The last step of unloading a plug-in module: the framework's process-wide
// singletons, which must outlive every static destructor (objects may still
// leave registries and free blocks while statics are destroyed), register a
// deleter here when they are created; runModuleUnload deletes them last
// created first and then hands the allocator's chunks back to the C heap.
// A module runs it once, after its static destructors (attachModule arranges
// that); programs that link the framework directly never run it, and their
// singletons live until the process ends.
//
// Threads: registration from whichever thread creates a singleton (once per
// singleton, under the creation's own guard); running on the unloading thread.
namespace nrv {

/// Records deleter(object) for the module's unload. No allocation; at most
/// 32 entries (further ones are ignored and stay allocated).
void atModuleUnload(void (*deleter)(void*), void* object);
/// Runs the recorded deleters in reverse order, then releases every
/// allocator chunk. Only when no framework block is used any more.
void runModuleUnload();

/// Deletes an object of type T (for atModuleUnload).
template <typename T>
void deleteObject(void* object)
{
    delete static_cast<T*>(object);
}

template <typename T>
void deleteArray(void* object)
{
    delete[] static_cast<T*>(object);
}

} // namespace nrv
