#pragma once
// "ui:url-opener": opens the web address of its "url" attribute in the
// user's browser on "open-url". Only http, https and mailto addresses go
// out (any other scheme, a local file or a program name, is refused and
// logged); blanks, control characters, non-ASCII characters (as UTF-8) and
// the characters a URL cannot hold are percent-encoded, existing escapes
// stay. The address goes to xdg-open as one argument, never through a
// shell. The event reports no error. UI thread only.
#include "Core/CObject.h"

#include <platform/os/Process.h>

#include <memory>
#include <string>
#include <vector>

namespace nrv {

class CURLOpener : public CObject {
public:
    CURLOpener() = default;
    /// Waits for the browser launchers still running.
    ~CURLOpener() override;

    /// The address to hand on, or empty when it is refused.
    static std::string safeUrl(const CTextString& url);
    /// The program that opens addresses ("xdg-open", looked up in PATH).
    static std::string& launcher();

    static constexpr int kURLOpenerHandlersLine = __LINE__;
    virtual CError* onOpenUrl();
    /// Waits for every launcher started so far (tests).
    void waitForLaunchers();

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

private:
    void reapFinished();

    std::vector<std::unique_ptr<platform::os::Process>> mLaunchers;
};

} // namespace nrv
