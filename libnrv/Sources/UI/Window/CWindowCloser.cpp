/*
 * Asks a set of views whether a window may close and closes it once all have agreed. A caller
 * makes a queue, adds the views and starts it; each view gets "pre-close-window" and replies with
 * a confirm or deny event carrying the queue id and its name, at once or later. The entry in
 * mQueues is the whole state of a pending close, and erasing it is how a close ends, whether
 * granted, denied or failed. Code that runs an event must therefore expect its queue to be gone
 * afterwards.
 */
#include "UI/Window/CWindowCloser.h"
#include "Core/CHandlerThunk.h"

#include "UI/Views/CView.h"

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Window/CWindowCloser.h",
                                                          CWindowCloser::kWindowCloserHandlersLine + 1 + Offset};
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowCloser";
} // namespace

std::int32_t CWindowCloser::newQueue(const CTextString& window)
{
    // Ids only count up, so a late answer to a finished queue does not hit a newer one.
    const std::int32_t id = mNextQueueId++;
    mQueues[id].window = window;
    return id;
}

void CWindowCloser::addToQueue(std::int32_t id, const CTextString& view)
{
    // The three lists run in parallel: index i is the same view in each, so they must grow
    // together.
    CQueue& q = mQueues[id];
    q.views.add(view);
    q.answered.push_back(0);
    q.approved.push_back(0);
}

CError* CWindowCloser::startQueue(std::int32_t id)
{
    auto it = mQueues.find(id);
    if (it == mQueues.end())
        return nullptr;
    // The views may answer (and the queue go) from inside their events: the
    // names are copied first and the queue looked up again after each.
    CTextStringArray views;
    for (std::uint32_t i = 0; i < it->second.views.count(); ++i)
        views.add(it->second.views[i]);
    for (std::uint32_t i = 0; i < views.count(); ++i) {
        CView* view = nullptr;
        if (CError* error = findObjectChecked(views[i], view))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        CAttrMap args;
        setMapInteger(args, "queue-id", id);
        setMapText(args, "window-closer", getFullName());
        // A view whose handler fails counts as an objection: the error is dropped and the close is
        // abandoned.
        if (CError* error = view->runEvent(CTextString("pre-close-window"), args)) {
            discardError(error);
            mQueues.erase(id);
            return nullptr;
        }
        // The view may have denied, or given the last missing confirmation and so closed the
        // window, inside its event. The remaining views are then not asked.
        if (!hasQueue(id))
            return nullptr;
    }
    // Needed for a queue without views, which gets no answer to trigger the close and goes through
    // at once.
    return tryClose(id);
}

CError* CWindowCloser::tryClose(std::int32_t id)
{
    auto it = mQueues.find(id);
    if (it == mQueues.end())
        return nullptr;
    const CQueue& q = it->second;
    // One view still silent keeps the queue waiting. With views a and b, the confirmation of a
    // returns here and that of b gets past the loop.
    for (std::size_t i = 0; i < q.answered.size(); ++i)
        if (!q.answered[i] || !q.approved[i])
            return nullptr;
    CObject* window = q.window.empty() ? nullptr : findObject(q.window);
    if (!window)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_findObjectChecked_FindError Unable to find object '%1' ('%2')"),
                        q.window, getFullName());
    // Erased before the event runs, so an answer arriving during the close finds no queue and
    // cannot close the window twice. q refers into the erased entry and must not be used below.
    mQueues.erase(it);
    if (CError* error = window->runEvent(CTextString("perform-close-window")))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

void CWindowCloser::recordAnswer(std::int32_t id, const CTextString& view, bool approved)
{
    auto it = mQueues.find(id);
    if (it == mQueues.end())
        return;
    CQueue& q = it->second;
    // The name must equal the text given to addToQueue; an answer from an unlisted view changes
    // nothing.
    for (std::uint32_t i = 0; i < q.views.count(); ++i)
        if (q.views[i] == view) {
            q.answered[i] = 1;
            q.approved[i] = approved ? 1 : 0;
            return;
        }
}

CError* CWindowCloser::onConfirmCloseWindow(CAttrMap& args)
{
    const std::int32_t id = getMapInteger(args, "queue-id");
    recordAnswer(id, getMapText(args, "window"), true);
    return tryClose(id);
}

CError* CWindowCloser::onDenyCloseWindow(CAttrMap& args)
{
    const std::int32_t id = getMapInteger(args, "queue-id");
    auto it = mQueues.find(id);
    if (it == mQueues.end())
        return nullptr;
    const CTextString view = getMapText(args, "window");
    // Only a view listed in this queue can stop it; a denial under another name is ignored.
    for (std::uint32_t i = 0; i < it->second.views.count(); ++i)
        if (it->second.views[i] == view) {
            // One view against is enough: the close is over at once.
            mQueues.erase(it);
            // Returning at once is required, since it no longer points at an entry and the loop
            // condition reads through it.
            return nullptr;
        }
    return nullptr;
}

CObject* CWindowCloser::create()
{
    return new CWindowCloser();
}

void CWindowCloser::registerHandlers(CClassRecord& record)
{
    registerObjectClass(record);
    // The site offsets 0 and 1 follow the order of the two declarations below the header's anchor.
    record.addArgEvent("confirm-close-window",
                       &argHandlerThunk<CWindowCloser, &CWindowCloser::onConfirmCloseWindow, kHandlerSite<0>>);
    record.addArgEvent("deny-close-window",
                       &argHandlerThunk<CWindowCloser, &CWindowCloser::onDenyCloseWindow, kHandlerSite<1>>);
}

} // namespace nrv
