#pragma once
// An info record (type 1): a stream string and a number; payload 32 bytes plus the text's bytes.
#include "Audio/Viz/CAudioVizData.h"
#include "Core/CTextString.h"

namespace nrv {

class CAudioVizDataInfo : public CAudioVizData {
public:
    CAudioVizDataInfo() : CAudioVizData(kInfo) {}
    CError* write(COutputStream& stream) const override;
    CError* read(CInputStream& stream) override;

    CTextString text;
    std::int32_t number = 0;
};

} // namespace nrv
