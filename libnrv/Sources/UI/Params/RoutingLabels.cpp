/*
 * Matches a mode's text to its number and builds that mode's label items from plain routing
 * values. buildRoutingLabels() first indexes the input: inputs by channel, channels by mid/side
 * pair, and side-chain sources. It then walks the channels in order and appends items to the
 * caller's array, which it does not clear. Mode 5 has a short loop of its own and returns early,
 * while modes 3 and 4 collect groups during the walk and write them out afterwards. Nothing is
 * kept between calls.
 */
#include "UI/Params/RoutingLabels.h"

#include "Core/NumberText.h"

#include <cmath>
#include <map>

namespace nrv {

namespace {
// The position in this table is the mode number that buildRoutingLabels() tests for, so the order
// must not change.
constexpr const char* kModeNames[] = {"full",
                                      "active-channels",
                                      "active-channel-names",
                                      "active-groups",
                                      "active-groups-with-channels",
                                      "active-group-per-channel"};

// Used for channel and pair numbers, where a value such as 0.9999 must count as 1; truncated()
// would make it 0.
std::int32_t rounded(double v)
{
    return std::int32_t(roundHalfAway(v));
}

// Used for group indexes: 2.9 gives 2, and NaN or infinity gives group 0.
std::int32_t truncated(double v)
{
    return std::isfinite(v) ? std::int32_t(v) : 0;
}

// Channel 0 is "C", channel 1 is "D" and so on.
CTextString letterOf(std::int32_t channel)
{
    CTextString letter;
    letter.appendChar(std::uint32_t('C' + channel));
    return letter;
}

CTextString question(const CTextString& text)
{
    return text.empty() ? CTextString("?") : text;
}
} // namespace

// The comparison runs over the whole table. A result of -1 is harmless to buildRoutingLabels(),
// which then appends nothing.
std::int32_t routingLabelModeOf(const CTextString& text)
{
    for (std::int32_t i = 0; i < std::int32_t(std::size(kModeNames)); ++i)
        if (text == kModeNames[i])
            return i;
    return -1;
}

void buildRoutingLabels(const RoutingLabelInput& in, std::int32_t mode, CTextStringArray& items)
{
    // A channel beyond the end of the mute list counts as unmuted, so an empty list mutes nothing.
    const auto isMuted = [&in](std::int32_t k) { return std::size_t(k) < in.mute.size() && in.mute[k] >= 0.5; };
    std::map<std::int32_t, std::vector<std::int32_t>> channelInputs;
    const std::size_t routed = std::min(in.inputNames.size(), in.inRouting.size());
    for (std::size_t b = 0; b < routed; ++b) {
        // Routing is 1-based, so 0 becomes -1 and is left out. Routing {1, 1, 2} gives channel 0
        // the inputs 0 and 1, and channel 1 the input 2.
        const std::int32_t c = rounded(in.inRouting[b]) - 1;
        if (c >= 0)
            channelInputs[c].push_back(std::int32_t(b));
    }
    std::map<std::int32_t, std::vector<std::int32_t>> pairs;
    for (std::size_t k = 0; k < in.msPairs.size(); ++k) {
        const std::int32_t p = rounded(in.msPairs[k]) - 1;
        // A channel without inputs does not count as a pair member.
        if (p >= 0 && channelInputs.count(std::int32_t(k)))
            pairs[p].push_back(std::int32_t(k));
    }
    // Holds the pair index for the first channel (mid) and the index plus 1000 for the second
    // (side), so pair indexes must stay below 1000. A pair without exactly two fed channels gets
    // no role, and its channels are labelled like unpaired ones.
    std::map<std::int32_t, std::int32_t> pairRole;
    for (const auto& [p, channels] : pairs)
        if (channels.size() == 2) {
            pairRole[channels[0]] = p;
            pairRole[channels[1]] = p + 1000;
        }
    std::map<std::int32_t, std::int32_t> sideChainSource;
    for (std::size_t k = 0; k < in.sideChain.size(); ++k) {
        const std::int32_t s = rounded(in.sideChain[k]);
        // Side-chain sources are already 0-based. A channel naming itself is treated as having no
        // source.
        if (s >= 0 && s != std::int32_t(k) && channelInputs.count(std::int32_t(k)))
            sideChainSource[std::int32_t(k)] = s;
    }
    const auto joined = [&](std::int32_t channel) {
        CTextString text;
        const auto it = channelInputs.find(channel);
        if (it == channelInputs.end())
            return text;
        for (std::size_t i = 0; i < it->second.size(); ++i) {
            if (i)
                text.appendNarrow("+");
            const std::int32_t b = it->second[i];
            text.append(std::size_t(b) < in.inputNames.size() ? question(in.inputNames[b]) : CTextString("?"));
        }
        return text;
    };
    const std::int32_t w = std::int32_t(in.grouping.size());
    // Adds one item for each channel, hidden ones included as -1, so that an item's position
    // remains the channel's index.
    if (mode == 5) {
        for (std::int32_t k = 0; k < w; ++k) {
            const std::int32_t g = truncated(in.grouping[k]);
            const auto it = channelInputs.find(k);
            const bool shown = !isMuted(k) && (g == in.currentGroup || in.isShowAllGroups) &&
                               it != channelInputs.end() && !it->second.empty();
            items.add(formatInt(shown ? g : -1));
        }
        return;
    }
    std::map<std::int32_t, std::int32_t> groupChannels;
    for (std::int32_t k = 0; k < w; ++k) {
        if (isMuted(k))
            continue;
        const std::int32_t g = truncated(in.grouping[k]);
        // The group modes look at all unmuted channels, whatever the current group. emplace()
        // leaves a count already reached as it is.
        if (mode == 3 || mode == 4)
            groupChannels.emplace(g, 0);
        else if (g != in.currentGroup && !in.isShowAllGroups)
            continue;
        CTextString label;
        bool several = false;
        if (const auto role = pairRole.find(k); role != pairRole.end()) {
            // With channels 0 and 1 in pair 0 the roles are 0 and 1000, giving "m(L & R)" and "s(L
            // & R)" for inputs L and R.
            const bool side = role->second > 999;
            const std::vector<std::int32_t>& pair = pairs[side ? role->second - 1000 : role->second];
            label.appendNarrow(side ? "s(" : "m(");
            label.append(joined(pair[0]));
            label.appendNarrow(" & ");
            label.append(joined(pair[1]));
            label.appendNarrow(")");
        } else if (const auto inputs = channelInputs.find(k); inputs != channelInputs.end()) {
            label = joined(k);
            several = inputs->second.size() > 1;
            if (mode == 2)
                for (std::int32_t b : inputs->second)
                    if (std::size_t(b) < in.inputNames.size())
                        items.add(question(in.inputNames[b]));
        }
        if (label.empty())
            continue;
        if (mode == 0) {
            CTextString text;
            // Stays false for a mid/side pair, whose label brings its own parentheses.
            if (several) {
                text.appendNarrow("(");
                text.append(label);
                text.appendNarrow(")");
            } else {
                text = label;
            }
            if (const auto s = sideChainSource.find(k); s != sideChainSource.end()) {
                const CTextString source = joined(s->second);
                if (!source.empty()) {
                    text.appendNarrow(":sc(");
                    text.append(source);
                    text.appendNarrow(")");
                }
            }
            text.appendNarrow("[SUP]");
            text.append(letterOf(k));
            text.appendNarrow("[/SUP]");
            items.add(text);
        } else if (mode == 1) {
            items.add(letterOf(k));
        } else if (mode == 4) {
            ++groupChannels[g];
        }
    }
    if (mode != 3 && mode != 4)
        return;
    const CTextString notAvailable("[N/A]");
    for (const auto& [g, count] : groupChannels) {
        // Mode 4 leaves out groups whose unmuted channels have no inputs; mode 3 keeps them.
        if (mode == 4 && count == 0)
            continue;
        CTextString text = question(std::size_t(g) < in.groupNames.size() && g >= 0 ? in.groupNames[g] : CTextString());
        text.appendNarrow(";");
        text.append(formatInt(g + 1));
        // The first five characters are compared so that a group name already starting with the
        // mark does not get it twice. Group 0 named "Drums" gives "Drums;1", or "[N/A]Drums;1"
        // when marked.
        if (in.isDisableCurrent && g == in.currentGroup && !(text.mid(0, 5) == notAvailable)) {
            CTextString marked(notAvailable);
            marked.append(text);
            text = marked;
        }
        items.add(text);
    }
}

} // namespace nrv
