/*
 * Sorts a composite definition's children by type when the definition is loaded, and owns the
 * per-state link lists built on the way. The child objects themselves are only pointed to.
 */
#include "Audio/Process/CAudioProcessDef.h"

#include "Audio/Process/CAudioProcess.h"
#include "Audio/Process/CAudioProcessBypassStateDef.h"
#include "Audio/Process/CAudioProcessLinkDef.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioProcessDef";

} // namespace

// Deletes the lists only; the link definitions in them are borrowed children.
CAudioProcessDef::~CAudioProcessDef()
{
    for (auto* e = links.first(); e; e = links.next(e))
        delete e->value;
}

CError* CAudioProcessDef::initChilds()
{
    if (CError* error = CAudioProcessDefBaseInit::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    autoLinks = getAttrBool(CTextString("is-auto-links"));
    for (std::uint32_t i = 0; i < childCount(); ++i) {
        CObject* child = getChild(i);
        if (auto* def = dynamic_cast<CAudioProcessDefBase*>(child)) {
            childDefs.add(def);
        } else if (auto* link = dynamic_cast<CAudioProcessLinkDef*>(child)) {
            // Links are grouped by state id, and a link without a usable "state-id" lands under
            // -1. The first link of an id creates its list.
            auto* entry = links.obtain(link->getStateId());
            if (!entry->value)
                entry->value = new LinkList;
            entry->value->add(link);
        } else if (auto* state = dynamic_cast<CAudioProcessBypassStateDef*>(child)) {
            bypassStates.add(state);
        }
    }
    return nullptr;
}

CAudioProcessBase* CAudioProcessDef::createProcess() const { return new CAudioProcess; }

} // namespace nrv
