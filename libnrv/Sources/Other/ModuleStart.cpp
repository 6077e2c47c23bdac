#include "Other/ModuleStart.h"

#include "Core/CDebugLog.h"
#include "Core/CModuleUnload.h"
#include "Core/CSharedAttribute.h"
#include "Core/CSystem.h"
#include "Audio/Processes/CModFilterFIRBuilder.h"
#include "Audio/Vendrel/CDSPFIREQ.h"
#include "Audio/Vendrel/CVendrelFftSetupPool.h"
#include "Core/CWorkerThreadPool.h"
#include "Fft.h"

#include <platform/os/Clock.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "/libnrv/Sources/Core/Application";

struct ModuleState {
    const CProductIdentity* identity = nullptr;
    CApplication* application = nullptr;
    CModuleGuard* guard = nullptr;
    bool failNext = false;
    double loadSeconds = 0.0;
    CTextStringArray ownClasses;
    struct Step {
        const char* name;
        CModuleStatics::Teardown teardown;
    };
    CSmallArray<Step, 8> steps;
    CTextStringArray journal;
};

ModuleState& moduleState()
{
    static ModuleState state;
    return state;
}

// The window classes of every load in this process (a class outlives the
// load that registered it only until that load's teardown unregisters it).
CTextStringArray& processClasses()
{
    static CTextStringArray names;
    return names;
}

bool findClass(const CTextString& name, std::uint32_t* at = nullptr)
{
    CTextStringArray& names = processClasses();
    for (std::uint32_t i = 0; i < names.count(); ++i)
        if (names[i] == name) {
            if (at)
                *at = i;
            return true;
        }
    return false;
}

// A class that already exists is no error and is not ours to unregister.
void registerClass(const CTextString& name)
{
    if (findClass(name))
        return;
    processClasses().add(name);
    moduleState().ownClasses.add(name);
}

void unregisterOwnClasses()
{
    ModuleState& s = moduleState();
    // The editor class first, then the bridge, then the file dialog: last registered last.
    for (std::uint32_t i = 0; i < s.ownClasses.count(); ++i) {
        std::uint32_t at = 0;
        if (findClass(s.ownClasses[i], &at))
            processClasses().removeAt(at);
    }
    s.ownClasses.clear();
}

void freeIdleWorkers()
{
    CWorkerThreadPool::clear();
}
} // namespace

CTextString windowClassBaseName(const CProductIdentity& identity)
{
    CTextString name(identity.maker);
    name.appendNarrow(" ");
    name.appendNarrow(identity.product);
    name.appendNarrow(" ");
    name.appendNarrow(identity.format);
    name.appendNarrow(" ");
    return name;
}

double counterSeconds()
{
    return double(platform::os::performanceCounter()) / double(platform::os::performanceFrequency());
}

double secondsSinceLoad()
{
    return counterSeconds() - moduleState().loadSeconds;
}

void logElapsed(const char* label, double startSeconds)
{
    char line[160];
    const double now = counterSeconds();
    std::snprintf(line, sizeof line, "%s: %.4f s @ %.4f s", label, now - startSeconds, now - moduleState().loadSeconds);
    logText(line, true);
}

void CModuleStatics::setUp(const char* name, Teardown teardown)
{
    ModuleState& s = moduleState();
    s.steps.add(ModuleState::Step{name, teardown});
    CTextString entry("+");
    entry.appendNarrow(name);
    s.journal.add(entry);
}

void CModuleStatics::tearDown()
{
    ModuleState& s = moduleState();
    while (!s.steps.empty()) {
        const ModuleState::Step step = s.steps[s.steps.size() - 1];
        s.steps.removeAt(s.steps.size() - 1);
        if (step.teardown)
            step.teardown();
        CTextString entry("-");
        entry.appendNarrow(step.name);
        s.journal.add(entry);
    }
}

const CTextStringArray& CModuleStatics::journal()
{
    return moduleState().journal;
}

void CModuleStatics::clearJournal()
{
    moduleState().journal.clear();
}

void failNextStartUpForTesting(bool fail)
{
    moduleState().failNext = fail;
}

CApplication* applicationObject()
{
    return moduleState().application;
}

const CProductIdentity* productIdentity()
{
    return moduleState().identity;
}

