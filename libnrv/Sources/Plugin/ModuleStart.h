#pragma once
// The module's start-up and shut-down around the application object, and the
// load-time entry that runs them once per load of the shared library.
//
// attachModule runs from the module's ELF constructor (the place of the
// library entry's process attach): it selects the FFT level first (when the
// product uses it), sets up the module's globals in order, registers the
// window-class names, records the module path and creates the application
// object (creators, resources, "SharedData.xml"). An ELF constructor cannot
// refuse the load, so a failed start-up is shown once and marks the module:
// VSTPluginMain then answers null (attachFailed). detachModule (ELF
// destructor, before the module's static destructors) deletes the guard,
// which finalises the application, then runs the teardowns of the globals in
// the reverse order of their set-up; the framework's singletons and the
// allocator's chunks go last, from an exit handler attach registers first
// (CModuleUnload.h).
//
// Threads: the loading and unloading thread only, before any instance exists
// and after the last one is gone; no locks.
#include "Core/CError.h"
#include "Core/CTextStringArray.h"
#include "Plugin/CProductIdentity.h"

namespace nrv {

/// The module guard created at attach; only object the entry owns.
class CModuleGuard : public CCheckedObject {
public:
    /// Runs initModule; failed records its outcome (the error is shown).
    explicit CModuleGuard(const CProductIdentity& identity);
    /// Finalises the application when one exists.
    ~CModuleGuard();
    bool failed = false;
};

/// Start-up in order: FFT level (when used), window-class names, module path,
/// application object. The first error ends it and is returned (the
/// application object is then finalised and the pointer cleared).
CError* initModule(const CProductIdentity& identity);
/// Finalises and clears the application object; nothing when there is none.
void finalizeModule();
/// The running application object, or null before start-up, after a failed
/// start-up and after shut-down.
CApplication* applicationObject();
/// The identity the module was attached with (null before attach).
const CProductIdentity* productIdentity();

/// The module's first load-time step: arranges the unload of the framework's
/// singletons after the module's static destructors (CModuleUnload.h).
void prepareModuleUnload();
/// Process attach: creates the guard (running the start-up once). False when
/// the start-up failed.
bool attachModule(const CProductIdentity& identity);
/// Process detach: deletes the guard, then tears the globals down.
void detachModule();
/// True when the last attach failed (or no attach ran).
bool attachFailed();

/// The window-class names this load registered, in order (UIWindow, Bridge,
/// FileDialog). The window layer itself comes with the editors; until then
/// the names are kept in a process-wide registry so the identity can be
/// checked and a class registered twice is detected as already existing.
const CTextStringArray& registeredWindowClasses();
/// True when some load of this process registered the class name.
bool isWindowClassRegistered(const CTextString& name);

/// Seconds since the module was loaded (the second number of timing lines).
double secondsSinceLoad();
/// A performance-counter reading in seconds (monotonic).
double counterSeconds();
/// Writes "label: %.4f s @ %.4f s" to the framework log.
void logElapsed(const char* label, double startSeconds);

/// The ordered set-up and teardown of the module's globals: each step's
/// teardown is registered right after its set-up, and detach runs them last
/// first. Names of the steps run so far are kept for tests.
class CModuleStatics {
public:
    using Teardown = void (*)();
    static void setUp(const char* name, Teardown teardown);
    /// Runs every registered teardown, last first, and forgets them.
    static void tearDown();
    /// Names set up so far ("+name") and torn down ("-name"), in order.
    static const CTextStringArray& journal();
    static void clearJournal();
};

/// Test seam: makes the next initModule fail at the application step.
void failNextStartUpForTesting(bool fail);

} // namespace nrv
