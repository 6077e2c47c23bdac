#pragma once
// "ui:window-closer" (the child "window-closer" of the window shared data):
// closes a window once every view concerned agreed. Each close request is a
// numbered queue of views; each view gets "pre-close-window" ("queue-id",
// "window-closer") and answers with "confirm-close-window" or
// "deny-close-window" ("queue-id", "window": its full name) on this object,
// at once or later. When all confirmed, the queue goes and
// "perform-close-window" runs on the window renderer.
//
// Any deny cancels and removes its queue at once, whether or not the views
// before it answered, so a window never stays half closed and later answers
// find nothing. A view whose "pre-close-window" fails stops the close
// silently. Unknown queue ids and views are ignored. UI thread only.
#include "Core/CObject.h"
#include "Core/CTextStringArray.h"

#include <cstdint>
#include <map>
#include <vector>

namespace nrv {

class CWindowCloser : public CObject {
public:
    struct CQueue {
        CTextStringArray views;
        std::vector<std::uint8_t> answered;
        std::vector<std::uint8_t> approved;
        CTextString window;
    };

    /// An empty queue for the window (full name); its id (1, 2, …, never reused).
    std::int32_t newQueue(const CTextString& window);
    /// Appends a view to ask (an unknown id gets a queue without a window).
    void addToQueue(std::int32_t id, const CTextString& view);
    /// Asks the views in order; closes at once when none is left to answer.
    CError* startQueue(std::int32_t id);
    /// Closes the window when every view confirmed.
    CError* tryClose(std::int32_t id);
    bool hasQueue(std::int32_t id) const { return mQueues.count(id) != 0; }
    std::size_t queueCount() const { return mQueues.size(); }

    static constexpr int kWindowCloserHandlersLine = __LINE__;
    virtual CError* onConfirmCloseWindow(CAttrMap& args);
    virtual CError* onDenyCloseWindow(CAttrMap& args);

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

private:
    void recordAnswer(std::int32_t id, const CTextString& view, bool approved);

    std::int32_t mNextQueueId = 1;
    std::map<std::int32_t, CQueue> mQueues;
};

} // namespace nrv
