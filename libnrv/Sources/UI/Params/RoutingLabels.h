#pragma once
// The routing labels of an audio value list, from plain values: which
// inputs feed each internal channel, the channels' groups, mid/side pairs,
// side-chain sources and mutes, turned into the items of one routing label
// mode. The list gathers the values from its UI parameters; this part only
// computes.
//
// Modes: 0 "full" (rich-text label per active channel: inputs joined by
// "+", "(…)" for several, "m(…)"/"s(…)" for a mid/side pair, ":sc(…)" for a
// side-chain source, then the channel letter in "[SUP]"), 1
// "active-channels" (letters), 2 "active-channel-names" (input names), 3
// "active-groups" and 4 "active-groups-with-channels" (group name ";"
// group number, the current group "[N/A]" when asked), 5
// "active-group-per-channel" (each channel's group or -1).
#include "Core/CTextStringArray.h"

#include <cstdint>
#include <vector>

namespace nrv {

struct RoutingLabelInput {
    /// Names of the inputs ("?" stands for an empty one).
    std::vector<CTextString> inputNames;
    /// Per input: the 1-based internal channel it feeds, 0 none.
    std::vector<double> inRouting;
    /// Per internal channel: its group index.
    std::vector<double> grouping;
    /// Per internal channel: its 1-based mid/side pair, 0 none (empty: no pairs).
    std::vector<double> msPairs;
    /// Per internal channel: the channel feeding its side chain, negative none.
    std::vector<double> sideChain;
    /// Per internal channel: muted when ≥ 0.5.
    std::vector<double> mute;
    /// Per group: its name (modes 3 and 4).
    std::vector<CTextString> groupNames;
    std::int32_t currentGroup = -1;
    bool isShowAllGroups = false;
    bool isDisableCurrent = false;
};

/// Routing label mode of its text; -1 for any other text.
std::int32_t routingLabelModeOf(const CTextString& text);
/// Appends the items of the mode.
void buildRoutingLabels(const RoutingLabelInput& in, std::int32_t mode, CTextStringArray& items);

} // namespace nrv
