// The equalizer module: its identity, its own object tags and its editor's
// window rows beside the shared audio rows, the editor's factory, its error
// boxes and the VST2 entry.
#include "Audio/Modules/CModMSCoderDef.h"
#include "Audio/Modules/CModRouterDef.h"
#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Filters/CAudioParamFilterBypassMS.h"
#include "Audio/Filters/CAudioParamFilterMB.h"
#include "Audio/Processes/CModFilterFIRDef.h"
#include "Audio/VST/CAudioWrapperVSTEditor.h"
#include "Audio/VST/VstModuleEntry.h"
#include "Core/CClassRecord.h"
#include "NrvGraphicsResources.h"
#include "Other/AudioCreatorTable.h"
#include "SorrelGeqResources.h"
#include "UI/CErrorMessageBox.h"
#include "UI/CWindowCreatorRows.h"

#include <vector>

namespace {

template <typename T>
nrv::CObject* make()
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

struct Identity : nrv::CProductIdentity {
    Identity() : nrv::CProductIdentity{"Norvane", "Sorrel GEQ", "VST2", "Audio Plug-Ins", true, nullptr, nullptr}
    {
        creators = ::creators();
        resources = sorrelgeq::resources();
        sorrelgeq::registerFactoryBank();
        nrvgfx::registerGraphicsResources();
        CAudioWrapperVST::setEditorFactory(&CAudioWrapperVSTEditor::createThreaded);
        CAudioWrapperVSTEditor::keepGraphicsLibrariesLoaded();
        // Errors in a message box on the module's UI thread once it runs.
        nrv::CErrorMessageBox::install([] { return CAudioWrapperVSTEditor::moduleUi().existingThread(); });
    }
};

const nrv::CProductIdentity& identity()
{
    static const Identity value;
    return value;
}

} // namespace

NRV_VST2_MODULE(identity())
