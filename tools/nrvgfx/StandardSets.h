#pragma once
// The image sets every nrv editor shares, each drawn by a small cairo
// program in the flat standard style: frame families (nine pieces: edges,
// corners and centre, entries 0 … 8 from the range start), the check box
// with its "Tick", buttons with their state ranges and glyphs (among them
// the "HR" separator), scroller parts ("VBase", "HBase", "VBar", "HBar"),
// colour-picker gradients, the background texture, the maker's logo, the plain panel tile and the
// rotary knob's strip and shadow (KnobSets.h).
#include "Graphics/CImageSet.h"

#include <vector>

namespace nrvgfx {

struct SetProgram {
    const char* name;
    void (*build)(nrv::CImageSet& set);
};

/// In resource order; each set's resource name is "../../../Gfx/Imagesets/<name>.is".
const std::vector<SetProgram>& standardSets();

} // namespace nrvgfx
