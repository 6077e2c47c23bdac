#pragma once
// A spectrum record (type 3): n reals and four extra fields; payload 52 + 8n bytes.
#include "Audio/Viz/CAudioVizData.h"
#include "Core/CSmallArray.h"

namespace nrv {

class CAudioVizDataSpectrum : public CAudioVizData {
public:
    CAudioVizDataSpectrum() : CAudioVizData(kSpectrum) {}
    CError* write(COutputStream& stream) const override;
    CError* read(CInputStream& stream) override;

    CSmallArray<double, 4> values;
    double extra0 = 0.0;
    std::int32_t extra1 = 0;
    std::int32_t extra2 = 0;
    double extra3 = 0.0;
};

} // namespace nrv
