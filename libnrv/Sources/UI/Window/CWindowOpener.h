#pragma once
// "ui:window-opener" (the child "window-opener" of the window shared data):
// opens editor windows from run-time templates for the views that ask. A
// request whose predecessor (the window its view is closing) still exists
// waits for it to be gone, polled by a child interval timer made from the
// template "interval-timer-tag" with "update-interval" seconds, which lives
// only while requests wait; a request older than "wait-timeout" seconds is
// dropped. A new request of the same parent and template replaces the
// waiting one. Once open: "popup-changed" on the parent's window renderer
// (popup windows only) and "popup-created" on the parent view.
// UI thread only.
#include "Core/CObject.h"

#include <functional>
#include <memory>
#include <vector>

namespace nrv {

class CWindowOpener : public CObject {
public:
    struct CRequest {
        CTextString parent;
        CTextString windowTag;
        CTextString windowName;
        CAttrMap arguments;
        bool showErrors = false;
        CTextString waitFor;
        double requestedAt = 0.0;
        double waitTimeout = 0.0;
    };

    ~CWindowOpener() override;
    CError* requestOpen(const CTextString& parent, const CTextString& windowTag, const CTextString& windowName,
                        CAttrMap& arguments, const CTextString& waitFor, bool showErrors);
    static constexpr int kWindowOpenerHandlersLine = __LINE__;
    virtual CError* onUpdateTimer();
    std::size_t waitingCount() const { return mRequests.size(); }
    CObject* intervalTimer() const { return mTimer; }
    /// The clock in seconds (tests set their own).
    std::function<double()> clock;

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

private:
    double now() const;
    CError* open(CRequest& request);
    CError* adjustTimer();

    std::vector<std::unique_ptr<CRequest>> mRequests;
    CObject* mTimer = nullptr;
};

} // namespace nrv
