#pragma once
// A meter record (type 0): two reals; payload 40 bytes.
#include "Audio/Viz/CAudioVizData.h"

namespace nrv {

class CAudioVizDataMeter : public CAudioVizData {
public:
    CAudioVizDataMeter() : CAudioVizData(kMeter) {}
    CError* write(COutputStream& stream) const override;
    CError* read(CInputStream& stream) override;

    double value0 = 0.0;
    double value1 = 0.0;
};

} // namespace nrv
