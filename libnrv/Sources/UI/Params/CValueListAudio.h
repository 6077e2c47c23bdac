#pragma once
// A value list filled from the plug-in's audio configuration (tag
// "ui:value-list"), by "mode":
// - "manual": the manual items;
// - "audio-groups": the group names ("?" for an empty one);
// - "audio-curgroup": the name of the current group of "group-selector";
// - "audio-channels": the internal channels as letters from C;
// - "audio-ins": the input names, side-chain inputs in parentheses;
// - "audio-outs": OUT1, OUT2, …;
// - "audio-min-max": "value-count" labels over a range: the texts of the
//   "bridge" parameter's elements, its texts at evenly spaced positions
//   ("format-id" "knob-circle", "automation-string", "normal"), or without
//   a bridge the reals from "min-value" to "max-value" in "format", which
//   must hold exactly one real conversion (flags, width, precision; f, e or
//   g) and otherwise falls back to the plain number;
// - "audio-enum-value": the texts of the bridge parameter's values over its
//   range (or "enum-min-index" … "enum-max-index" with
//   "is-enum-index-mode"); a first text "Reserve" turns the list into
//   numbers, a later one ends it with "is-hide-reserve";
// - "audio-param-values": the texts of the bridge parameter's elements.
// The UI parameters it reads are its own children, bridged to
// "ui.group-names-bridge" and "ui.in-channel-names-bridge" (or the bridges
// "group-names-bridge" and "in-channel-names-bridge" name); while one of
// them is disconnected (or a required one is missing) the list is empty.
// "audio-routing-labels" lists the routing of the inputs to the internal
// channels by "routing-label-mode" (RoutingLabels.h); its optional pair,
// side-chain and mute parameters are made only where such bridges exist.
// Group colours are not shown.
//
// Threads: the user-interface thread only; no lock.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Core/CTarget.h"
#include "UI/Params/CParamGroupSelector.h"
#include "UI/Params/CUIParamUpdateHandler.h"
#include "UI/Params/CValueList.h"

#include <functional>
#include <vector>

namespace nrv {

class CUIParam;

class CValueListAudio : public CValueList, public CUIParamUpdateHandler {
public:
    enum Mode {
        kManual = 0,
        kGroups,
        kCurrentGroup,
        kChannels,
        kInputs,
        kMinMax,
        kOutputs,
        kRoutingLabels,
        kEnumValue,
        kParamValues
    };
    /// Slot kinds of the UI parameters a list reads.
    static constexpr std::int32_t kGroupNamesSlot = 1;
    static constexpr std::int32_t kInputNamesSlot = 2;
    static constexpr std::int32_t kValueSlot = 9;

    struct SlotRecord {
        CUIParam* param = nullptr;
        bool isConnected = false;
    };

    CError* init() override;
    CError* fillValues(CTextStringArray& items) override;
    static constexpr int kValueListAudioHandlersLine = __LINE__;
    virtual CError* attrShowAllGroups(CAttrValue* value);
    virtual CError* attrValueCount(CAttrValue* value);
    virtual CError* onGroupChange(CAttrMap& args);

    void onUIParamCreated(CUIParam* param) override;
    void onUIParamConnected(CUIParam* param) override;
    void onUIParamDisconnected(CUIParam* param) override;
    CError* onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count) override;
    CError* setSlotConnected(CUIParam* param, bool connected);
    void bindGroupSelector();

    /// The text of value in a printf format with exactly one real
    /// conversion; any other format gives the plain number.
    static CTextString formatReal(const CTextString& format, double value);
    /// Whether the format holds exactly one conversion of a real and only that.
    static bool isSingleRealFormat(const CTextString& format);
    /// The enumeration labels of the values lo … hi: numbers when the first
    /// label is "Reserve" (0 left out with the empty value, "n<separator>n"
    /// when both are set), else the labels up to a later "Reserve" when
    /// isHideReserve.
    static void appendEnumLabels(std::int32_t lo, std::int32_t hi,
                                 const std::function<CTextString(std::int32_t)>& label, bool addEmptyValue,
                                 const CTextString& separator, bool isHideReserve, CTextStringArray& items);

    CSortedMap<std::int32_t, SlotRecord> slots;
    std::vector<std::int32_t> requiredSlots;
    bool isReady = true;
    std::int32_t mode = kManual;
    bool isHideReserve = false;
    bool isShowAllGroups = false;
    std::int32_t valueCount = 0;
    std::int32_t currentGroup = -1;
    std::int32_t formatMode = -1;
    std::int32_t routingLabelMode = -1;
    bool isDisableCurrent = false;
    CTextString format;
    double minValue = 0, maxValue = 0;
    CTarget<CAudioInterfaceClient*> interfaceClient;
    CTarget<CParamGroupSelector*> groupSelector;

    static CObject* create() { return new CValueListAudio; }
    static void registerClass(CClassRecord& record);

private:
    CError* createUIParam(const char* name, const CTextString& bridge, bool withGroupSelector);
    CUIParam* slotParam(std::int32_t kind) const;
    /// The element's text in the current group; "?" for an empty one when asked.
    CTextString elementText(std::int32_t kind, std::int32_t element, std::int32_t textMode, bool question) const;
    void fillMinMax(CTextStringArray& items);
    void fillEnumValues(CTextStringArray& items);
    void fillRoutingLabels(CTextStringArray& items, CAudioInterfaceClient& client);
};

} // namespace nrv
