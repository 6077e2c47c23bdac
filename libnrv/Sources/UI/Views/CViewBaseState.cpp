// The commands that run for a view's events (the states: CViewBaseStates.cpp).
#include "UI/Views/CViewBaseState.h"

#include "Core/CDebugLog.h"
#include "Core/CSharedAttribute.h"
#include "Core/CTextStringArray.h"
#include "UI/Views/CViewCommand.h"
#include "UI/Views/CViewStateData.h"

#include <cstdio>

namespace nrv {

namespace {

// Errors raised here carry this path and the view's full name. runCommand adds such an entry to
// whatever error a command returns, so the chain also shows which view's event led to the failure.
constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewBaseState";

void splitBlanks(const CTextString& text, CTextStringArray& parts)
{
    text.split(parts, ' ', true, true);
}

// Compares addresses only and never looks into a command, so it may be asked about a pointer whose
// command has already been destroyed.
bool contains(const CViewStateData::CCommandList& list, const CViewCommand* command)
{
    for (const CViewCommand* c : list)
        if (c == command)
            return true;
    return false;
}

} // namespace

CViewBaseState::CViewBaseState() = default;
CViewBaseState::~CViewBaseState() = default;

void CViewBaseState::addCommand(const CTextString& event, CViewCommand* command)
{
    // The state data and the event's entry are created on first use. The list is allocated here
    // and freed by removeCommand; the commands in it are only pointed to. Adding a command twice
    // keeps its first position, and it runs once per event.
    auto* entry = ensureStateData().commandsByEvent.obtain(event);
    if (!entry->value)
        entry->value = new CViewStateData::CCommandList();
    if (!contains(*entry->value, command))
        entry->value->add(command);
}

void CViewBaseState::removeCommand(const CTextString& event, CViewCommand* command)
{
    if (!mStateData)
        return;
    auto* entry = mStateData->commandsByEvent.find(event);
    if (!entry)
        return;
    // An entry that exists has a list: addCommand fills it at once, and the code below removes
    // both together. That is why the pointer is used unchecked.
    CViewStateData::CCommandList& list = *entry->value;
    for (std::uint32_t i = 0; i < list.size(); ++i)
        if (list[i] == command) {
            // Removal shifts the later items, and addCommand admits no duplicates, so the search
            // can stop here.
            list.removeAt(i);
            break;
        }
    // The last command takes the list and the entry with it. The list is freed first, while the
    // entry is still there to reach it; the reference above must not be used after that.
    if (list.empty()) {
        delete entry->value;
        mStateData->commandsByEvent.erase(event);
    }
}

CError* CViewBaseState::runCommand(const CTextString& event, CAttrMap* args)
{
    if (!mStateData)
        return nullptr;
    auto* entry = mStateData->commandsByEvent.find(event);
    if (!entry)
        return nullptr;
    // A command may destroy views or commands (its own included), so the run
    // walks a copy and asks the live list before each command.
    const CViewStateData::CCommandList snapshot = *entry->value;
    for (CViewCommand* command : snapshot) {
        // The entry is looked up again each time because the previous command may have erased it.
        // If A removes B, B is still in the copy but is skipped; a command that A adds is not in
        // the copy and first runs with the next event.
        auto* live = mStateData ? mStateData->commandsByEvent.find(event) : nullptr;
        if (!live || !contains(*live->value, command))
            continue;
        // The first failure ends the run: later commands of the same event are not tried.
        if (CError* error = runOneCommand(command, event, args))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    }
    return nullptr;
}

bool CViewBaseState::holdsCommand(const CTextString& event, const CViewCommand* command) const
{
    auto* live = mStateData ? mStateData->commandsByEvent.find(event) : nullptr;
    return live && contains(*live->value, command);
}

// Carries out one command in a fixed order: conditions, events to the targets, state changes,
// attribute set, attribute toggle, shared attribute reset. The first error stops it, and steps
// already done are not undone.
CError* CViewBaseState::runOneCommand(CViewCommand* command, const CTextString& event, CAttrMap* args)
{
    // Every text is read before the first action: an action may destroy the
    // command itself, after which only these copies remain.
    const auto read = [command](const char* name) { return command->getAttrText(CTextString(name)); };
    const CTextString whenSet = read("condition-state-set");
    const CTextString whenUnset = read("condition-state-unset");
    const CTextString runEvent = read("run-event");
    const CTextString runTargets = read("run-event-target");
    const CTextString paramsPath = read("run-event-params");
    const CTextString forward = read("run-event-forward-params");
    const bool bridged = command->getAttrBool(CTextString("is-run-event-bridged"));
    const CTextString setNames = read("set-state");
    const CTextString unsetNames = read("unset-state");
    const CTextString toggleName = read("toggle-state");
    const CTextString statePath = read("state-target");
    const CTextString setAttr = read("set-attr");
    const CTextString setAttrTarget = read("set-attr-target");
    const CTextString setAttrValue = read("set-attr-value");
    const CTextString toggleAttr = read("toggle-attr");
    const CTextString toggleAttrTarget = read("toggle-attr-target");
    const CTextString resetPath = read("reset-shared-attr");

    // Conditions: a guarded command waits for every morph to end.
    const bool morphing = mStateData->isAttrMorphing || mStateData->isVisualMorphing;
    // An unmet condition is no error, so runCommand goes on with the next command. When both
    // conditions are given, both must hold; a command with neither runs even during a morph.
    if (!whenSet.empty() && (!isStateActive(whenSet) || morphing))
        return nullptr;
    if (!whenUnset.empty() && (isStateActive(whenUnset) || morphing))
        return nullptr;

    if (!runEvent.empty()) {
        CTextStringArray targets;
        splitBlanks(runTargets, targets);
        for (std::uint32_t t = 0; t < targets.count(); ++t) {
            // A command that destroyed itself on an earlier target ends here.
            if (!holdsCommand(event, command))
                return nullptr;
            CObject* target = findObject(targets[t]);
            // Built anew for each target, so nothing a receiver changes in its arguments reaches
            // the next one.
            CAttrMap eventArgs;
            // This path is resolved from the command, whereas the targets are resolved from the
            // view. The check above makes the command pointer usable here.
            if (CObject* params = paramsPath.empty() ? nullptr : command->findObject(paramsPath)) {
                for (std::uint32_t c = 0; c < params->childCount(); ++c) {
                    CObject* child = params->getChild(c);
                    if (!(child->getTag() == "ui:param-data"))
                        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                                        CTextString("@nrvstr_CViewBaseState_runCommand_NoParamData Unexpected tag "
                                                    "'%1', expected <param>."),
                                        child->getTag());
                    eventArgs.obtain(child->getAttrText(CTextString("attr")))
                        ->value.setText(child->getAttrText(CTextString("value")));
                }
                const CTextString popupTag = params->getAttrText(CTextString("popup-tag"));
                if (!popupTag.empty())
                    eventArgs.obtain(CTextString("popup-tag"))->value.setText(popupTag);
            }
            // Forwarded values are written last, after the parameters and the popup tag, so they
            // win when names coincide. Names that the incoming event does not carry are left out.
            if (!forward.empty() && args) {
                CTextStringArray names;
                splitBlanks(forward, names);
                for (std::uint32_t n = 0; n < names.count(); ++n)
                    if (auto* given = args->find(names[n]))
                        eventArgs.obtain(names[n])->value.assign(given->value);
            }
            if (target) {
                // A bridged event gives no result back to this code; a direct one returns its
                // error and ends the command.
                if (bridged)
                    CObject::sendBridgedEvent(target, getFullName(), runEvent, eventArgs);
                else if (CError* error = target->runEvent(runEvent, eventArgs))
                    return error;
            } else {
                char line[1024];
                // snprintf cuts the line to the buffer, so long names shorten the log text. A
                // missing target is only logged, and the next one still gets its turn.
                std::snprintf(line, sizeof line, "Target not found: '%s' (command %s)", targets[t].toUtf8().c_str(),
                              event.toUtf8().c_str());
                logLine(line, getFullName());
            }
        }
    }

