/*
 * Keeps the process-wide module paths, the presenter and the reported worker errors in one lazily
 * created state object. Errors take one of two routes: showError presents at once on the calling
 * thread, while reportThreadError queues text and posts a wake-up, after which takeReportedErrors
 * empties the queue. The error lock covers only the queue and its target; the paths and the
 * presenter are read and written without it.
 */
#include "Core/CSystem.h"
#include "Core/CModuleUnload.h"

#include "Core/CDebugLog.h"
#include "Core/NumberText.h"

#include <platform/os/ModulePath.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace nrv {

/// The plug-in shell sets it from the host's name; the window procedure reads
/// it (declared with both).
bool gFocusOnMouseDown = false;
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CSystem";
/// The longest module path the framework takes (the platform's path buffer).
constexpr std::uint32_t kMaxModulePath = 260;

struct State {
    CTextString modulePath;
    CTextString moduleFolder;
    CSystem::Presenter presenter = nullptr;
    std::mutex errorLock;
    CTextStringArray reported;
    platform::os::MessageTarget errorTarget;
};

State& state()
{
    // The initializer runs once, on first use, and registers the object's deletion for module
    // unload.
    static State* s = [] {
        State* created = new State();
        atModuleUnload(&deleteObject<State>, created);
        return created;
    }();
    return *s;
}

void writeToStandardError(const CTextString& caption, const CTextString& introduction, const CTextString& details)
{
    std::fprintf(stderr, "%s\n%s\n\n%s\n", caption.toUtf8().c_str(), introduction.toUtf8().c_str(),
                 details.toUtf8().c_str());
}
} // namespace

CError* CSystem::sendEvent(const platform::os::MessageTarget& target, std::uint32_t message, std::int64_t parameter)
{
    if (!target.post(message, 0, parameter))
        return NRV_NEW_ERROR("@nrvstr_CSystem_sendEvent_PostMessage Post message error %1.", formatInt(EPIPE));
    return nullptr;
}

void CSystem::initModulePaths()
{
    if (!state().modulePath.empty())
        return;
    // The address of a function in this code tells the platform which module to look up, so a
    // plug-in gets its own path and not the host's.
    const std::string path = platform::os::modulePath(reinterpret_cast<const void*>(&CSystem::modulePath));
    initModulePaths(CTextString(path.c_str()));
}

void CSystem::initModulePaths(const CTextString& path)
{
    State& s = state();
    // The first accepted path stays until resetModulePaths; 259 characters still pass, 260 do not.
    if (s.modulePath.empty() && !path.empty() && path.length() < kMaxModulePath) {
        s.modulePath.assign(path);
        s.modulePath.replaceAll("\\", "/");
    }
    if (s.moduleFolder.empty() && !s.modulePath.empty()) {
        const int slash = s.modulePath.findLast("/");
        // The folder keeps its trailing slash: "C:\a\b.dll" is stored as "C:/a/b.dll", the last
        // slash is at 4, and mid(0, 5) gives "C:/a/". A path without a slash leaves the folder
        // empty.
        if (slash >= 0)
            s.moduleFolder = s.modulePath.mid(0, slash + 1);
    }
}

const CTextString& CSystem::modulePath()
{
    return state().modulePath;
}

const CTextString& CSystem::moduleFolder()
{
    return state().moduleFolder;
}

void CSystem::resetModulePaths()
{
    state().modulePath.freeBuffer();
    state().moduleFolder.freeBuffer();
}

const CTextString& CSystem::errorIntroduction()
{
    static const CTextString text(
        "An issue has happened when executing Norvane application.\r\n\r\n"
        "If this issue persists please contact Norvane support staff as soon as possible. Please copy the "
        "following information to the clipboard by selecting its text and pressing Ctrl+Insert, and send it via "
        "e-mail to support@norvane.example. Use Shift+Insert to insert information from the clipboard into your "
        "e-mail message.");
    return text;
}

void CSystem::setPresenter(Presenter presenter)
{
    state().presenter = presenter;
}

void CSystem::showError(CError* error)
{
    CTextString details;
    if (error) {
        // Logging comes first because errorToText, called with true, deletes the error.
        logError(error);
        errorToText(error, details, true);
    } else {
        details.assignCString("<no details>");
    }
    // Setting a null presenter brings back the standard error output.
    const Presenter presenter = state().presenter ? state().presenter : &writeToStandardError;
    presenter(CTextString("Norvane Application Message"), errorIntroduction(), details);
}

void CSystem::reportThreadError(CError* error, const CTextString& threadName)
{
    if (!error)
        return;
    logError(error);
    CTextString text;
    errorToText(error, text, true);
    State& s = state();
    platform::os::MessageTarget target;
    {
        std::lock_guard<std::mutex> hold(s.errorLock);
        CTextString entry("Thread '");
        entry.append(threadName);
        entry.appendNarrow("': ");
        entry.append(text);
        s.reported.add(entry);
        // The target is copied so that the post below runs outside the lock, and the text is
        // queued before it, so the woken thread finds it.
        target = s.errorTarget;
    }
    // With no target or a failed post, the text is also written out here; its entry stays queued
    // for a later takeReportedErrors.
    if (!target || !target.post(kThreadErrorMessage))
        writeToStandardError(CTextString("Norvane Application Message"), errorIntroduction(), text);
}

void CSystem::setErrorTarget(const platform::os::MessageTarget& target)
{
    std::lock_guard<std::mutex> hold(state().errorLock);
    state().errorTarget = target;
}

void CSystem::takeReportedErrors(CTextStringArray& texts)
{
    // Copying and clearing under one hold means a report arriving meanwhile waits for the next
    // call instead of being lost.
    std::lock_guard<std::mutex> hold(state().errorLock);
    texts.clear();
    for (std::uint32_t i = 0; i < state().reported.count(); ++i)
        texts.add(state().reported[i]);
    state().reported.clear();
}

} // namespace nrv
