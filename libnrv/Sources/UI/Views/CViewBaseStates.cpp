// The states of a view: which names are active, what the registered state
// objects make of them, and the morphs that carry the view there over time.
#include "Core/CTextStringArray.h"
#include "UI/Views/CViewBaseCtlEvents.h"
#include "UI/Views/CViewBaseState.h"
#include "UI/Views/CViewState.h"
#include "UI/Views/CViewStateData.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewBaseState";

/// The names a state object may not list in "state-attrs": they describe
/// the state itself.
constexpr const char* kReservedNames[] = {"full-name", "state-attrs", "state-name", "duration", "morph-duration"};

bool isReserved(const CTextString& name)
{
    for (const char* reserved : kReservedNames)
        if (name == reserved)
            return true;
    return false;
}

/// A real of the map, 0 when absent or not a number.
double realOf(const CAttrMap& map, const char* name)
{
    double value = 0.0;
    auto* entry = map.find(CTextString(name));
    if (!entry || !entry->value.toReal(value))
        return 0.0;
    return value;
}

/// The text without a final "%" when it has one.
CTextString withoutPercent(const CTextString& text, bool& hadPercent)
{
    hadPercent = text.matchWildcard(CTextString("*%"));
    return hadPercent ? text.mid(0, int(text.length()) - 1) : text;
}

/// value × 10000 rounded half away from zero, as a number with four
/// decimals and "%" (50 gives "50.0000%", 0.5 gives "0.5000%").
CTextString percentText(double value)
{
    const double scaled = value * 10000.0;
    const double rounded = scaled < 0 ? -std::floor(0.5 - scaled) : std::floor(scaled + 0.5);
    const long long units = static_cast<long long>(rounded);
    const unsigned long long magnitude = units < 0 ? 0ull - static_cast<unsigned long long>(units) : units;
    char text[64];
    std::snprintf(text, sizeof text, "%s%llu.%04llu%%", units < 0 ? "-" : "", magnitude / 10000, magnitude % 10000);
    return CTextString(text);
}

} // namespace

