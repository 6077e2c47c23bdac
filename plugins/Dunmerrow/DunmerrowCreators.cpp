#include "DunmerrowCreators.h"

#include "Audio/Converters/CAudioParamConverterBW.h"
#include "Audio/Converters/CAudioParamConverterPercent.h"
#include "Audio/Filters/CAudioFilterBypassGen.h"
#include "Audio/Filters/CAudioFilterHaldenGen.h"
#include "Audio/Filters/CAudioFilterRBJGen.h"
#include "CModDMReverb.h"
#include "CModDenormNoise.h"
#include "CModDualMono.h"
#include "CModFilterIIR.h"

namespace nrv {
namespace {

const CCreatorTableEntry kTable[] = {
    {"audio:cvt-bw", &CAudioParamConverterBW::create, nullptr},
    {"audio:cvt-percent", &CAudioParamConverterPercent::create, nullptr},
    {"audio:fltgen-bypass", &CAudioFilterBypassGen::create, nullptr},
    {"audio:fltgen-halden", &CAudioFilterHaldenGen::create, nullptr},
    {"audio:fltgen-rbj", &CAudioFilterRBJGen::create, nullptr},
    {"audio:modDMReverb", &CModDMReverbDef::create, nullptr},
    {"audio:modDenormNoise", &CModDenormNoiseDef::create, nullptr},
    {"audio:modDualMono", &CModDualMonoDef::create, nullptr},
    {"audio:modFilterIIR", &CModFilterIIRDef::create, nullptr},
    {nullptr, nullptr, nullptr},
};

} // namespace

const CCreatorTableEntry* dunmerrowCreatorTable() { return kTable; }

CError* registerDunmerrowCreators()
{
    static bool done = false;
    if (done)
        return nullptr;
    done = true;
    for (const CCreatorTableEntry* e = kTable; e->creator; ++e)
        if (CError* error = registerCreator(CTextString(e->tag), e->creator, &objectClassRecord()))
            return error;
    return nullptr;
}

} // namespace nrv
