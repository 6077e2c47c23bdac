/*
 * Reads the attributes common to process definitions and turns a definition into a running node.
 * The factory method picks the node class, then hands the node to the free set-up function, which
 * configures it, registers its names, puts it in the caller's slot and initialises it. The
 * definition is not changed by this, so one definition can build many nodes.
 */
#include "Audio/Process/CAudioProcessDefBase.h"

#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamRemapDef.h"
#include "Audio/Process/CAudioProcessBase.h"
#include "Audio/Modules/CAudioProcessMB.h"
#include "Audio/Process/CAudioProcessStack.h"
#include "Audio/Process/ProcessNames.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioProcessDefBase";

} // namespace

CError* CAudioProcessDefBase::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    multibandFreqParam = getAttrText(CTextString("multiband-freq-param"));
    multibandCountParam = getAttrText(CTextString("multiband-count-param"));
    stackParam = getAttrText(CTextString("stack-param"));
    isStacked = getAttrBool(CTextString("is-stacked"));
    isSmoothUpdate = getAttrBool(CTextString("is-smooth-update"));
    stackIndexShift = getAttrInt(CTextString("stack-index-shift"));
    // Zero is the lowest shift allowed. The shift is added to the element index of each node set
    // up from this definition.
    if (stackIndexShift < 0)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioProcessDefBase_init_InvalidStackIndexShift Invalid stack index "
                                    "shift value '%1' specified."),
                        formatInt(stackIndexShift));
    isMultiband = getAttrBool(CTextString("is-multiband"));
    isTerminalWhole = getAttrBool(CTextString("is-terminal-whole"));
    isChannelStack = getAttrBool(CTextString("is-channel-stack"));
    isPrototype = getAttrBool(CTextString("is-prototype"));
    isOutOfOrder = getAttrBool(CTextString("is-outoforder"));
    bypassStateId = getAttrInt(CTextString("bypass-state-id"));
    isCompInput = getAttrBool(CTextString("is-comp-input"));
    const CTextString mode = getAttrText(CTextString("input-combo-mode"));
    // An absent or unknown mode falls back to 0, the sum, without an error.
    inputComboMode = mode == "avg" ? 1 : mode == "max" ? 2 : 0;
    return nullptr;
}

// Takes over the node: it is deleted on a filter error, and otherwise ends up in the slot, which
// then holds the only pointer kept here. On a filter error the slot still has its former node,
// because the swap comes later.
CError* setupProcessNode(const CAudioProcessDefBase& def, CAudioProcessBase* node, CAudioProcessBase*& slot,
                         const CTextString* fullName, CAudioProcessEnv* env, std::int32_t group, std::int32_t element,
                         CAudioBufferPool* pool, bool registerAll)
{
    // The shift applies to the element index only: element 2 with a shift of 1 is set up as
    // element 3.
    node->setup(fullName, &def, env, group, element + def.getStackIndexShift(), pool);
    CAudioParamCollector* collector = env ? env->collector : nullptr;
    // Remaps go before the parameters because registerParams skips a name the collector already
    // knows as an alias. Without a collector both are left out, while the filters below are still
    // added.
    if (registerAll && collector) {
        for (std::uint32_t r = 0; r < def.remapCount(); ++r) {
            CTextStringArray remapped;
            def.remap(r)->registerAliases(*fullName, *collector, &remapped);
            for (std::uint32_t p = 0; p < remapped.count(); ++p)
                node->addRemappedName(remapped[p]);
        }
        def.registerParams(*fullName, *collector);
    }
    if (registerAll)
        for (std::uint32_t f = 0; f < def.filterCount(); ++f)
            if (CError* error = node->addParamFilter(def.filterDef(f), def.filterSuffix(f))) {
                delete node;
                return addError(error, kSourcePath, __LINE__, def.getFullName(), sharedEmptyString());
            }
    node->hook();
    // A caller may pass a node that already sits in the slot; the test keeps it from being deleted
    // here. A different old node is disconnected before it is deleted, so that its neighbours keep
    // no link to it.
    if (slot != node) {
        if (slot) {
            slot->disconnectAll();
            delete slot;
        }
        slot = node;
    }
    // Init runs with the node already in the slot, so after an error here the caller still has a
    // node to release.
    if (CError* error = node->init())
        return addError(error, kSourcePath, __LINE__, def.getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CAudioProcessDefBase::instantiate(CAudioProcessBase*& slot, const CTextString* fullName,
                                          CAudioProcessEnv* env, std::int32_t group, std::int32_t element,
                                          CAudioBufferPool* pool, bool noStack, bool noMultiband) const
{
    CAudioProcessBase* node = nullptr;
    // "is-multiband" wins over "is-stacked".
    if (isMultiband && !noMultiband)
        node = new CAudioProcessMB;
    else if (isStacked && !noStack)
        node = new CAudioProcessStack;
    else
        node = createProcess();
    if (!node)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("Audio process of definition '%1' could not be created."), getFullName());
    // With either flag set the node gets no remaps, parameters or filters here, so building an
    // inner node that way does not register the same names again.
    return setupProcessNode(*this, node, slot, fullName, env, group, element, pool, !noStack && !noMultiband);
}

} // namespace nrv
