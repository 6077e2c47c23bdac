#pragma once
// nrv::CParamGroupController ("ui:param-group-controller"): the group-wide
// commands over a set of parameter bridges. "copy-group" ("text": the
// copy popup's item, the group number after its last ";") copies every
// bridge's values of the current group to that group; "reset-group" resets
// the current group. Each command is one named undo step ("Group 1 to 2
// copy (UI color)", "Group 1 reset", "UI color (1) reset"); a copy to the
// current group or to no group makes no step. The current group follows
// the group selector's "group-change". Bridges come from the children:
// "bridge" names one, "object" takes every bridge of another controller
// initialised before. Not a view; UI thread.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Core/CTarget.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CParamGroupSelector.h"

#include <memory>
#include <vector>

namespace nrv {

class CParamGroupController : public CObject {
public:
    static CObject* create() { return new CParamGroupController; }
    static void registerClass(CClassRecord& record);

    CError* initChilds() override;
    void unlistenAll() override;

    static constexpr int kParamGroupControllerHandlersLine = __LINE__;
    virtual CError* onGroupChange(CAttrMap& args);
    virtual CError* onCopyGroup(CAttrMap& args);
    virtual CError* onResetGroup();

    /// The undo step names of the commands.
    CTextString copyName(std::int32_t destination);
    CTextString resetName();
    std::int32_t currentGroup() const { return mCurrentGroup; }
    std::size_t bridgeCount() const { return mBridges.size(); }
    /// The bridge a target names now, or null.
    CParamBridge* bridge(std::size_t index) const;
    /// The group number after the last ";" of a popup text, minus one; -1
    /// when it does not read.
    static std::int32_t destinationOf(const CTextString& text);

private:
    /// A bridge reference with its owner and path, copied by other controllers.
    struct Ref {
        CObject* owner = nullptr;
        CTextString path;
        std::unique_ptr<CTarget<CParamBridge*>> target;
    };
    void addBridge(CObject* owner, const CTextString& path);
    CTextString groupName(std::int32_t group);

    std::vector<Ref> mBridges;
    CTarget<CParamGroupSelector*> mGroupSelector;
    CTarget<CAudioInterfaceClient*> mInterfaceClient;
    std::int32_t mCurrentGroup = -1;
};

} // namespace nrv
