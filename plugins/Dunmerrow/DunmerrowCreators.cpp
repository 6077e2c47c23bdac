#include "DunmerrowCreators.h"

#include "Audio/Params/Converters/CAudioParamConverterBW.h"
#include "Audio/Params/Converters/CAudioParamConverterPercent.h"
#include "Audio/Filters/CAudioFilterBypassGen.h"
#include "Audio/Filters/CAudioFilterHaldenGen.h"
#include "Audio/Filters/CAudioFilterRBJGen.h"
#include "CModDMReverb.h"
#include "CModDenormNoise.h"
#include "CModDualMono.h"
#include "CModFilterIIR.h"
#include "Core/CClassRecord.h"

namespace nrv {
namespace {

const CCreatorTableEntry kTable[] = {
    {"audio:cvt-bw", &CAudioParamConverterBW::create, &registerObjectClass},
    {"audio:cvt-percent", &CAudioParamConverterPercent::create, &registerObjectClass},
    {"audio:fltgen-bypass", &CAudioFilterBypassGen::create, &registerObjectClass},
    {"audio:fltgen-halden", &CAudioFilterHaldenGen::create, &registerObjectClass},
    {"audio:fltgen-rbj", &CAudioFilterRBJGen::create, &registerObjectClass},
    {"audio:modDMReverb", &CModDMReverbDef::create, &registerObjectClass},
    {"audio:modDenormNoise", &CModDenormNoiseDef::create, &registerObjectClass},
    {"audio:modDualMono", &CModDualMonoDef::create, &registerObjectClass},
    {"audio:modFilterIIR", &CModFilterIIRDef::create, &registerObjectClass},
    {nullptr, nullptr, nullptr},
};

// Classes of the equalizer's editor the reverb's definition data never
// names, and the drag response curve. The static palette stays (the
// editor's root view names the palette "editor", looked up as a palette
// object), and so do the line break inside a text view's content and the
// on-screen keyboard's root (value entry opens the keyboard).
const char* const kOmittedSharedTags[] = {
    "ui:button-ok",
    "ui:control-surface",
    "ui:control-surface-layer",
    "ui:drag-modifier",
    "ui:group-label",
    "ui:min-max",
    "ui:ruler",
    "ui:selector-group",
    "ui:textview-auto-scroll",
    "ui:ui-param-converter",
};

} // namespace

const char* const* dunmerrowOmittedSharedTags(std::uint32_t& count)
{
    count = std::uint32_t(sizeof kOmittedSharedTags / sizeof kOmittedSharedTags[0]);
    return kOmittedSharedTags;
}

const CCreatorTableEntry* dunmerrowCreatorTable() { return kTable; }

const CCreatorTableEntry* dunmerrowCreatorRows(std::uint32_t& count)
{
    count = std::uint32_t(sizeof kTable / sizeof kTable[0]) - 1;
    return kTable;
}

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
