#include "UI/Window/CWindowOpener.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "UI/Views/CView.h"

#include <chrono>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Window/CWindowOpener.h",
                                                          CWindowOpener::kWindowOpenerHandlersLine + 1 + Offset};
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowOpener";
} // namespace

CWindowOpener::~CWindowOpener() = default;

double CWindowOpener::now() const
{
    if (clock)
        return clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

CError* CWindowOpener::requestOpen(const CTextString& parent, const CTextString& windowTag,
                                   const CTextString& windowName, CAttrMap& arguments, const CTextString& waitFor,
                                   bool showErrors)
{
    CRequest* request = nullptr;
    for (auto& r : mRequests)
        if (r->parent == parent && r->windowTag == windowTag)
            request = r.get();
    if (!request) {
        mRequests.push_back(std::make_unique<CRequest>());
        request = mRequests.back().get();
    }
    request->parent = parent;
    request->windowTag = windowTag;
    request->windowName = windowName;
    request->arguments.clear();
    copyAttrMap(arguments, request->arguments);
    request->showErrors = showErrors;
    request->waitFor = waitFor;
    request->requestedAt = now();
    request->waitTimeout = getAttrDouble(CTextString("wait-timeout"));
    if (CError* error = onUpdateTimer())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CWindowOpener::onUpdateTimer()
{
    const double t = now();
    for (std::size_t i = 0; i < mRequests.size();) {
        CRequest& r = *mRequests[i];
        bool done = false;
        if (r.waitFor.empty() || !findObject(r.waitFor)) {
            // Taken out first: opening runs events that may ask again.
            std::unique_ptr<CRequest> taken = std::move(mRequests[i]);
            mRequests.erase(mRequests.begin() + std::ptrdiff_t(i));
            if (CError* error = open(*taken))
                return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
            done = true;
        } else if (t - r.requestedAt > r.waitTimeout) {
            mRequests.erase(mRequests.begin() + std::ptrdiff_t(i));
            done = true;
        }
        if (!done)
            ++i;
    }
    return adjustTimer();
}

CError* CWindowOpener::open(CRequest& r)
{
    auto* parent = dynamic_cast<CView*>(findObject(r.parent));
    if (!parent)
        return nullptr;
    CObject* child = nullptr;
    if (CError* error = parent->createChild(child, r.windowTag, r.windowName, true, &r.arguments, nullptr)) {
        if (!r.showErrors)
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        // Shown to the user in the parent view's error popup instead.
        CView::showErrorPopup(*parent, error, CTextString(), true);
        return nullptr;
    }
    if (!child)
        return nullptr;
    const bool isLocal = child->getAttrBool(CTextString("is-local-popup"));
    const bool isPopup = child->getAttrBool(CTextString("is-popup-window"));
    if (isPopup) {
        CView* root = parent->rootCView() ? parent->rootCView() : parent;
        if (CObject* renderer = findObject(root->getAttrText(CTextString("window")))) {
            CAttrMap args;
            setMapText(args, "opener", parent->getFullName());
            setMapText(args, "popup", child->getFullName());
            if (CError* error = renderer->runEvent(CTextString("popup-changed"), args))
                return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        }
    }
    CAttrMap created;
    setMapInteger(created, "is-local-popup", isLocal || isPopup ? 1 : 0);
    setMapText(created, "window", child->getAttrText(CTextString("window")));
    setMapText(created, "window-tag", r.windowTag);
    // The view that asked for the popup hears of it (popups hang under the
    // outermost root view, but their opener closes them by its next toggle
    // and a text view closes its keyboard on blur); a request that names no
    // opener, or one that is gone, reports to the parent.
    auto* opener = dynamic_cast<CView*>(findObject(getMapText(r.arguments, "opener")));
    CView* told = opener ? opener : parent;
    if (CError* error = told->runEvent(CTextString("popup-created"), created))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CWindowOpener::adjustTimer()
{
    if (mRequests.empty() && mTimer) {
        unlistenObject(mTimer->getFullName(), CTextString("tick"));
        CObject::destroyTree(mTimer);
        mTimer = nullptr;
        return nullptr;
    }
    if (mRequests.empty() || mTimer)
        return nullptr;
    CAttrMap attrs;
    attrs.obtain(CTextString("interval"))->value.setReal(getAttrDouble(CTextString("update-interval")));
    CObject* timer = nullptr;
    if (CError* error = createChild(timer, getAttrText(CTextString("interval-timer-tag")), CTextString("update-timer"),
                                    true, &attrs, nullptr))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    mTimer = timer;
    if (mTimer)
        listenObject(mTimer->getFullName(), CTextString("tick"), CTextString("update-timer"));
    return nullptr;
}

CObject* CWindowOpener::create()
{
    return new CWindowOpener();
}

void CWindowOpener::registerHandlers(CClassRecord& record)
{
    registerObjectClass(record);
    record.addEvent("update-timer", &plainHandlerThunk<CWindowOpener, &CWindowOpener::onUpdateTimer, kHandlerSite<0>>);
}

} // namespace nrv
