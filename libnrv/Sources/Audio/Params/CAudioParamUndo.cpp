/*
 * Keeps the undo history as a list of owned steps plus a position that counts the applied ones:
 * steps before it can be undone, steps from it on redone. submitUndoData files a finished step at
 * the position, and setHistoryPos walks the position to a target, writing one step back at each
 * move through applyStep. Whole histories can also be swapped, copied or cleared. Apart from init,
 * deleteHistory and the destructor, the methods take the history lock themselves; applyStep relies
 * on setHistoryPos holding it.
 */
#include "Audio/Params/CAudioParamUndo.h"

#include "Audio/Params/CAudioParamCollector.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamUndo";

} // namespace

CAudioParamUndo::~CAudioParamUndo()
{
    deleteHistory(history);
}

void CAudioParamUndo::deleteHistory(History* h)
{
    if (!h)
        return;
    for (std::uint32_t i = h->steps.size(); i-- > 0;)
        delete h->steps[i];
    delete h;
}

CAudioParamUndo::History* CAudioParamUndo::exchangeHistory(History* incoming)
{
    CCriticalSectionLock guard(lock);
    History* previous = history;
    history = incoming;
    onHistoryChanged();
    return previous;
}

CAudioParamUndo::History* CAudioParamUndo::copyHistory()
{
    CCriticalSectionLock guard(lock);
    if (!history)
        return nullptr;
    auto* copy = new History;
    for (const CAudioParamUndoData* step : history->steps)
        copy->steps.add(step->clone());
    copy->position = history->position;
    return copy;
}

void CAudioParamUndo::clearHistory()
{
    CCriticalSectionLock guard(lock);
    deleteHistory(history);
    history = nullptr;
    onHistoryChanged();
}

CError* CAudioParamUndo::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    setUndoCountMax(getAttrInt(CTextString("undo-count-max")));
    return nullptr;
}

void CAudioParamUndo::submitUndoData(CAudioParamUndoData* step)
{
    if (!step)
        return;
    CCriticalSectionLock guard(lock);
    if (step->snapshotCount() == 0) {
        delete step;
        return;
    }
    if (!history)
        history = new History;
    auto& steps = history->steps;
    // The step before the position keeps its old values and takes the new step's new ones, so 1 to
    // 2 followed by 2 to 3 becomes 1 to 3. Position and names stay as they are, hence no
    // onHistoryChanged.
    if (history->position > 0 && step->mergeable) {
        CAudioParamUndoData* previous = steps[std::uint32_t(history->position - 1)];
        if (previous->mergeable && previous->mergeKey == step->mergeKey && previous->merge(*step)) {
            delete step;
            return;
        }
    }
    // Filing a step ends the redo branch: with 6 steps and position 2, steps 5 down to 2 are
    // deleted, and the size then equals the position.
    while (std::int32_t(steps.size()) > history->position) {
        delete steps[steps.size() - 1];
        steps.removeAt(steps.size() - 1);
    }
    // At the limit the oldest step makes room and the position stays: with a limit of 4 and 4
    // steps, both size and position are 4 before and after.
    if (std::int32_t(steps.size()) >= undoCountMax) {
        delete steps[0];
        steps.removeAt(0);
    } else {
        ++history->position;
    }
    steps.add(step);
    onHistoryChanged();
}

void CAudioParamUndo::getHistory(CTextStringArray& names, std::int32_t& position)
{
    CCriticalSectionLock guard(lock);
    names.clear();
    // This extra first entry makes the position an index into names: 0 is the untouched start, 2
    // is the name of steps[1].
    names.add(CTextString("Undo history start"));
    position = history ? history->position : 0;
    if (history)
        for (CAudioParamUndoData* s : history->steps)
            names.add(s->name);
}

std::int32_t CAudioParamUndo::getLength()
{
    CCriticalSectionLock guard(lock);
    return history ? std::int32_t(history->steps.size()) : 0;
}

void CAudioParamUndo::setHistoryPos(std::int32_t target, bool notify)
{
    CCriticalSectionLock guard(lock);
    if (!history || !collector || target < 0 || target > std::int32_t(history->steps.size()) ||
        target == history->position)
        return;
    // Redo applies the step at the position, undo the one before it. From 1 to 3 redoes steps 1
    // and 2; from 3 to 1 undoes steps 2 and 1, newest first.
    while (history->position < target)
        applyStep(*history->steps[std::uint32_t(history->position++)], false);
    while (history->position > target)
        applyStep(*history->steps[std::uint32_t(--history->position)], true);
    if (notify)
        onHistoryChanged();
}

void CAudioParamUndo::applyStep(CAudioParamUndoData& step, bool undo)
{
    // Each parameter's change leaves its own section, which delivers the
    // host's notification (the automation) there: between begin and end.
    CSmallArray<CAudioParamUndoData::CMovedElement, 8> moved;
    step.collectMoved(*collector, moved);
    for (const auto& m : moved)
        onParamEditBegin(m.param, m.group, m.element);
    if (undo)
        step.undo(*collector);
    else
        step.redo(*collector);
    for (const auto& m : moved)
        onParamEditEnd(m.param, m.group, m.element);
}

} // namespace nrv
