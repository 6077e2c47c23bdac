#pragma once
// The temporary band that a Ctrl press on an empty spot of the surface sweeps
// across the spectrum: begin adds one temporary band at the pointer in the
// current layer for each channel group taking part (no undo step), the
// ordinary point drag moves the own group's one, and end removes them all
// again, remembering the own band's bandwidth for the next sweep. While the
// sweep runs the captions named by "label-units-x" and "label-units-y" show
// "Hz" and "dB".
//
// A member of the surface's model; the user-interface thread only.
#include "Core/CTarget.h"
#include "UI/Params/CValueList.h"
#include "UI/Surface/CControlSurfaceStructs.h"

#include <cstdint>
#include <map>
#include <vector>

namespace nrv {

class CControlSurfaceBase;

class CControlSurfaceSweep {
public:
    using CPointRef = CControlSurfaceStructs::CPointRef;

    /// Reads "temp-point-filter-mode" (0 without an integer value), binds
    /// the group list to "temp-point-audio-groups" unless the mode is -1,
    /// and finds the layer "temp-point-layer-name" names (kept when none).
    CError* init(CControlSurfaceBase* owner);
    /// Starts a sweep at a pixel position of the view's area. An error of
    /// the caption lookup comes after the temporary bands were added.
    CError* begin(double x, double y);
    /// Removes the temporary bands and restores the captions (and, in
    /// simple XY mode, the current layer).
    CError* end();

    /// "name;N" items give group N - 1 ("name;" -1); items without ";"
    /// give nothing; each group once.
    static std::vector<std::int32_t> parseGroups(const CTextStringArray& items);

    CControlSurfaceBase* surface = nullptr;
    /// The plain bandwidth of temporary bands; updated at each end.
    double tempBandwidth = 0.5;
    /// The filter type of temporary bands; -1 chosen as for any new band.
    std::int32_t tempFilterMode = -1;
    std::int32_t tempLayer = 0;
    /// The temporary band of each group taking part.
    std::map<std::int32_t, CPointRef> tempPoints;
    CPointRef currentTempPoint;
    std::vector<std::int32_t> groups;
    CTarget<CValueList*> groupList;
    std::int32_t savedLayer = -1;
    CTextString savedTitleX;
    CTextString savedTitleY;

private:
    /// Saves the captions' titles and shows the units, or puts the saved
    /// titles back.
    CError* switchCaptions(bool toUnits);
};

} // namespace nrv