    // Looked up afresh for each of the three steps, since changing states may alter the tree. A
    // target that is missing or has no states skips the step silently.
    const auto stateTarget = [&]() { return dynamic_cast<CViewBaseState*>(findObject(statePath)); };
    if (!setNames.empty())
        if (CViewBaseState* view = stateTarget())
            NRV_RETURN_IF_ERROR(view->setStates(setNames, false));
    if (!unsetNames.empty())
        if (CViewBaseState* view = stateTarget())
            NRV_RETURN_IF_ERROR(view->unsetStates(unsetNames, false));
    if (!toggleName.empty())
        if (CViewBaseState* view = stateTarget())
            NRV_RETURN_IF_ERROR(view->toggleState(toggleName, false));

    // In contrast to the state target, a path that finds nothing falls back to this view itself.
    const auto targetOrSelf = [&](const CTextString& path) {
        CObject* found = findObject(path);
        return found ? found : static_cast<CObject*>(this);
    };
    if (!setAttr.empty())
        NRV_RETURN_IF_ERROR(targetOrSelf(setAttrTarget)->setAttrText(setAttr, setAttrValue, true));
    if (!toggleAttr.empty()) {
        CObject* target = targetOrSelf(toggleAttrTarget);
        // The present value is read as a boolean and written back as 0 or 1, so a true value of
        // whatever form becomes 0.
        NRV_RETURN_IF_ERROR(target->setAttrInt(toggleAttr, target->getAttrBool(toggleAttr) ? 0 : 1));
    }
    // The reset copies the shared attribute's own "def-value" text into it; a path to another kind
    // of object does nothing.
    if (!resetPath.empty())
        if (auto* shared = dynamic_cast<CSharedAttribute*>(findObject(resetPath)))
            NRV_RETURN_IF_ERROR(shared->storeString(shared->getAttrText(CTextString("def-value"))));
    return nullptr;
}

} // namespace nrv
