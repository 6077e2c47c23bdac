/*
 * Ties module parameter slots to a parameter's audio-side values. addAllocNode links a node into
 * the parameter's list and gives the module a pointer to the values and a first group mask;
 * notifyAllocNodes walks that list for a change and marks the bindings it concerns, until
 * removeAllocNode unlinks the node. Nodes come from the collector's pool, or from the heap for a
 * parameter without a collector.
 */
#include "Audio/Params/CAudioParamAllocNode.h"

#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamAllocDef";

std::int32_t maskOfGroups(std::int32_t groups)
{
    // 3 groups give 7 and 0 groups give 0; from 32 on every bit is set, since a shift by 32 would
    // be undefined.
    if (groups >= 32)
        return -1;
    return std::int32_t((std::uint32_t(1) << std::uint32_t(groups)) - 1u);
}

// The mask bit of one group. A group with no bit of its own (32 or more, or
// a negative number other than the default group) sets every bit, so the
// module re-reads all its groups rather than missing the change.
std::int32_t maskOfGroup(std::int32_t group)
{
    if (group < 0 || group >= 32)
        return -1;
    return std::int32_t(std::uint32_t(1) << std::uint32_t(group));
}

} // namespace

CError* CAudioParamAllocDef::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    paramName = getAttrText(CTextString("param-name"));
    if (paramName.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(), CTextString("Invalid parameter name specified."));
    index = getAttrInt(CTextString("index"));
    if (index < 0)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("Invalid parameter's '%1' index '%2' specified."), paramName, formatInt(index));
    useAllGroups = getAttrBool(CTextString("use-all-groups"));
    useAllElements = getAttrBool(CTextString("use-all-elements"));
    isSmoothUpdate = getAttrBool(CTextString("is-smooth-update"));
    return nullptr;
}

CAudioParamAllocNode* CAudioParam::addAllocNode(const CAudioParamStorage*& values, std::uint8_t* changed,
                                                std::int32_t* groupMask, std::int32_t group, std::int32_t element)
{
    // takeNode takes the pool lock itself, so it runs before the guard below is opened.
    CAudioParamAllocNode* node = collector ? collector->takeNode() : new CAudioParamAllocNode;
    node->param = this;
    node->changed = changed;
    node->groupMask = groupMask;
    node->group = group;
    node->element = element;
    {
        CCriticalSectionLock guard(collector ? collector->poolLock : bindingLock);
        node->next = nullptr;
        node->prev = bindingTail;
        if (bindingTail)
            bindingTail->next = node;
        else
            bindingHead = node;
        bindingTail = node;
    }
    // The starting mask covers what is stored now: with 3 groups, a binding to every group gets 7,
    // one to group 1 gets 2 and one to group 5 gets 0. It is also 0 while no format is set.
    std::int32_t mask = 0;
    if (audio.hasFormatSet()) {
        const std::int32_t groups = audio.getGroupCount();
        if (group == -1)
            mask = maskOfGroups(groups);
        else if (group >= 0 && group < groups && group < 32)
            mask = maskOfGroup(group);
    }
    if (groupMask)
        *groupMask = mask;
    // Points at the live storage, not a copy, so the module must not use it after the parameter is
    // gone.
    values = &audio;
    return node;
}

void CAudioParam::removeAllocNode(CAudioParamAllocNode* node)
{
    if (!node)
        return;
    {
        CCriticalSectionLock guard(collector ? collector->poolLock : bindingLock);
        if (node->prev)
            node->prev->next = node->next;
        else
            bindingHead = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            bindingTail = node->prev;
    }
    // Pool nodes are elements of a block and cannot be deleted one by one, so the collector has to
    // be the same as when the node was taken.
    if (collector)
        collector->returnNode(node);
    else
        delete node;
}

void CAudioParam::notifyAllocNodes(const CAudioParamChange& c)
{
    const bool all = c.group == CAudioParamChange::kFormatGroup;
    for (CAudioParamAllocNode* node = bindingHead; node; node = node->next) {
        if (!all) {
            if (node->group != c.group && node->group != -1 && !(c.format.isSingleGroup && c.group == 0))
                continue;
            // Truncating cuts off what follows the change, so elements behind it are concerned
            // too: for a change of elements 2 and 3, a binding to element 4 is told only if
            // truncate is set.
            if (node->element != -1 && !(c.format.isSingleElement && c.first == 0) &&
                (node->element < c.first || (!c.truncate && node->element >= c.first + c.count)))
                continue;
        }
        if (node->changed)
            *node->changed = 1;
        if (node->groupMask)
            *node->groupMask = all ? -1 : maskOfGroup(c.group);
    }
}

CAudioParamAllocNode* CAudioParamCollector::takeNode()
{
    CCriticalSectionLock guard(poolLock);
    if (!freeNodes) {
        // Blocks double in size; they are freed only with the collector.
        const std::uint32_t n = nodeBlockSize;
        nodeBlockSize *= 2;
        auto* block = new CAudioParamAllocNode[n];
        nodeBlocks.add(block);
        for (std::uint32_t i = 0; i < n; ++i) {
            block[i].next = freeNodes;
            freeNodes = &block[i];
        }
    }
    // The next link is read before the reset below clears it; that reset also wipes what the
    // node's last user left.
    CAudioParamAllocNode* node = freeNodes;
    freeNodes = node->next;
    *node = CAudioParamAllocNode();
    return node;
}

void CAudioParamCollector::returnNode(CAudioParamAllocNode* node)
{
    CCriticalSectionLock guard(poolLock);
    node->next = freeNodes;
    freeNodes = node;
}

} // namespace nrv
