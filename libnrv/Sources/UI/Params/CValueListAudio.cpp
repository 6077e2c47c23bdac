/*
 * Fills a value list from audio data chosen by a mode: group, channel, input or output names, a
 * number range, enumeration labels, parameter texts or routing labels. init checks the mode,
 * records which slots it requires, binds the group selector and interface client where needed and
 * creates the UI parameter children. Those children work in direct mode and are sorted into
 * numbered slots by their short names. Connection changes switch isReady, and value, group and
 * count changes run the base class's updateValues, which calls back into fillValues here.
 */
#include "UI/Params/CValueListAudio.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "Core/NumberText.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/RoutingLabels.h"

#include <cstdio>

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Params/CValueListAudio.h",
                                                          CValueListAudio::kValueListAudioHandlersLine + 1 + Offset};
constexpr const char* kSourcePath = "libnrv/Sources/UI/CValueListAudio";
/// The enumeration bound that stands for "no range".
constexpr std::int32_t kNoRange = 8388608;
/// Most items an enumeration range lists.
constexpr std::int64_t kMaxEnumItems = 4096;

// Ties a child's short name to its slot number. The names given to createUIParam must appear in
// this table, or onUIParamCreated ignores the child.
struct SlotName {
    std::int32_t kind;
    const char* name;
};
constexpr SlotName kSlotNames[] = {
    {0, "ui-param-grouping"},     {1, "ui-param-group-names"}, {2, "ui-param-in-channel-names"},
    {3, "ui-param-in-routing"},   {6, "ui-param-ms-pairs"},    {7, "ui-param-sidechain"},
    {8, "ui-param-channel-mute"}, {9, "ui-param-value"},       {10, "ui-param-group-color"},
};

// The position of a name is the number stored in mode, so the order must agree with the mode
// constants used in the switches.
constexpr const char* kModeNames[] = {"manual",           "audio-groups",      "audio-curgroup", "audio-channels",
                                      "audio-ins",        "audio-min-max",     "audio-outs",     "audio-routing-labels",
                                      "audio-enum-value", "audio-param-values"};

CTextString question(const CTextString& text)
{
    return text.empty() ? CTextString("?") : text;
}
} // namespace

void CValueListAudio::registerClass(CClassRecord& record)
{
    CValueList::registerClass(record);
    record.addAttrHandler("routing-label-show-all-groups",
                          &attrHandlerThunk<CValueListAudio, &CValueListAudio::attrShowAllGroups, kHandlerSite<0>>);
    record.addAttrHandler("value-count",
                          &attrHandlerThunk<CValueListAudio, &CValueListAudio::attrValueCount, kHandlerSite<1>>);
    record.addArgEvent("group-change",
                       &argHandlerThunk<CValueListAudio, &CValueListAudio::onGroupChange, kHandlerSite<2>>);
}

