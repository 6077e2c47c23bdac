/*
 * Sets attributes on other objects, and can replace objects by ones of another tag, depending on
 * the integer values of parameters. initChilds walks the object's own tree, turns the
 * "ui:state-data" objects it finds into states with parsed conditions, provides UI parameters for
 * the bridges the conditions name, and applies the first result. After that, a UI parameter update
 * evaluates all states again and applies those that hold, or the default state if none does.
 * uiParams links the conditions to their live values, while targets and currentStateTag track the
 * objects that a tag change rebuilds.
 */
#include "UI/Params/CStateSwitch.h"

#include "Core/CDebugLog.h"
#include "Core/NumberText.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CUIParam.h"

#include <cstdio>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CStateSwitch";

// Empty parts are dropped by default, so doubled separators do no harm and an empty text gives no
// parts, which callers test through count().
CTextStringArray splitAt(const CTextString& text, char separator, bool skipEmpty = true)
{
    CTextStringArray parts;
    text.split(parts, std::uint32_t(separator), skipEmpty, true);
    return parts;
}

// These attributes belong to the state object itself, so they cannot also be listed for passing on
// to a target.
bool isReservedName(const CTextString& name)
{
    for (const char* reserved : {"full-name", "if", "state-attrs", "state-tag", "state-target"})
        if (name == reserved)
            return true;
    return false;
}
} // namespace

// The maps are allocated with new in registerState and owned by the state, so they are freed here.
CStateSwitch::State::~State()
{
    for (auto* e = attrLists.first(); e; e = attrLists.next(e))
        delete e->value;
}

void CStateSwitch::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
}

