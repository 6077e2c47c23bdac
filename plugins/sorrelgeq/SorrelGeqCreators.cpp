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

// Framework rows the equalizer's definition data never names: the static
// palette (its colours come from the dynamic palette), the drag response
// curve and the reverb's knob with its labels. The line break inside a text
// view's content and the on-screen keyboard's root stay: the text view
// reads its paragraphs from "ui:textview-br" children, and value entry
// opens the keyboard, whose keys need a root that forwards them.
const char* const kOmittedSharedTags[] = {"palette", "ui:drag-modifier", "ui:knob", "ui:knob-labels"};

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
    static nrv::CCreatorTable table(rows.data(), std::uint32_t(rows.size()), kOmittedSharedTags,
                                    std::uint32_t(std::size(kOmittedSharedTags)));
    return table.entries();
}

} // namespace sorrelgeq
