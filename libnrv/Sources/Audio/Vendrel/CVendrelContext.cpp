/*
 * Recycles call records through a linked list threaded through the records themselves and owns
 * workspaces looked up by id. A record belongs to its taker until returnCall, so the destructor
 * frees only those on the list.
 */
#include "Audio/Vendrel/CVendrelContext.h"

namespace nrv {

CVendrelContext::~CVendrelContext()
{
    for (auto* e = mSpaces.first(); e; e = mSpaces.next(e))
        delete e->value;
    mSpaces.clear();
    while (Vendrel_call* c = mFree) {
        mFree = c->nextFree;
        delete c;
    }
}

Vendrel_call* CVendrelContext::takeCall()
{
    Vendrel_call* c = mFree;
    if (!c)
        return new Vendrel_call;
    // Unlinked before the reset, which wipes nextFree as well.
    mFree = c->nextFree;
    *c = Vendrel_call{};
    return c;
}

void CVendrelContext::returnCall(Vendrel_call* call)
{
    if (!call)
        return;
    call->nextFree = mFree;
    mFree = call;
}

std::int32_t CVendrelContext::freeCalls() const
{
    std::int32_t n = 0;
    for (const Vendrel_call* c = mFree; c; c = c->nextFree)
        ++n;
    return n;
}

CVendrelContextWorkspace* CVendrelContext::workspace(std::int32_t id) const
{
    auto* e = mSpaces.find(id);
    return e ? e->value : nullptr;
}

void CVendrelContext::setWorkspace(std::int32_t id, CVendrelContextWorkspace* space)
{
    auto* e = mSpaces.obtain(id);
    // Storing the same pointer again must not delete it.
    if (e->value != space)
        delete e->value;
    e->value = space;
}

} // namespace nrv
