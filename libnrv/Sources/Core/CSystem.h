#pragma once
// Process-wide system services of the framework: posting a message to a
// thread's queue (the hidden window of a thread), the plug-in's module path
// and folder, and reporting errors to the user.
//
// Errors reach the user on the user-interface side only: showError hands the
// caption, introduction and details to the presenter (by default written to
// the standard error stream); reportThreadError, for worker threads, logs the
// error and queues its text for the user-interface thread, which is woken
// through the error target and takes the texts with takeReportedErrors.
#include "Core/CError.h"
#include "Core/CTextString.h"
#include "Core/CTextStringArray.h"

#include <platform/os/MessageQueue.h>

#include <cstdint>

namespace nrv {

class CSystem {
public:
    /// Message number posted to the error target when a worker reported an error.
    static constexpr std::uint32_t kThreadErrorMessage = 5124;

    /// Posts message with wParam 0 and the parameter; "Post message error %1." when the target is gone.
    static CError* sendEvent(const platform::os::MessageTarget& target, std::uint32_t message, std::int64_t parameter);

    /// Sets the module path and folder from the module holding this code (once).
    static void initModulePaths();
    /// Sets them from a given path ("\" becomes "/"); a path of 260 or more characters counts as absent.
    static void initModulePaths(const CTextString& path);
    static const CTextString& modulePath();
    static const CTextString& moduleFolder();
    /// Empties both (tests).
    static void resetModulePaths();

    using Presenter = void (*)(const CTextString& caption, const CTextString& introduction, const CTextString& details);
    /// Logs the error, shows it through the presenter, deletes it (null: "<no details>").
    static void showError(CError* error);
    static void setPresenter(Presenter presenter);
    static const CTextString& errorIntroduction();

    /// From any thread: logs the error, deletes it and queues its text for the UI thread.
    static void reportThreadError(CError* error, const CTextString& threadName);
    /// Where reported errors are announced (kThreadErrorMessage); empty: nobody.
    static void setErrorTarget(const platform::os::MessageTarget& target);
    /// The texts reported since the last call (UI thread).
    static void takeReportedErrors(CTextStringArray& texts);
};

} // namespace nrv