CError* CViewBaseState::init()
{
    if (CError* error = CViewBasePlacement::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    const CTextString colorState = getAttrText(CTextString("color-state"));
    const CTextString imageRange = getAttrText(CTextString("image-set-range"));
    if (colorState.empty() && imageRange.empty() && !getAttrBool(CTextString("has-view-states")))
        return nullptr;
    CViewStateData& data = ensureStateData();
    data.baseVisual.colorState.assign(colorState);
    data.baseVisual.imageSetRange.assign(imageRange);
    data.fromVisual.assign(data.baseVisual);
    data.toVisual.assign(data.baseVisual);
    data.nextVisual.assign(data.baseVisual);
    return nullptr;
}

CError* CViewBaseState::initChilds()
{
    if (CError* error = CObject::initChilds())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (CError* error = applyStates(false))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

// ---- the events ------------------------------------------------------------

CError* CViewBaseState::onSetState(CAttrMap& args)
{
    auto* state = args.find(CTextString("state"));
    return state ? setStates(state->value.getText(), false) : nullptr;
}

CError* CViewBaseState::onUnsetState(CAttrMap& args)
{
    auto* state = args.find(CTextString("state"));
    return state ? unsetStates(state->value.getText(), false) : nullptr;
}

CError* CViewBaseState::onTimer()
{
    if (!mStateData)
        return nullptr;
    if (mStateData->isVisualMorphing)
        stepVisualMorph();
    if (mStateData->isAttrMorphing)
        if (CError* error = stepAttrMorphs())
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (mStateData->isVisualMorphing || mStateData->isAttrMorphing)
        return nullptr;
    // A failing "state-ready" keeps the listener: the next frame tries again.
    if (CError* error = runStateReady())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    unlistenRender();
    return nullptr;
}

// ---- active names ----------------------------------------------------------

CViewStateData& CViewBaseState::ensureStateData()
{
    if (!mStateData)
        mStateData = std::make_unique<CViewStateData>();
    return *mStateData;
}

bool CViewBaseState::isStateActive(const CTextString& name) const
{
    return mStateData && mStateData->isActive(name);
}

CError* CViewBaseState::setStates(const CTextString& names, bool immediate)
{
    if (!mStateData || names.empty())
        return nullptr;
    CTextStringArray parts;
    names.split(parts, ' ', true, true);
    for (std::uint32_t i = 0; i < parts.count(); ++i)
        mStateData->activeStates.obtain(parts[i])->value = 1;
    if (CError* error = applyStates(immediate))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CViewBaseState::unsetStates(const CTextString& names, bool immediate)
{
    if (!mStateData || names.empty())
        return nullptr;
    CTextStringArray parts;
    names.split(parts, ' ', true, true);
    for (std::uint32_t i = 0; i < parts.count(); ++i)
        mStateData->activeStates.erase(parts[i]);
    if (CError* error = applyStates(immediate))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CViewBaseState::toggleState(const CTextString& name, bool immediate)
{
    if (!mStateData || name.empty())
        return nullptr;
    // The whole text is one name: a text of several names is never active,
    // so it always sets them all.
    return mStateData->isActive(name) ? unsetStates(name, immediate) : setStates(name, immediate);
}

// ---- state objects ---------------------------------------------------------

CError* CViewBaseState::registerViewState(const CTextString& name, CViewState* state)
{
    CViewStateData& data = ensureStateData();
    data.stateObjects.obtain(name)->value = state;
    CAttrMap collected;
    if (CError* error = addViewState(state, collected))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The view's own values, to fall back to when no active state sets them
    // (always "duration" and "morph-duration" among them).
    for (auto* e = collected.first(); e; e = collected.next(e))
        if (!(e->key == "state-name"))
            data.baseAttrs.obtain(e->key)->value.setText(getAttrText(e->key));
    return nullptr;
}

void CViewBaseState::unregisterViewState(const CTextString& name)
{
    if (mStateData)
        mStateData->stateObjects.erase(name);
}

CError* CViewBaseState::addViewState(CViewState* state, CAttrMap& out)
{
    out.clear();
    const CTextString list = state->getAttrText(CTextString("state-attrs"));
    if (list.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CViewBaseState_addViewState_NoStateAttrs The state-attrs attribute is "
                                    "empty in %1"),
                        state->getFullName());
    CTextStringArray names;
    // Empty parts stay: two blanks in a row name the attribute "".
    list.split(names, ' ', false, true);
    out.obtain(CTextString("duration"))->value.setReal(state->getAttrDouble(CTextString("duration")));
    out.obtain(CTextString("morph-duration"))->value.setReal(state->getAttrDouble(CTextString("morph-duration")));
    for (std::uint32_t i = 0; i < names.count(); ++i) {
        if (isReserved(names[i]))
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CViewBaseState_addViewState_ReservedStateName Reserved attribute "
                                        "name specified in state-attrs in %1"),
                            state->getFullName());
        out.obtain(names[i])->value.setText(state->getAttrText(names[i]));
    }
    return nullptr;
}

// ---- applying --------------------------------------------------------------

CError* CViewBaseState::applyStates(bool immediate)
{
    // Before its children are ready the view only records the names.
    if (!mStateData || getInitStage() < 3)
        return nullptr;
    CViewStateData& data = *mStateData;
    CAttrMap combined;
    copyAttrMap(data.baseAttrs, combined);
    double duration = realOf(combined, "duration");
    double morphDuration = realOf(combined, "morph-duration");
    const CTextString kColorState("color-state");

    CTextString names;
    for (auto* active = data.activeStates.first(); active; active = data.activeStates.next(active)) {
        if (!names.empty())
            names.appendChar(' ');
        names.append(active->key);
        auto* object = data.stateObjects.find(active->key);
        if (!object)
            continue;
        CAttrMap collected;
        if (CError* error = addViewState(object->value, collected))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        // The last active state with an object decides both durations.
        duration = realOf(collected, "duration");
        morphDuration = realOf(collected, "morph-duration");
        for (auto* e = collected.first(); e; e = collected.next(e)) {
            if (e->key == "duration" || e->key == "morph-duration")
                continue;
            if (e->key == kColorState) {
                // "/name" replaces the colour state; any other text extends it.
                const CTextString text = e->value.getText();
                CAttrValue& target = combined.obtain(kColorState)->value;
                if (!text.empty() && text.at(0) == '/') {
                    target.setText(text.mid(1));
                } else {
                    CTextString joined = target.getText();
                    joined.append(text);
                    target.setText(joined);
                }
            } else {
                combined.obtain(e->key)->value.assign(e->value);
            }
        }
    }
    if (immediate)
        duration = morphDuration = 0.0;

    CViewVisualState visual;
    visual.assign(data.fromVisual);
    visual.stateNames.assign(names);
    bool visualChanged = false;
    for (auto* e = combined.first(); e; e = combined.next(e)) {
        const CTextString text = e->value.getText();
        CError* error = nullptr;
        if (e->key == kColorState) {
            visual.colorState.assign(text);
            visualChanged = true;
        } else if (e->key == "image-set-range") {
            visual.imageSetRange.assign(text);
            visualChanged = true;
        } else if (e->key == "opacity") {
            error = startAttrMorph(data.opacityMorph, e->key, text, duration);
        } else if (e->key == "width") {
            error = startAttrMorph(data.widthMorph, e->key, text, duration);
        } else if (e->key == "height") {
            error = startAttrMorph(data.heightMorph, e->key, text, duration);
        } else {
            error = setAttrText(e->key, text, true);
        }
        if (error)
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        // A handler may have torn the record down with the view's states.
        if (!mStateData)
            return nullptr;
    }
    if (visualChanged)
        if (CError* error = startVisualMorph(visual, morphDuration))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

// ---- morphs ----------------------------------------------------------------

double CViewBaseState::stateTime() const
{
    const auto* events = dynamic_cast<const CViewBaseCtlEvents*>(this);
    return events ? events->getTime() : 0.0;
}

double CViewBaseState::easeValue(double a, double b, double t0, double t1) const
{
    const double span = t1 - t0;
    if (span <= 0)
        return b;
    double t = (stateTime() - t0) / span;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * (1 + std::sin(t * std::numbers::pi - std::numbers::pi / 2)) / 2;
}

CError* CViewBaseState::startVisualMorph(const CViewVisualState& visual, double duration)
{
    CViewStateData& data = ensureStateData();
    const double now = stateTime();
    // Idle: the request becomes the target now. While a morph runs it only
    // waits as the next target, taken at the running morph's hand-over.
    if (data.fromVisual.sameAs(data.toVisual)) {
        data.toVisual.assign(visual);
        data.morphStartTime = now;
        data.morphEndTime = now + duration;
    }
    data.nextVisual.assign(visual);
    data.nextMorphDuration = duration;
    data.isVisualMorphing = true;
    stepVisualMorph();
    return settleOrListen();
}

void CViewBaseState::stepVisualMorph()
{
    if (!mStateData)
        return;
    CViewStateData& data = *mStateData;
    if (!data.fromVisual.sameAs(data.toVisual)) {
        data.morphProgress = easeValue(0, 1, data.morphStartTime, data.morphEndTime);
        if (data.morphProgress > 0.95) {
            const double now = stateTime();
            data.fromVisual.assign(data.toVisual);
            data.toVisual.assign(data.nextVisual);
            data.morphStartTime = now;
            data.morphEndTime = now + data.nextMorphDuration;
            data.morphProgress = 0;
        }
    } else {
        data.isVisualMorphing = false;
    }
    invalidate();
}

CError* CViewBaseState::startAttrMorph(CViewAttrMorph& morph, const CTextString& name, const CTextString& target,
                                       double duration)
{
    CViewStateData& data = ensureStateData();
    const double now = stateTime();
    morph.attrName.assign(name);
    morph.isDone = false;
    morph.startTime = now;
    morph.endTime = now + duration;
    const CTextString current = withoutPercent(getAttrText(name), morph.isPercent);
    const CTextString goal = withoutPercent(target, morph.isTargetPercent);
    morph.startValue = current.toReal(0.0);
    morph.endValue = goal.toReal(0.0);
    if (morph.isPercent != morph.isTargetPercent) {
        // A percentage and a plain number have no curve between them: the
        // target's form at once.
        morph.isPercent = morph.isTargetPercent;
        morph.value = morph.endValue;
        morph.isDone = true;
        CError* error =
            morph.isPercent ? setAttrText(name, percentText(morph.value), true) : setAttrDouble(name, morph.value);
        if (error)
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        // Then as after any start: the other morphs step on, and when none
        // runs any more the view is ready now (nothing else would say so).
        if (!mStateData)
            return nullptr;
    }
    data.isAttrMorphing = true;
    if (CError* error = stepAttrMorphs())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return settleOrListen();
}

CError* CViewBaseState::stepAttrMorphs()
{
    if (!mStateData)
        return nullptr;
    mStateData->isAttrMorphing = false;
    for (CViewAttrMorph* morph : {&mStateData->opacityMorph, &mStateData->widthMorph, &mStateData->heightMorph}) {
        bool running = false;
        if (CError* error = stepAttrMorph(*morph, running))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        // A handler may have torn the record down with the view's states.
        if (!mStateData)
            return nullptr;
        if (running)
            mStateData->isAttrMorphing = true;
    }
    return nullptr;
}

CError* CViewBaseState::stepAttrMorph(CViewAttrMorph& morph, bool& running)
{
    if (morph.isDone)
        return nullptr;
    // The smaller of the end and the curve: a rising value follows the
    // curve, a falling one stands at its end from the first step.
    const double eased = easeValue(morph.startValue, morph.endValue, morph.startTime, morph.endTime);
    morph.value = eased < morph.endValue ? eased : morph.endValue;
    if (stateTime() > morph.endTime) {
        morph.value = morph.endValue;
        morph.isDone = true;
    } else {
        running = true;
    }
    CError* error = morph.isPercent ? setAttrText(morph.attrName, percentText(morph.value), true)
                                    : setAttrDouble(morph.attrName, morph.value);
    return error ? addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString()) : nullptr;
}

CError* CViewBaseState::settleOrListen()
{
    if (!mStateData)
        return nullptr;
    if (mStateData->isVisualMorphing || mStateData->isAttrMorphing) {
        listenRender();
        return nullptr;
    }
    if (CError* error = runStateReady())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CViewBaseState::runStateReady()
{
    // A "state-ready" command that sets a state which settles at once runs
    // "state-ready" again from inside itself; a depth per thread ends such
    // a loop with an error instead of the stack.
    thread_local int depth = 0;
    if (depth >= kMaxStateReadyDepth)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CViewBaseState_runStateReady_TooDeep state-ready ran inside itself more "
                                    "than %1 times."),
                        CTextString::fromInteger(kMaxStateReadyDepth, 0, 10));
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } hold(depth);
    return runCommand(CTextString("state-ready"));
}

// ---- the window's frames ---------------------------------------------------

namespace {

CObject* windowOf(const CViewBasePlacement& view)
{
    const CViewBasePlacement* root = view.rootView();
    if (!root)
        return nullptr;
    const CTextString path = root->getAttrText(CTextString("window"));
    return path.empty() ? nullptr : view.findObject(path);
}

} // namespace

void CViewBaseState::listenRender()
{
    if (CObject* window = windowOf(*this))
        listenObject(window->getFullName(), CTextString("render"), CTextString("timer"));
}

void CViewBaseState::unlistenRender()
{
    if (CObject* window = windowOf(*this))
        unlistenObject(window->getFullName(), CTextString("render"));
}

} // namespace nrv
