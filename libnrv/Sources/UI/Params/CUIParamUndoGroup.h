#pragma once
// A record embedded in a control that changes several UI parameters,
// possibly in several groups, as one undo step: the members' bridges send
// under the group's step, and submit names it after what changed ("gain
// change (Left) (Right)") or removes it when nothing did. After init a step
// is always open.
//
// Threads: the user-interface thread only; the undo data lives in the
// audio side's interface base.
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"
#include "Core/CTextStringArray.h"

#include <cstdint>

namespace nrv {

class CAudioInterfaceClient;
class CUIParam;

class CUIParamUndoGroup {
public:
    CUIParamUndoGroup() = default;
    CUIParamUndoGroup(const CUIParamUndoGroup&) = delete;
    CUIParamUndoGroup& operator=(const CUIParamUndoGroup&) = delete;
    ~CUIParamUndoGroup();

    /// Stores the client and opens a step.
    void init(CAudioInterfaceClient* client);
    /// A bridged UI parameter joins once; its bridge takes the group's step.
    void addParam(CUIParam* param);
    /// Finishes the step (named, or removed when nothing changed) and opens the next.
    void submit(const CTextString& name);
    /// submit with an empty name; the next step merges with later ones.
    void restartMerged();
    /// Removes the step and opens a new one.
    void cancel();

    std::int32_t getUndoId() const { return undoId; }
    std::uint32_t memberCount() const { return members.size(); }

private:
    void finish(const CTextString& name);
    void resetMembers();
    void open(bool merged);

    CSmallArray<CUIParam*, 8> members;
    CAudioInterfaceClient* client = nullptr;
    CSortedMap<CTextString, CTextStringArray*> changedNames;
    std::int32_t undoId = -1;
    bool isSingleGroup = true;
};

} // namespace nrv
