// The order of the hover events when the pointer moves between views.
#include "UI/Views/CViewHoverChain.h"

#include "UI/Views/CView.h"

#include <vector>

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewHoverChain";
/// A chain of pending moves that keep asking for new ones ends here.
constexpr int kMaxPendingMoves = 64;

} // namespace

CView* CViewHoverChain::resolve(const CTextString& name) const
{
    // An object that is found but is not a view also gives null.
    return name.empty() ? nullptr : dynamic_cast<CView*>(mAnchor.findObject(name));
}

CView* CViewHoverChain::hoverView() const
{
    return mChain.count() ? resolve(mChain[0]) : nullptr;
}

CError* CViewHoverChain::setHover(CView* view)
{
    // An event handler that moves the hover ends up here. Only the name is stored, and a later
    // request overwrites an earlier one. A null view is stored as the empty name, which resolves
    // to null again and clears the hover.
    if (mBusy) {
        mPending = true;
        mPendingName = view ? view->getFullName() : CTextString();
        return nullptr;
    }
    for (int round = 0; round < kMaxPendingMoves; ++round) {
        if (CError* error = move(view))
            return addError(error, kSourcePath, __LINE__, sharedEmptyString(), sharedEmptyString());
        if (!mPending)
            return nullptr;
        mPending = false;
        view = resolve(mPendingName);
    }
    return nullptr;
}

CError* CViewHoverChain::move(CView* view)
{
    if (mChain.count() ? hoverView() == view : !view)
        return nullptr;
    // The flag is cleared by the destructor, so the early returns for failing events release it
    // too. Otherwise every later setHover would only be queued.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(mBusy);
    // The old view may be destroyed by an event below, so this pointer is only compared; the
    // events reach the view by name.
    const CView* oldTop = hoverView();
    const CTextString oldTopName = mChain.count() ? mChain[0] : CTextString();
    const CTextString viewName = view ? view->getFullName() : CTextString();

    // The new chain; views already hovered stay, the others are entered.
    CTextStringArray oldChain;
    for (std::uint32_t i = 0; i < mChain.count(); ++i)
        oldChain.add(mChain[i]);
    CTextStringArray newChain;
    std::vector<CTextString> entered;
    // Views found in both chains are taken out of oldChain, so what remains there is what gets
    // left. Moving from A to its sibling B under P and R leaves A in oldChain and puts B in
    // entered. The events are then exit A, enter B, top-exit P and R, exit-top A, enter-top B.
    for (CView* v = view; v; v = v->parentCView()) {
        const CTextString name = v->getFullName();
        newChain.add(name);
        bool kept = false;
        for (std::uint32_t k = 0; k < oldChain.count(); ++k)
            if (oldChain[k] == name) {
                oldChain.removeAt(k);
                kept = true;
                break;
            }
        // A disabled view gets no event here but has already joined the new chain, so the next
        // move treats it as hovered.
        if (!kept && !v->isDisabledInTree())
            entered.push_back(name);
        // Bounds the walk, which would not end if the parent links formed a loop.
        if (newChain.count() > 4096)
            break;
    }
    // The chain is replaced before any event runs, so a handler that asks for hoverView gets the
    // new view.
    mChain.clear();
    for (std::uint32_t i = 0; i < newChain.count(); ++i)
        mChain.add(newChain[i]);

    // Each event resolves its view anew: an earlier one may have removed it.
    const auto run = [this](const CTextString& name, const char* event) -> CError* {
        CView* v = resolve(name);
        return v ? v->runEvent(CTextString(event)) : nullptr;
    };
    for (std::uint32_t i = 0; i < oldChain.count(); ++i)
        NRV_RETURN_IF_ERROR(run(oldChain[i], "mouse-exit"));
    for (const CTextString& name : entered)
        NRV_RETURN_IF_ERROR(run(name, "mouse-enter"));
    // Starts at 1 to pass over the innermost view. Ancestors that stayed hovered get this event as
    // well.
    for (std::uint32_t i = 1; i < newChain.count(); ++i)
        NRV_RETURN_IF_ERROR(run(newChain[i], "mouse-top-exit"));
    if (view != oldTop) {
        // With nothing hovered before, the name is empty and run does nothing.
        NRV_RETURN_IF_ERROR(run(oldTopName, "mouse-exit-top"));
        NRV_RETURN_IF_ERROR(run(viewName, "mouse-enter-top"));
    }
    return nullptr;
}

} // namespace nrv