CError* CValueListAudio::init()
{
    if (CError* error = CValueList::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    const CTextString modeText = getAttrText(CTextString("mode"));
    // Stays -1 when no name matches, so a missing or misspelled mode makes init fail.
    mode = -1;
    for (std::int32_t i = 0; i < std::int32_t(std::size(kModeNames)); ++i)
        if (modeText == kModeNames[i])
            mode = i;
    if (mode < 0)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CValueListAudio_init_InvalidMode Invalid value list mode specified: %1"),
                        modeText);
    isHideReserve = getAttrBool(CTextString("is-hide-reserve"));
    const CTextString bridge = getAttrText(CTextString("bridge"));
    // Slots are listed as required before the children are created further down, because a UI
    // parameter announces itself during its own init.
    switch (mode) {
    case kCurrentGroup:
        requiredSlots.push_back(kGroupNamesSlot);
        bindGroupSelector();
        break;
    case kMinMax: {
        format = getAttrText(CTextString("format"));
        maxValue = getAttrDouble(CTextString("max-value"));
        minValue = getAttrDouble(CTextString("min-value"));
        const CTextString id = getAttrText(CTextString("format-id"));
        // With -1 fillMinMax takes the parameter's element texts; 1 and 2 are handed to the bridge
        // as the format for normalized positions.
        formatMode = id == "knob-circle" ? 1 : (id == "automation-string" || id == "normal") ? 2 : -1;
        break;
    }
    case kEnumValue:
    case kParamValues:
        requiredSlots.push_back(kValueSlot);
        break;
    default:
        break;
    }
    if (mode == kRoutingLabels) {
        const CTextString text = getAttrText(CTextString("routing-label-mode"));
        routingLabelMode = routingLabelModeOf(text);
        if (routingLabelMode < 0)
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CValueListAudio_init_InvalidRoutingLabelMode Invalid routing label "
                                        "mode specified: %1"),
                            text);
        isDisableCurrent = getAttrBool(CTextString("routing-label-disable-current"));
        // Routing labels need the input routing, group names, input names and grouping. The pairs,
        // side-chain and mute parameters are optional and so are not listed.
        for (std::int32_t kind : {3, 1, 2, 0})
            requiredSlots.push_back(kind);
        // Modes 3 and 4 do without the selector here; fillRoutingLabels binds it later if the
        // current group is to be disabled.
        if (routingLabelMode != 3 && routingLabelMode != 4)
            bindGroupSelector();
    }
    if (mode == kGroups || mode == kChannels || mode == kInputs || mode == kOutputs || mode == kRoutingLabels) {
        interfaceClient.init(this, CTextString("ui.interface-client"), CTextString(), nullptr, CTextString());
        interfaceClient.isRequired = true;
        // In these modes the client must already be reachable during init, otherwise the list
        // fails to start.
        if (!interfaceClient.resolve())
            return addError(
                nullptr, kSourcePath, __LINE__, getFullName(),
                CTextString(
                    "@nrvstr_CValueListAudio_updateValues_NoInterfaceClient Unable to locate interface client."));
        if (mode == kGroups)
            requiredSlots.push_back(kGroupNamesSlot);
        // Picks the client event that makes the list stale. Inputs, outputs and routing labels all
        // depend on the channel counts and share one event, which is wired to this object's
        // "update-values".
        const char* event = mode == kGroups     ? "update-group-count"
                            : mode == kChannels ? "update-internal-channel-count"
                                                : "update-io-channel-counts";
        interfaceClient.listenTargetEvent(CTextString(event), CTextString("update-values"));
    }
    // The editor's bridges of the names, unless the definitions name others.
    auto bridgeOf = [this](const char* attr, const char* fallback) {
        const CTextString named = getAttrText(CTextString(attr));
        return named.empty() ? CTextString(fallback) : named;
    };
    // The first failure is kept here and reported once after all branches; the routing loop
    // creates nothing more once it is set.
    CError* error = nullptr;
    if (mode == kGroups || mode == kCurrentGroup)
        error = createUIParam("ui-param-group-names", bridgeOf("group-names-bridge", "ui.group-names-bridge"), false);
    else if (mode == kInputs)
        error = createUIParam("ui-param-in-channel-names",
                              bridgeOf("in-channel-names-bridge", "ui.in-channel-names-bridge"), false);
    else if ((mode == kMinMax || mode == kEnumValue || mode == kParamValues) && !bridge.empty())
        error = createUIParam("ui-param-value", bridge, true);
    if (mode == kRoutingLabels) {
        struct Made {
            const char* name;
            const char* attr;
            const char* fallback;
            bool isOptional;
        };
        const Made made[] = {
            {"ui-param-in-channel-names", "in-channel-names-bridge", "ui.in-channel-names-bridge", false},
            {"ui-param-group-names", "group-names-bridge", "ui.group-names-bridge", false},
            {"ui-param-grouping", "grouping-bridge", "ui.grouping-bridge", false},
            {"ui-param-in-routing", "in-routing-bridge", "ui.in-routing-bridge", false},
            {"ui-param-ms-pairs", "ms-pairs-bridge", "ui.ms-pairs-bridge", true},
            {"ui-param-sidechain", "sidechain-bridge", "ui.sidechain-bridge", true},
            {"ui-param-channel-mute", "sidechain-mute-bridge", "ui.sidechain-mute-bridge", true},
        };
        for (const Made& m : made) {
            const CTextString bridge = bridgeOf(m.attr, m.fallback);
            // The optional ones only where the editor has such a bridge.
            if (!error && (!m.isOptional || findObject(bridge)))
                error = createUIParam(m.name, bridge, false);
        }
    }
    if (error)
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Creates a child under the given name, which later decides its slot. Only the value parameter is
// given this list's group selector; the others are created without that attribute.
CError* CValueListAudio::createUIParam(const char* name, const CTextString& bridge, bool withGroupSelector)
{
    CAttrMap attrs;
    setMapText(attrs, "bridge", bridge);
    if (withGroupSelector)
        setMapText(attrs, "group-selector", getAttrText(CTextString("group-selector")));
    CTextString tag = getAttrText(CTextString("ui-param-tag"));
    if (tag.empty())
        tag = CTextString("ui:ui-param");
    // The definitions' run-time template when there is one, else the tag.
    CObject* child = nullptr;
    if (CError* error = createChild(child, tag, CTextString(name), false, nullptr, &attrs))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

void CValueListAudio::bindGroupSelector()
{
    groupSelector.init(this, CTextString(), CTextString(), nullptr, CTextString("group-selector"));
    groupSelector.isRequired = true;
    // The selector's event triggers onGroupChange. The current group is also read at once, so the
    // first build need not wait for an event; without a selector currentGroup keeps its value.
    groupSelector.listenTargetEvent(CTextString("group-change"), CTextString("group-change"));
    if (CParamGroupSelector* selector = groupSelector.getChecked())
        currentGroup = selector->getGroup();
}

void CValueListAudio::onUIParamCreated(CUIParam* param)
{
    const CTextString name = param->getShortName();
    for (const SlotName& s : kSlotNames)
        if (name == s.name) {
            // A later child with the same short name takes over the slot. The connection state is
            // read now, so a parameter that is already connected counts without a further event.
            SlotRecord& record = slots.obtain(s.kind)->value;
            record.param = param;
            record.isConnected = param->checkConnected();
            return;
        }
}

void CValueListAudio::onUIParamConnected(CUIParam* param)
{
    // The direct-mode operation returns nothing, so the error can't be passed up; it is logged
    // and, being owned here, deleted.
    if (CError* error = setSlotConnected(param, true)) {
        logError(error);
        delete error;
    }
}

void CValueListAudio::onUIParamDisconnected(CUIParam* param)
{
    if (CError* error = setSlotConnected(param, false)) {
        logError(error);
        delete error;
    }
}

CError* CValueListAudio::onUIParamUpdate(CUIParam*, std::int32_t, std::int32_t)
{
    // A change to one element still rebuilds the whole list; the base class suppresses the
    // notification if the texts stay the same.
    if (CError* error = updateValues())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CValueListAudio::setSlotConnected(CUIParam* param, bool connected)
{
    // While a required slot has no parameter yet, the list is not ready and nothing is rebuilt.
    for (std::int32_t kind : requiredSlots)
        if (!slots.find(kind)) {
            isReady = false;
            return nullptr;
        }
    // Looks at all filled slots, not just the required ones, so an optional parameter that exists
    // but is disconnected also keeps the list from being ready.
    auto allConnected = [this] {
        for (auto* e = slots.first(); e; e = slots.next(e))
            if (!e->value.isConnected)
                return false;
        return true;
    };
    const bool before = allConnected();
    for (auto* e = slots.first(); e; e = slots.next(e))
        if (e->value.param == param)
            e->value.isConnected = connected;
    const bool after = allConnected();
    isReady = after;
    // Rebuilds only when the overall state flips. With two slots, the first connection leaves it
    // false and does nothing, the second turns it true and fills the list, and a later
    // disconnection empties it. isReady is set before, as fillValues reads it.
    if (before != after)
        if (CError* error = updateValues())
            return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CValueListAudio::attrShowAllGroups(CAttrValue* value)
{
    bool show = false;
    // An unreadable value counts as false. Before init stage 3 the flag is just stored, and the
    // first build picks it up.
    if (!value || !value->toBoolean(show))
        show = false;
    if (show == isShowAllGroups)
        return nullptr;
    isShowAllGroups = show;
    return getInitStage() >= 3 ? updateValues() : nullptr;
}

CError* CValueListAudio::attrValueCount(CAttrValue* value)
{
    std::int32_t n = 0;
    // An unreadable count becomes 0, for which fillMinMax lists nothing.
    if (!value || !value->toInteger(n))
        n = 0;
    if (n == valueCount)
        return nullptr;
    valueCount = n;
    return getInitStage() >= 3 ? updateValues() : nullptr;
}

CError* CValueListAudio::onGroupChange(CAttrMap& args)
{
    bool ok = false;
    // A missing or malformed index means no group, held as -1; the current-group mode then shows
    // "?".
    std::int32_t index = parseInt(getMapText(args, "index"), &ok);
    if (!ok)
        index = -1;
    if (index == currentGroup)
        return nullptr;
    currentGroup = index;
    if (CError* error = updateValues())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CUIParam* CValueListAudio::slotParam(std::int32_t kind) const
{
    const auto* e = slots.find(kind);
    return e ? e->value.param : nullptr;
}

CTextString CValueListAudio::elementText(std::int32_t kind, std::int32_t element, std::int32_t textMode,
                                         bool withQuestion) const
{
    CTextString text;
    // A slot without a parameter yields empty text, or "?" when withQuestion is set, so a list
    // keeps its length while names are absent.
    if (CUIParam* param = slotParam(kind))
        param->getText(element, text, textMode);
    return withQuestion ? question(text) : text;
}

// Accepts a text only if it consumes exactly one double, since formatReal passes it to snprintf as
// the format. "%.1f dB" passes; "%d", "%f %f" and "%*f" fail, and so does "100%%", which has no
// conversion at all. Flags, width and precision are skipped in the order printf expects them.
bool CValueListAudio::isSingleRealFormat(const CTextString& text)
{
    int conversions = 0;
    const std::uint32_t n = text.length();
    for (std::uint32_t i = 0; i < n; ++i) {
        if (text.at(i) != '%')
            continue;
        // Steps onto the character after the percent sign; a text that ends there is rejected.
        if (++i >= n)
            return false;
        // A doubled percent sign prints itself and takes no argument, so it is not counted.
        if (text.at(i) == '%')
            continue;
        while (i < n &&
               (text.at(i) == '-' || text.at(i) == '+' || text.at(i) == ' ' || text.at(i) == '#' || text.at(i) == '0'))
            ++i;
        while (i < n && text.at(i) >= '0' && text.at(i) <= '9')
            ++i;
        if (i < n && text.at(i) == '.') {
            ++i;
            while (i < n && text.at(i) >= '0' && text.at(i) <= '9')
                ++i;
        }
        if (i >= n || !(text.at(i) == 'f' || text.at(i) == 'e' || text.at(i) == 'g'))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

CTextString CValueListAudio::formatReal(const CTextString& text, double value)
{
    char out[128];
    CTextString narrow(text);
    // Narrowed before the check, so that the characters tested are the ones snprintf reads. A text
    // that fails the check falls back to "%g".
    narrow.narrow();
    // Width and precision are bounded by the buffer: snprintf cuts the text.
    if (isSingleRealFormat(narrow) && narrow.length() < 100) {
        std::snprintf(out, sizeof out, narrow.narrowChars(), value);
    } else {
        std::snprintf(out, sizeof out, "%g", value);
    }
    return CTextString(out);
}

void CValueListAudio::fillMinMax(CTextStringArray& items)
{
    const std::int32_t n = valueCount;
    CUIParam* param = slotParam(kValueSlot);
    for (std::int32_t i = 0; i < n; ++i) {
        // Spreads the items evenly over 0 to 1: five items give 0, 0.25, 0.5, 0.75 and 1, so with
        // limits -12 and 12 the second is -6. A single item takes the middle, which also avoids
        // dividing by zero.
        const double f = n == 1 ? 0.5 : double(i) / double(n - 1);
        if (param && formatMode == -1) {
            // Here the item number is the element index, and the position f is not used.
            items.add(elementText(kValueSlot, i, 0, false));
        } else if (param) {
            CTextString text;
            // A disconnected parameter still adds an item, with empty text, so the count stays at
            // valueCount.
            if (param->checkConnected() && param->getBridge())
                param->getBridge()->normalizedToText(text, f, 0, formatMode);
            items.add(text);
        } else {
            items.add(formatReal(format, minValue + (maxValue - minValue) * f));
        }
    }
}

// Lists either the parameter's elements between two index attributes or the labels of its
// whole-number values between minimum and maximum. Long ranges are shortened from the top: 0 to
// 9999 becomes 0 to 4095.
void CValueListAudio::fillEnumValues(CTextStringArray& items)
{
    CUIParam* param = slotParam(kValueSlot);
    if (!param)
        return;
    const bool indexMode = getAttrBool(CTextString("is-enum-index-mode"));
    std::int32_t lo = 0, hi = 0;
    if (indexMode) {
        lo = getAttrInt(CTextString("enum-min-index"));
        hi = getAttrInt(CTextString("enum-max-index"));
    } else {
        lo = std::int32_t(roundHalfAway(param->getMinValue(0)));
        hi = std::int32_t(roundHalfAway(param->getMaxValue(0)));
    }
    // Lists nothing without a range or when the upper bound is not above the lower, so a range of
    // one value is empty too. The difference is taken in 64 bits because two 32-bit bounds can
    // overflow it.
    if (hi == kNoRange || std::int64_t(hi) - lo <= 0)
        return;
    // A range from outside data is bounded before anything is listed.
    if (std::int64_t(hi) - lo >= kMaxEnumItems)
        hi = std::int32_t(std::int64_t(lo) + kMaxEnumItems - 1);
    if (indexMode) {
        // The 64-bit counter can step past the largest 32-bit bound, so the loop ends there as
        // well.
        for (std::int64_t a = lo; a <= hi; ++a)
            items.add(elementText(kValueSlot, std::int32_t(a), 0, false));
        return;
    }
    // While disconnected the bridge is null and the labels come out empty, but the number of items
    // is kept.
    CParamBridge* bridge = param->checkConnected() ? param->getBridge() : nullptr;
    appendEnumLabels(
        lo, hi,
        [bridge](std::int32_t a) {
            CTextString text;
            if (bridge)
                bridge->valueToText(text, double(a), 0, 0);
            return text;
        },
        addEmptyValue, separator, isHideReserve, items);
}

// Chooses between labels and plain numbers by the first label. If that is "Reserve", the values
// are listed as numbers. Otherwise the labels are listed, and with isHideReserve the list ends at
// the first later "Reserve": "A", "B", "Reserve", "C" gives "A" and "B".
void CValueListAudio::appendEnumLabels(std::int32_t lo, std::int32_t hi,
                                       const std::function<CTextString(std::int32_t)>& label, bool addEmptyValue,
                                       const CTextString& separator, bool isHideReserve, CTextStringArray& items)
{
    const CTextString reserve("Reserve");
    if (label(lo) == reserve) {
        for (std::int64_t a = lo; a <= hi; ++a) {
            // The "---" entry added by the base class takes the place of value 0.
            if (a == 0 && addEmptyValue)
                continue;
            CTextString text = formatInt(std::int32_t(a));
            // The number is doubled around the separator so that it survives the cut in
            // updateValues: with "/", 3 becomes "3/3", displayed as "3" and kept whole in
            // fullValues.
            if (!separator.empty() && addEmptyValue) {
                text.append(separator);
                text.append(formatInt(std::int32_t(a)));
            }
            items.add(text);
        }
        return;
    }
    for (std::int64_t a = lo; a <= hi; ++a) {
        CTextString text = label(std::int32_t(a));
        if (a > lo && isHideReserve && text == reserve)
            return;
        items.add(text);
    }
}

// Copies all that the labels depend on into a plain input record and leaves the choice of labels
// to buildRoutingLabels.
void CValueListAudio::fillRoutingLabels(CTextStringArray& items, CAudioInterfaceClient& client)
{
    RoutingLabelInput in;
    const auto values = [this](std::int32_t kind, bool onlyConnected) {
        std::vector<double> out;
        CUIParam* param = slotParam(kind);
        // For the optional slots a missing or disconnected parameter gives an empty vector. The
        // routing and grouping values are read without asking for a connection.
        if (!param || (onlyConnected && !param->checkConnected()))
            return out;
        for (std::int32_t e = 0; e < param->getElementCount(); ++e)
            out.push_back(param->getValues(e).v[0]);
        return out;
    };
    // The number of input names follows the client's input count, while the group names below
    // follow the element count of their parameter.
    for (std::int32_t i = 0; i < client.inputCount; ++i)
        in.inputNames.push_back(elementText(kInputNamesSlot, i, 0, true));
    in.inRouting = values(3, false);
    in.grouping = values(0, false);
    in.msPairs = values(6, true);
    in.sideChain = values(7, true);
    in.mute = values(8, true);
    if (CUIParam* names = slotParam(kGroupNamesSlot))
        for (std::int32_t g = 0; g < names->getElementCount(); ++g)
            in.groupNames.push_back(elementText(kGroupNamesSlot, g, 0, true));
    // Modes 3 and 4 need the current group only to disable it. The binding is tried again at each
    // build until the selector resolves, and must precede the read of currentGroup.
    if ((routingLabelMode == 3 || routingLabelMode == 4) && isDisableCurrent && !groupSelector.resolve())
        bindGroupSelector();
    in.currentGroup = currentGroup;
    in.isShowAllGroups = isShowAllGroups;
    in.isDisableCurrent = isDisableCurrent;
    buildRoutingLabels(in, routingLabelMode, items);
}

CError* CValueListAudio::fillValues(CTextStringArray& items)
{
    if (!isReady) {
        // Also drops the fixed items that updateValues has already added, so a list that is not
        // ready is empty, without even "---".
        items.clear();
        return nullptr;
    }
    CAudioInterfaceClient* client = nullptr;
    // The cases below that use client rely on this test for a non-null pointer; a new mode that
    // reads it must be added here and to the matching test in init. If the client is gone, only
    // the fixed items remain.
    if (mode == kGroups || mode == kChannels || mode == kInputs || mode == kOutputs || mode == kRoutingLabels) {
        client = interfaceClient.resolve();
        if (!client)
            return nullptr;
    }
    switch (mode) {
    case kManual:
        return CValueList::fillValues(items);
    case kGroups:
        for (std::int32_t g = 0; g < client->groupCount; ++g)
            items.add(elementText(kGroupNamesSlot, g, 0, true));
        break;
    case kCurrentGroup:
        items.add(currentGroup == -1 ? CTextString("?") : elementText(kGroupNamesSlot, currentGroup, 0, true));
        break;
    case kChannels:
        // Letters start at C, and the 24th is Z; the limit stops the names from running past the
        // alphabet.
        for (std::int32_t c = 0; c < client->internalChannelCount && c < 24; ++c) {
            CTextString letter;
            letter.appendChar(std::uint32_t('C' + c));
            items.add(letter);
        }
        break;
    case kInputs: {
        const std::int32_t sideChains = client->sideChainInputCount;
        for (std::int32_t i = 0; i < client->inputCount; ++i) {
            CTextString name = elementText(kInputNamesSlot, i, 0, true);
            // The side-chain inputs are the last ones: with 4 inputs, 2 of them side-chain, the
            // names at 2 and 3 are put in parentheses.
            if (i >= client->inputCount - sideChains) {
                CTextString wrapped("(");
                wrapped.append(name);
                wrapped.appendNarrow(")");
                name = wrapped;
            }
            items.add(name);
        }
        break;
    }
    case kMinMax:
        fillMinMax(items);
        break;
    case kOutputs:
        for (std::int32_t o = 0; o < client->outputCount; ++o) {
            // Outputs are numbered from 1, so index 0 reads "OUT1".
            CTextString name("OUT");
            name.append(formatInt(o + 1));
            items.add(name);
        }
        break;
    case kEnumValue:
        fillEnumValues(items);
        break;
    case kRoutingLabels:
        fillRoutingLabels(items, *client);
        break;
    case kParamValues:
        // Lists one text per element, read with text mode 1 where the other modes use 0.
        if (CUIParam* param = slotParam(kValueSlot))
            for (std::int32_t e = 0; e < param->getElementCount(); ++e)
                items.add(elementText(kValueSlot, e, 1, false));
        break;
    default:
        break;
    }
    return nullptr;
}

} // namespace nrv
