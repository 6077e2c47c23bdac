#pragma once
// A colour record (type 5): red, green, blue reals; payload 48 bytes.
#include "Audio/Viz/CAudioVizData.h"

namespace nrv {

class CAudioVizDataRGB : public CAudioVizData {
public:
    CAudioVizDataRGB() : CAudioVizData(kColour) {}
    CError* write(COutputStream& stream) const override;
    CError* read(CInputStream& stream) override;

    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

} // namespace nrv