const CTextStringArray& registeredWindowClasses()
{
    return moduleState().ownClasses;
}

bool isWindowClassRegistered(const CTextString& name)
{
    return findClass(name);
}

CError* initModule(const CProductIdentity& identity)
{
    ModuleState& s = moduleState();
    s.identity = &identity;
    // (1) The FFT kernels' processor level before anything could transform.
    if (identity.usesFft)
        fftSelectCpuLevel();
    // (2), (3) The window classes of the plug-in windows, the event bridges
    // and the file dialog, all under the product's base name.
    const CTextString base = windowClassBaseName(identity);
    for (const char* suffix : {"UIWindow", "Bridge", "FileDialog"}) {
        CTextString name(base);
        name.appendNarrow(suffix);
        registerClass(name);
    }
    // (4) The module path, for the application-data subfolder lookup.
    CSystem::initModulePaths();
    // (5) The application object: creators, resources, shared definitions.
    s.application = new CApplication();
    CError* error = nullptr;
    if (s.failNext) {
        s.failNext = false;
        error = NRV_NEW_ERROR("@nrvstr_Application_init_Failed Application start-up failed.");
    } else {
        error = CApplication::init(identity.creators, identity.resources);
    }
    if (error) {
        // (6) Nothing of a failed start stays but the registered classes,
        // which the teardown unregisters.
        CApplication::finalize();
        delete s.application;
        s.application = nullptr;
        return error;
    }
    return nullptr;
}

void finalizeModule()
{
    ModuleState& s = moduleState();
    if (!s.application)
        return;
    CApplication::finalize();
    delete s.application;
    s.application = nullptr;
}

CModuleGuard::CModuleGuard(const CProductIdentity& identity)
{
    CError* error = initModule(identity);
    failed = error != nullptr;
    if (error)
        CSystem::showError(error);
}

CModuleGuard::~CModuleGuard()
{
    finalizeModule();
}

namespace {
// Plain flags without destructors: read while the statics are torn down.
bool gAttached = false;
bool gStaticsGone = false;

// Runs after the static destructors of everything made after it was
// registered. After an unload (the library is closed, detach ran first) the
// framework's singletons and the allocator's chunks go; at process exit the
// module is still attached and its statics are already gone, so nothing is
// touched and the detach is left out (the process ends).
void afterStaticDestructors()
{
    gStaticsGone = true;
    if (!gAttached)
        runModuleUnload();
}
} // namespace

void prepareModuleUnload()
{
    // Registered before anything the start-up creates (this file's state included).
    static const bool registered = std::atexit(&afterStaticDestructors) == 0;
    (void)registered;
}

bool attachModule(const CProductIdentity& identity)
{
    prepareModuleUnload();
    ModuleState& s = moduleState();
    if (s.guard)
        return !s.guard->failed;
    s.loadSeconds = counterSeconds();
    // The local application-data store is named after the product.
    setAppDataProduct(CTextString(identity.product));
    // The globals the start-up and the instances rely on, in order; each
    // teardown runs in the reverse order at detach.
    CModuleStatics::setUp("window-classes", &unregisterOwnClasses);
    CModuleStatics::setUp("idle-worker-threads", &freeIdleWorkers);
    if (identity.usesFft) {
        // The FIR designs' shared state first, their build thread last: the
        // statics go in the reverse order, so the thread is stopped (its
        // design in flight finished) before the state it uses is freed.
        CVendrelFftSetupPool::instance();
        (void)CWorkerThreadPool::idleCount();
        (void)CDSPFIREQ::instanceCount();
        CModFilterFIRBuilder::instance();
        CModuleStatics::setUp("fir-build-thread", nullptr);
    }
    s.guard = new CModuleGuard(identity);
    gAttached = true;
    return !s.guard->failed;
}

void detachModule()
{
    if (gStaticsGone || !gAttached)
        return;
    gAttached = false;
    ModuleState& s = moduleState();
    delete s.guard;
    s.guard = nullptr;
    CModuleStatics::tearDown();
    s.identity = nullptr;
}

bool attachFailed()
{
    const ModuleState& s = moduleState();
    return !s.guard || s.guard->failed;
}

} // namespace nrv