CError* CStateSwitch::initChilds()
{
    const CTextStringArray paths = splitAt(getAttrText(CTextString("target")), ' ');
    for (std::uint32_t i = 0; i < paths.count(); ++i) {
        // Each target lives in its own heap object, so its address stays the same while the vector
        // grows.
        auto target = std::make_unique<CTarget<CObject*>>();
        target->init(this, paths[i], CTextString(), nullptr, CTextString());
        target->isRequired = true;
        targets.push_back(std::move(target));
    }
    // Must be read before registerState, since buildExpression uses it for conditions that name no
    // bridge.
    defaultBridge = getAttrText(CTextString("bridge"));
    // The UI parameters are children made here: they are added before the
    // base stage, which leaves an object read-only in a tree without shared
    // definitions.
    if (CError* error = registerState(this))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Forced, because applyStates otherwise ignores calls made this early in the object's
    // initialization.
    if (CError* error = applyStates(true))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// The key is the bridge's full name. ensureUIParam and evaluateState search this map with the
// condition's name, stripped of its "!" and element marks.
void CStateSwitch::onUIParamCreated(CUIParam* param)
{
    if (CParamBridge* bridge = param ? param->getBridge() : nullptr)
        uiParams.obtain(bridge->getFullName())->value = param;
}

CError* CStateSwitch::onUIParamUpdate(CUIParam*, std::int32_t, std::int32_t)
{
    if (CError* error = applyStates(false))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Parses groups joined by "|", of which one must hold, each made of conditions joined by "&",
// which must all hold. With the default bridge "amp", "mode[1]!=2 3|4" gives two groups: element 1
// of "mode" is neither 2 nor 3, or element 0 of "amp" is 4. Values are integers separated by
// spaces, and any one of them matches.
CError* CStateSwitch::buildExpression(const CTextString& text, const CTextString& defaultBridge, State& state)
{
    const CTextStringArray groups = splitAt(text, '|');
    if (groups.count() == 0)
        return NRV_NEW_ERROR(CTextString("@nrvstr_CStateSwitch_buildExpression_CondGroupsEmpty Condition group list "
                                         "cannot be empty: '%1'"),
                             text);
    for (std::uint32_t g = 0; g < groups.count(); ++g) {
        state.groups.emplace_back();
        const CTextStringArray conditions = splitAt(groups[g], '&');
        if (conditions.count() == 0)
            return NRV_NEW_ERROR(
                CTextString("@nrvstr_CStateSwitch_buildExpression_CondsEmpty Condition list cannot be empty: '%1'"),
                groups[g]);
        for (std::uint32_t c = 0; c < conditions.count(); ++c) {
            Condition condition;
            // Since empty parts are dropped, "=4" leaves a single side and is read like "4",
            // against the default bridge.
            const CTextStringArray sides = splitAt(conditions[c], '=');
            CTextString valuePart;
            if (sides.count() == 1) {
                if (defaultBridge.empty())
                    return NRV_NEW_ERROR(CTextString(
                        "@nrvstr_CStateSwitch_buildExpression_NoDefBridge Default bridge name is not set."));
                condition.name = defaultBridge;
                valuePart = sides[0].trim();
            } else if (sides.count() == 2) {
                condition.name = sides[0].trim();
                valuePart = sides[1].trim();
            } else {
                return NRV_NEW_ERROR(
                    CTextString("@nrvstr_CStateSwitch_buildExpression_BadSyntax Invalid 'if' attribute syntax."));
            }
            CTextString& name = condition.name;
            // In "mode[1]!=2" the split at "=" leaves the "!" at the end of the name, so it has to
            // come off before the brackets are read.
            if (!name.empty() && name.at(name.length() - 1) == '!') {
                condition.negate = true;
                name = name.mid(0, int(name.length()) - 1).trim();
            }
            const int open = name.indexOf('[');
            const int close = open >= 0 ? name.indexOf(']', open + 1) : -1;
            // Without a closing bracket the name is kept whole. Otherwise everything from "[" on
            // is cut off, and an index that does not parse counts as element 0.
            if (open >= 0 && close > open) {
                bool ok = false;
                const std::int32_t element = parseInt(name.mid(open + 1, close - open - 1).trim(), &ok);
                condition.element = ok ? element : 0;
                name = name.mid(0, open).trim();
            }
            // "a!=1" and "a=!1" mean the same. Using both marks still negates once; they do not
            // cancel out.
            if (!valuePart.empty() && valuePart.at(0) == '!') {
                condition.negate = true;
                valuePart = valuePart.mid(1).trim();
            }
            const CTextStringArray values = splitAt(valuePart, ' ');
            if (values.count() == 0)
                return NRV_NEW_ERROR(
                    CTextString("@nrvstr_CStateSwitch_buildExpression_ValuesEmpty Value list cannot be empty: '%1'"),
                    conditions[c]);
            for (std::uint32_t v = 0; v < values.count(); ++v) {
                // The "!" applies to the whole list, so "1 !2" is refused. Reading the first
                // character is valid because splitAt has dropped empty values.
                if (values[v].at(0) == '!')
                    return NRV_NEW_ERROR(CTextString("@nrvstr_CStateSwitch_buildExpression_NotNotAllowed The '!' sign "
                                                     "is only allowed before the list of values: '%1'"),
                                         valuePart);
                bool ok = false;
                const std::int32_t value = parseInt(values[v], &ok);
                if (!ok)
                    return NRV_NEW_ERROR(
                        CTextString("@nrvstr_CStateSwitch_buildExpression_InvalidValue Invalid integer value '%1'"),
                        values[v]);
                condition.values.push_back(value);
            }
            state.groups.back().push_back(std::move(condition));
        }
    }
    return nullptr;
}

// Conditions on the same bridge share one UI parameter. This method does not add to uiParams
// itself; the entry is made by onUIParamCreated.
CError* CStateSwitch::ensureUIParam(const Condition& condition)
{
    if (uiParams.find(condition.name))
        return nullptr;
    CParamBridge* bridge = nullptr;
    if (CError* error = findObjectChecked(condition.name, bridge))
        return passError(error, kSourcePath, __LINE__, getFullName());
    CAttrMap attrs;
    setMapText(attrs, "bridge", bridge->getFullName());
    setMapText(attrs, "element", CTextString("{*/^ element}"));
    // Hands on the switch's own group selector, so that the conditions are read from the same
    // group the selector shows.
    setMapText(attrs, "group-selector", getAttrText(CTextString("group-selector")));
    // The definitions' run-time template when there is one, else the tag.
    CObject* child = nullptr;
    if (CError* error =
            createChild(child, CTextString("ui:ui-param"), CTextString("ui-param-dynamic"), false, nullptr, &attrs))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Visits the object first and then its children, so states are stored in tree order, which is also
// the order they are applied in. Other objects are only walked through.
CError* CStateSwitch::registerState(CObject* object)
{
    if (object->getTag() == "ui:state-data") {
        const CTextString condition = object->getAttrText(CTextString("if"));
        const CTextString tag = object->getAttrText(CTextString("state-tag"));
        const CTextString target = object->getAttrText(CTextString("state-target"));
        const CTextString names = object->getAttrText(CTextString("state-attrs"));
        CAttrMap collected;
        const CTextStringArray listed = splitAt(names, ' ', false);
        for (std::uint32_t i = 0; i < listed.count(); ++i) {
            if (isReservedName(listed[i]))
                return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                                CTextString("@nrvstr_CStateSwitch_registerState_ReservedStateName Reserved attribute "
                                            "name specified in state-attrs in %1"),
                                object->getFullName());
            if (listed[i].empty())
                continue;
            collected.obtain(listed[i])->value.setText(object->getAttrText(listed[i]));
        }
        // A state must change something: attributes, the tag or both.
        if (names.empty() && tag.empty())
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CStateSwitch_registerState_NoStateAttrs Both state-attrs and "
                                        "state-tag are empty in %1"),
                            object->getFullName());
        // Objects without "if" all merge into defaultState, where a later tag or attribute value
        // replaces an earlier one. Each object with a condition gets a state of its own.
        State* state = &defaultState;
        if (!condition.empty()) {
            states.push_back(std::make_unique<State>());
            state = states.back().get();
            if (CError* error = buildExpression(condition, defaultBridge, *state))
                return addError(error, kSourcePath, __LINE__, object->getFullName(), sharedEmptyString());
            for (const auto& group : state->groups)
                for (const Condition& c : group)
                    if (CError* error = ensureUIParam(c))
                        return passError(error, kSourcePath, __LINE__, object->getFullName());
        }
        if (!tag.empty())
            state->stateTag = tag;
        // The key is the whole "state-target" text, which may hold several paths; applyState
        // splits it. Default entries with the same text share one map.
        auto* list = state->attrLists.obtain(target);
        if (!list->value)
            list->value = new CAttrMap;
        for (auto* e = collected.first(); e; e = collected.next(e))
            list->value->obtain(e->key)->value.assign(e->value);
    }
    // Children made here while registering (the UI parameters) hold no states.
    const std::uint32_t count = object->childCount();
    // The count is taken before the loop so that children added meanwhile are not visited; the
    // second test guards against the list getting shorter.
    for (std::uint32_t i = 0; i < count && i < object->childCount(); ++i)
        if (CError* error = registerState(object->getChild(i)))
            return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Stops at the first group that holds. A state without groups never holds, but defaultState, which
// has none, is not evaluated here.
bool CStateSwitch::evaluateState(const State& state)
{
    for (const auto& group : state.groups) {
        bool holds = true;
        for (const Condition& c : group) {
            auto* e = uiParams.find(c.name);
            if (!e) {
                CTextString name(c.name);
                name.narrow();
                char line[1024];
                // The name is cut to 900 characters, which leaves room in the 1024-byte line for
                // the fixed text and the terminator.
                std::snprintf(line, sizeof line, "No UIParam for %.*s", int(name.length() > 900 ? 900 : name.length()),
                              name.narrowChars());
                logLine(line, getFullName());
                continue;
            }
            // Rounded before comparing, so a parameter at 1.9999 matches the value 2. Only slot 0
            // of the element counts.
            const std::int32_t v = std::int32_t(roundHalfAway(e->value->getValues(c.element).v[0]));
            bool listed = false;
            for (std::int32_t value : c.values)
                listed = listed || value == v;
            // The condition fails when both flags agree. For "not 2 or 3", a value of 3 is listed
            // and negated, so it fails; a value of 5 is not listed, so it holds.
            if (listed == c.negate) {
                holds = false;
                break;
            }
        }
        if (holds)
            return true;
    }
    return false;
}

// All states that hold are applied, and where two set the same attribute the later one wins.
// Nothing is undone when a state stops holding: an attribute returns to its former value only if
// the default state or another holding state sets it.
CError* CStateSwitch::applyStates(bool force)
{
    if (!force && getInitStage() <= 3)
        return nullptr;
    // The selection is finished before anything is applied, so attributes set by one state cannot
    // change which others take part in this round.
    std::vector<const State*> holding;
    for (const auto& state : states)
        if (evaluateState(*state))
            holding.push_back(state.get());
    if (holding.empty())
        holding.push_back(&defaultState);
    for (const State* state : holding)
        if (CError* error = applyState(*state))
            return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CStateSwitch::applyState(const State& state)
{
    // The tag comes first because switching destroys and recreates the targets; attributes set
    // before that would be lost with the old objects.
    if (!state.stateTag.empty())
        if (CError* error = switchStateTag(state.stateTag))
            return passError(error, kSourcePath, __LINE__, getFullName());
    for (auto* e = state.attrLists.first(); e; e = state.attrLists.next(e)) {
        const CTextStringArray paths = splitAt(e->key, ' ');
        for (std::uint32_t i = 0; i < paths.count(); ++i) {
            CObject* target = nullptr;
            if (CError* error = findObjectChecked(paths[i], target))
                return passError(error, kSourcePath, __LINE__, getFullName());
            // setAttrs works on a copy, so the stored list stays intact for the next path and the
            // next update.
            CAttrMap copy;
            copyAttrMap(*e->value, copy);
            if (CError* error = target->setAttrs(copy, true))
                return passError(error, kSourcePath, __LINE__, getFullName());
        }
    }
    return nullptr;
}

CError* CStateSwitch::switchStateTag(const CTextString& tag)
{
    // States are applied again on every parameter update, so without this test the targets would
    // be rebuilt each time, even when the tag stays the same.
    if (tag == currentStateTag)
        return nullptr;
    for (auto& target : targets) {
        CObject* object = target->resolve();
        if (!object) {
            target->getChecked();
            continue;
        }
        CObject* parent = object->getParent();
        if (!parent)
            continue;
        // The name and the parent are fetched while the object still exists. The replacement takes
        // the same short name under the same parent, so paths to it keep working.
        const CTextString name = object->getShortName();
        CObject::destroyTree(object);
        CObject* created = nullptr;
        if (CError* error = parent->createChild(created, tag, name, true))
            return passError(error, kSourcePath, __LINE__, getFullName());
        // Bound again because the object it referred to is gone; the next switch has to find the
        // new one.
        target->init(this, created->getFullName(), CTextString(), nullptr, CTextString());
        target->isRequired = true;
    }
    // Recorded only after the loop has finished, so a switch that fails on the way is tried again
    // at the next update instead of being taken as done.
    currentStateTag = tag;
    return nullptr;
}

} // namespace nrv
