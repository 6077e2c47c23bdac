#include "SorrelGeqCreators.h"

#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Filters/CAudioParamFilterBypassMS.h"
#include "Audio/Filters/CAudioParamFilterMB.h"
#include "Audio/Modules/CModMSCoderDef.h"
#include "Audio/Modules/CModRouterDef.h"
#include "Audio/Processes/CModFilterFIRDef.h"
#include "Core/CClassRecord.h"
#include "Plugin/AudioCreatorTable.h"
#include "UI/Window/CWindowCreatorRows.h"

#include <iterator>
#include <vector>

namespace sorrelgeq {
namespace {

template <typename T> nrv::CObject* make()
{
    return new T;
}

const nrv::CCreatorTableEntry kEqualizerRows[] = {
    {"audio:fltgen-firspline", &nrv::CAudioFilterFIRSplineGen::create, &nrv::registerObjectClass},
    {"audio:modFilterFIR", &nrv::CModFilterFIRDef::create, &nrv::registerObjectClass},
    {"audio:modMSCoder", &nrv::CModMSCoderDef::create, &nrv::registerObjectClass},
    {"audio:modRouter", &nrv::CModRouterDef::create, &nrv::registerObjectClass},
    {"audio:param-filter-bypass-ms", &make<nrv::CAudioParamFilterBypassMSDef>, &nrv::registerObjectClass},
    {"audio:param-filter-mb", &make<nrv::CAudioParamFilterMBDef>, &nrv::registerObjectClass},
};

} // namespace

const nrv::CCreatorTableEntry* creators()
{
    // The equalizer's rows and those of its editor's window layer.
    static const std::vector<nrv::CCreatorTableEntry> rows = [] {
        std::vector<nrv::CCreatorTableEntry> all(std::begin(kEqualizerRows), std::end(kEqualizerRows));
        std::uint32_t count = 0;
        const nrv::CCreatorTableEntry* window = nrv::windowCreatorRows(count);
        all.insert(all.end(), window, window + count);
        return all;
    }();
    static nrv::CCreatorTable table(rows.data(), std::uint32_t(rows.size()));
    return table.entries();
}

} // namespace sorrelgeq
