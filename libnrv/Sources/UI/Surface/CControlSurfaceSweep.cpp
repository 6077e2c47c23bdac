/*
 * Adds one temporary band per channel group when a sweep starts and removes them when it ends.
 * begin records in tempPoints what it added, and end works from that record alone, so each begin
 * needs its end before the next one clears the map. The surface's current layer and the two
 * caption titles are borrowed in the same way: saved on the way in, put back on the way out.
 */
#include "UI/Surface/CControlSurfaceSweep.h"

#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurfaceBase.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>
#include <limits>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/Surface/CControlSurfaceSweep";
using S = CControlSurfaceStructs;
} // namespace

CError* CControlSurfaceSweep::init(CControlSurfaceBase* owner)
{
    surface = owner;
    tempFilterMode = owner->getAttrInt(CTextString("temp-point-filter-mode"));
    // With mode -1 the list stays unbound. When no layer has the given name, tempLayer keeps its
    // earlier value, initially 0.
    if (tempFilterMode != -1) {
        groupList.init(owner, CTextString(), CTextString(), owner, CTextString("temp-point-audio-groups"));
        groupList.isRequired = true;
    }
    const std::int32_t layer = owner->findLayerByName(owner->getAttrText(CTextString("temp-point-layer-name")));
    if (layer >= 0)
        tempLayer = layer;
    return nullptr;
}

std::vector<std::int32_t> CControlSurfaceSweep::parseGroups(const CTextStringArray& items)
{
    std::vector<std::int32_t> out;
    for (std::uint32_t i = 0; i < items.count(); ++i) {
        const CTextString& item = items[i];
        // The last semicolon counts, so a name may contain others: "a;b;3" gives group 2. Text
        // that is no number, as in "a;x", gives -1.
        const int at = item.findLast(";");
        if (at < 0)
            continue;
        bool ok = false;
        const int n = item.mid(at + 1).toInt(0, &ok);
        // Groups are numbered from 1; the lowest int has none below it.
        const std::int32_t group = ok && n != std::numeric_limits<int>::min() ? n - 1 : -1;
        // The linear search drops repeats while keeping the order of first appearance.
        if (std::find(out.begin(), out.end(), group) == out.end())
            out.push_back(group);
    }
    return out;
}

CError* CControlSurfaceSweep::begin(double x, double y)
{
    CControlSurfaceBase& s = *surface;
    // This must come first: the group lookups and every addPoint below go by the surface's current
    // layer.
    if (s.isSimpleXYMode) {
        savedLayer = s.currentLayer;
        s.currentLayer = tempLayer;
    }
    tempPoints.clear();
    currentTempPoint = CPointRef{};
    groups.clear();
    if (CValueList* list = groupList.resolve())
        groups = parseGroups(list->values);
    const S::CLayerData* layer = s.layerAt(s.currentLayer);
    // The group the point-count parameter currently shows takes part even when the list leaves it
    // out or there is no list.
    if (layer && layer->param(S::kParamCount)) {
        const std::int32_t g = layer->param(S::kParamCount)->getCurrentGroup();
        if (std::find(groups.begin(), groups.end(), g) == groups.end())
            groups.push_back(g);
    }
    const std::int32_t own = s.getLayerGroup(s.currentLayer);
    // The other groups first, so that the own group's band is added last and
    // stays current.
    for (std::int32_t g : groups) {
        if (g == own)
            continue;
        if (CError* error = s.addPoint(s.currentLayer, x, y, true, g))
            return passError(error, kSourcePath, __LINE__, s.getFullName());
        // A successful addPoint may still leave no band; such a group gets no entry, so end won't
        // try to remove one for it.
        if (!s.lastAddedPoint.isNone())
            tempPoints[g] = s.lastAddedPoint;
    }
    // If the own group takes no part, currentTempPoint stays none and the selection is left as it
    // was.
    if (std::find(groups.begin(), groups.end(), own) != groups.end()) {
        if (CError* error = s.addPoint(s.currentLayer, x, y, true, own))
            return passError(error, kSourcePath, __LINE__, s.getFullName());
        if (!s.lastAddedPoint.isNone()) {
            tempPoints[own] = s.lastAddedPoint;
            currentTempPoint = s.lastAddedPoint;
            if (CControlSurfaceSelection* selection = s.getSelection()) {
                selection->clear(true);
                selection->add(currentTempPoint, false);
            }
        }
    }
    return switchCaptions(true);
}

CError* CControlSurfaceSweep::end()
{
    CControlSurfaceBase& s = *surface;
    // Each distinct band with the groups it was added in (a band index can
    // be the same in several groups).
    std::vector<std::pair<CPointRef, std::vector<std::int32_t>>> bands;
    // With groups 0 and 1 both at (0, 4) and group 2 at (0, 5), this yields two bands: (0, 4) with
    // groups {0, 1} and (0, 5) with {2}.
    for (const auto& [group, ref] : tempPoints) {
        // A named copy: not every compiler lets a lambda capture a binding.
        const CPointRef band = ref;
        auto it = std::find_if(bands.begin(), bands.end(), [&](const auto& b) { return b.first == band; });
        if (it == bands.end())
            bands.push_back({ref, {group}});
        else
            it->second.push_back(group);
    }
    // The bandwidth has to be read before the removal below, while the reference still names the
    // band. Without a current band nothing matches, and tempBandwidth keeps its value.
    for (const auto& band : bands) {
        if (band.first != currentTempPoint)
            continue;
        const S::CLayerData* layer = s.layerAt(band.first.layer);
        if (CUIParam* bw = layer ? layer->param(S::kParamBW) : nullptr)
            tempBandwidth = bw->getValues(band.first.point).v[0];
    }
    for (const auto& [ref, inGroups] : bands)
        if (CError* error = s.removePoint(ref, true, -1, true, &inGroups))
            return passError(error, kSourcePath, __LINE__, s.getFullName());
    tempPoints.clear();
    currentTempPoint = CPointRef{};
    if (CError* error = switchCaptions(false))
        return error;
    if (s.isSimpleXYMode && savedLayer >= 0) {
        s.currentLayer = savedLayer;
        // Back to -1, so that another end without a begin leaves the current layer alone.
        savedLayer = -1;
    }
    return nullptr;
}

CError* CControlSurfaceSweep::switchCaptions(bool toUnits)
{
    CControlSurfaceBase& s = *surface;
    const CTextString title("title");
    const std::pair<const char*, CTextString*> captions[] = {{"label-units-x", &savedTitleX},
                                                             {"label-units-y", &savedTitleY}};
    for (const auto& [attr, saved] : captions) {
        CObject* caption = nullptr;
        if (CError* error = s.findObjectByAttr(CTextString(attr), caption))
            return passError(error, kSourcePath, __LINE__, s.getFullName());
        // Saving and restoring must alternate: a second call with toUnits set would store "Hz" and
        // "dB" as the titles to restore.
        if (toUnits)
            *saved = caption->getAttrText(title);
        // This compares pointers, not text; it holds because attr refers to the very entry of
        // captions being visited.
        const CTextString text = toUnits ? CTextString(attr == captions[0].first ? "Hz" : "dB") : *saved;
        if (CError* error = caption->setAttrText(title, text, true))
            return passError(error, kSourcePath, __LINE__, s.getFullName());
    }
    return nullptr;
}

} // namespace nrv
