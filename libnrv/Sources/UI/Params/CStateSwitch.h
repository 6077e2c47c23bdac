#pragma once
// Attribute values (or whole objects) chosen by audio parameters (tag
// "ui:state-switch"). Its "ui:state-data" descendants are the states: an
// "if" condition, the names of their own attributes to apply ("state-attrs")
// to the objects of "state-target", and optionally a run-time template
// ("state-tag") that replaces the switch's "target" objects. After every
// value update of a watched parameter the states whose condition holds are
// applied in order (later ones win); when none holds, the states written
// without "if" are.
//
// Conditions: groups separated by "|" (any holds), conditions by "&" (all
// hold); a condition is "values" (the "bridge" of the switch) or
// "name[element]=values", where name is a bridge's full name, a final "!"
// on the name or a leading "!" on the values negates, and values are
// integers separated by spaces that the parameter's first value, rounded,
// is compared with. Empty parts are dropped ("a==1" is "a=1").
//
// The switch makes one UI parameter (child "ui-param-dynamic") per bridge
// named in a condition and is their update handler.
//
// Threads: the user-interface thread only; no lock.
#include "Core/CObject.h"
#include "Core/CTarget.h"
#include "UI/Params/CUIParamUpdateHandler.h"

#include <memory>
#include <vector>

namespace nrv {

class CUIParam;

class CStateSwitch : public CObject, public CUIParamUpdateHandler {
public:
    struct Condition {
        CTextString name;
        std::int32_t element = 0;
        bool negate = false;
        std::vector<std::int32_t> values;
    };
    struct State {
        std::vector<std::vector<Condition>> groups;
        /// Target list text (space-separated paths) → attribute values.
        CSortedMap<CTextString, CAttrMap*> attrLists;
        CTextString stateTag;
        ~State();
    };

    CStateSwitch() = default;
    CError* initChilds() override;
    void onUIParamCreated(CUIParam* param) override;
    CError* onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count) override;

    /// Parses an "if" text into the state's condition groups; a condition
    /// without a name takes defaultBridge (an error when it is empty).
    static CError* buildExpression(const CTextString& text, const CTextString& defaultBridge, State& state);
    CError* registerState(CObject* object);
    bool evaluateState(const State& state);
    CError* applyStates(bool force);
    CError* applyState(const State& state);
    CError* ensureUIParam(const Condition& condition);
    CError* switchStateTag(const CTextString& tag);

    std::vector<std::unique_ptr<State>> states;
    State defaultState;
    CTextString currentStateTag;
    std::vector<std::unique_ptr<CTarget<CObject*>>> targets;
    CSortedMap<CTextString, CUIParam*> uiParams;
    CTextString defaultBridge;

    static CObject* create() { return new CStateSwitch; }
    static void registerClass(CClassRecord& record);
};

} // namespace nrv
