/*
 * Applies one group command, copy or reset, to a whole list of parameter bridges. initChilds()
 * fills the list from the children and takes over the selector's group, which later "group-change"
 * events replace. A command gets the interface client, opens one undo entry, hands its id to the
 * bridges in turn and then submits it. The list holds targets that are resolved again at each use,
 * so a bridge that does not resolve is passed over. unlistenAll() empties the list before the base
 * class stops listening.
 */
#include "UI/Controls/CParamGroupController.h"
#include "Core/CHandlerThunk.h"

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset>
constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CParamGroupController.h",
                                    CParamGroupController::kParamGroupControllerHandlersLine + 1 + Offset};
constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CParamGroupController";
} // namespace

void CParamGroupController::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    // The kHandlerSite numbers count declarations below the anchor line in the header: 0 is
    // onGroupChange, 1 onCopyGroup, 2 onResetGroup. Reordering those declarations, or putting a
    // line between them, must change these numbers too.
    record.addArgEvent("group-change",
                       &argHandlerThunk<CParamGroupController, &CParamGroupController::onGroupChange, kHandlerSite<0>>);
    record.addArgEvent("copy-group",
                       &argHandlerThunk<CParamGroupController, &CParamGroupController::onCopyGroup, kHandlerSite<1>>);
    record.addEvent("reset-group",
                    &plainHandlerThunk<CParamGroupController, &CParamGroupController::onResetGroup, kHandlerSite<2>>);
}

void CParamGroupController::addBridge(CObject* owner, const CTextString& path)
{
    Ref ref;
    // The path is resolved with the child that named it as owner, even when another controller
    // copies the reference. The pointer does not own the child.
    ref.owner = owner;
    ref.path = path;
    // The target sits on the heap, so its address holds when mBridges grows and moves its Refs.
    ref.target = std::make_unique<CTarget<CParamBridge*>>();
    ref.target->init(owner, path, CTextString(), nullptr, CTextString());
    ref.target->resolve();
    mBridges.push_back(std::move(ref));
}

CError* CParamGroupController::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    mInterfaceClient.init(this, CTextString(), CTextString(), nullptr, CTextString("interface-client"));
    mInterfaceClient.isRequired = true;
    mGroupSelector.init(this, CTextString(), CTextString(), nullptr, CTextString("group-selector"));
    mGroupSelector.isRequired = true;
    mGroupSelector.listenTargetEvent(CTextString("group-change"), CTextString("group-change"));
    // Reads the starting group directly instead of waiting for a first event; with no selector
    // mCurrentGroup stays -1.
    if (CParamGroupSelector* selector = mGroupSelector.getChecked())
        mCurrentGroup = selector->getGroup();
    for (std::uint32_t i = 0; i < childCount(); ++i) {
        CObject* child = getChild(i);
        // A child with a "bridge" does not have its "object" read, and a child with neither is
        // passed over.
        const CTextString bridgePath = child->getAttrText(CTextString("bridge"));
        if (!bridgePath.empty()) {
            addBridge(child, bridgePath);
            continue;
        }
        const CTextString other = child->getAttrText(CTextString("object"));
        if (other.empty())
            continue;
        // Each Ref is built anew from owner and path, since its unique_ptr target cannot be
        // copied. A name that is not found, or is of another type, adds nothing.
        if (auto* controller = dynamic_cast<CParamGroupController*>(child->findObject(other)))
            for (const Ref& ref : controller->mBridges)
                addBridge(ref.owner, ref.path);
    }
    return nullptr;
}

void CParamGroupController::unlistenAll()
{
    while (!mBridges.empty())
        mBridges.pop_back();
    CObject::unlistenAll();
}

CParamBridge* CParamGroupController::bridge(std::size_t index) const
{
    // An index past the end also gives null, so callers need one test for both cases.
    return index < mBridges.size() ? mBridges[index].target->resolve() : nullptr;
}

CError* CParamGroupController::onGroupChange(CAttrMap& args)
{
    // Groups count from 0 in code and from 1 in texts.
    mCurrentGroup = getMapInteger(args, "index");
    return nullptr;
}

CTextString CParamGroupController::groupName(std::int32_t group)
{
    if (CAudioInterfaceClient* client = mInterfaceClient.getChecked())
        return client->getGroupName(group);
    // With no client the number itself is the name: group 0 reads "1".
    return CTextString::fromInteger(group + 1, 0, 10);
}

std::int32_t CParamGroupController::destinationOf(const CTextString& text)
{
    // The search runs from the end, so earlier semicolons do not matter: "Copy;to;3" leaves "3"
    // and gives 2. With no ";" the whole text is read. "0" and a text that is no number both end
    // as -1, which onCopyGroup() ignores.
    CTextString rest = text;
    for (int i = int(text.length()) - 1; i >= 0; --i)
        if (text.at(std::uint32_t(i)) == ';') {
            rest = text.mid(i + 1);
            break;
        }
    bool ok = false;
    const int n = rest.toInt(0, &ok);
    return ok ? n - 1 : -1;
}

CTextString CParamGroupController::copyName(std::int32_t destination)
{
    CTextString name("Group ");
    name.append(groupName(mCurrentGroup));
    name.appendNarrow(" to ");
    name.append(groupName(destination));
    name.appendNarrow(" copy");
    const CTextString title = getAttrText(CTextString("title"));
    if (!title.empty()) {
        name.appendNarrow(" (");
        name.append(title);
        name.appendNarrow(")");
    }
    return name;
}

CTextString CParamGroupController::resetName()
{
    const CTextString title = getAttrText(CTextString("title"));
    CTextString name;
    if (!title.empty()) {
        name = title;
        name.appendNarrow(" (");
        name.append(groupName(mCurrentGroup));
        name.appendNarrow(") reset");
    } else {
        name = CTextString("Group ");
        name.append(groupName(mCurrentGroup));
        name.appendNarrow(" reset");
    }
    return name;
}

CError* CParamGroupController::onCopyGroup(CAttrMap& args)
{
    const std::int32_t destination = destinationOf(getMapText(args, "text"));
    if (destination < 0 || destination == mCurrentGroup)
        return nullptr;
    CAudioInterfaceClient* client = mInterfaceClient.getChecked();
    if (!client)
        return nullptr;
    // All bridges get the same id, which makes their changes one undo step, so it is submitted
    // after the loop. An id of -1 is not submitted, but the copy still runs.
    const std::int32_t undoId = client->createUndoData(copyName(destination), false, -1);
    for (std::size_t i = 0; i < mBridges.size(); ++i)
        if (CParamBridge* b = bridge(i))
            b->copyGroup(mCurrentGroup, destination, undoId);
    if (undoId != -1)
        client->submitUndoData(undoId, CTextString());
    return nullptr;
}

CError* CParamGroupController::onResetGroup()
{
    CAudioInterfaceClient* client = mInterfaceClient.getChecked();
    if (!client)
        return nullptr;
    // The name is built from mCurrentGroup, the same group the loop then resets.
    const std::int32_t undoId = client->createUndoData(resetName(), false, -1);
    for (std::size_t i = 0; i < mBridges.size(); ++i)
        if (CParamBridge* b = bridge(i))
            b->resetGroup(mCurrentGroup, -1, undoId, false, false);
    if (undoId != -1)
        client->submitUndoData(undoId, CTextString());
    return nullptr;
}

} // namespace nrv
