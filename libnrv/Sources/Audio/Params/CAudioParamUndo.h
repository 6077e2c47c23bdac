#pragma once
// The undo history of parameter changes: steps oldest first and the
// position (steps currently applied). The history lock is taken before any
// change section (undo and redo apply changes under it).
#include "Audio/Params/CAudioParamUndoData.h"
#include "Core/CCriticalSection.h"
#include "Core/CObject.h"
#include "Core/CTextStringArray.h"

namespace nrv {

class CAudioParamUndo : public CObject {
public:
    ~CAudioParamUndo() override;
    /// The base init, then "undo-count-max" (at least 4).
    CError* init() override;
    /// Called with the lock held whenever the visible history changed.
    virtual void onHistoryChanged() {}
    /// Lock held: an edit of one element begins and ends. Undo and redo
    /// bracket each element a step moves, so the host hears an applied step
    /// as it heard the edit; the interface base also calls them for user
    /// gestures. Empty here.
    virtual void onParamEditBegin(CAudioParam*, std::int32_t, std::int32_t) {}
    virtual void onParamEditEnd(CAudioParam*, std::int32_t, std::int32_t) {}

    void setCollector(CAudioParamCollector* owner) { collector = owner; }
    void setUndoCountMax(std::int32_t count) { undoCountMax = count < 4 ? 4 : count; }
    std::int32_t getUndoCountMax() const { return undoCountMax; }

    /// Takes the step over: dropped when empty, merged into the previous
    /// step when both are mergeable with one key, else filed at the position.
    void submitUndoData(CAudioParamUndoData* step);
    /// "Undo history start" and the step names; the position.
    void getHistory(CTextStringArray& names, std::int32_t& position);
    /// Undoes or redoes to the target (0..length); other targets are ignored.
    void setHistoryPos(std::int32_t target, bool notify);
    std::int32_t getLength();

    struct History;
    /// Puts incoming (may be null) in place of the current history and
    /// returns the previous one (the caller owns it); runs onHistoryChanged.
    History* exchangeHistory(History* incoming);
    /// A deep copy of the current history (steps and position), or null
    /// when there is none; the caller owns it.
    History* copyHistory();
    /// Deletes the current history (then onHistoryChanged).
    void clearHistory();
    static void deleteHistory(History* history);

    CCriticalSection& getLock() { return lock; }
    static CObject* create() { return new CAudioParamUndo; }

    struct History {
        CSmallArray<CAudioParamUndoData*, 8> steps;
        std::int32_t position = 0;
    };

private:
    /// Writes one step back (old values for undo) between the edit hooks
    /// of the elements it moves.
    void applyStep(CAudioParamUndoData& step, bool undo);

    CCriticalSection lock;
    CAudioParamCollector* collector = nullptr;
    std::int32_t undoCountMax = 4;
    History* history = nullptr;
};

} // namespace nrv
