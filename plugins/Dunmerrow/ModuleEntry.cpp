// The reverb module: its identity, its own object tags and its editor's
// window rows beside the shared audio rows, the editor's factory (the
// editor runs on the module's own UI thread), its error boxes and the VST2
// entry.
#include "Plugin/CAudioWrapperVSTEditor.h"
#include "Plugin/VstModuleEntry.h"
#include "DunmerrowCreators.h"
#include "DunmerrowResources.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Plugin/AudioCreatorTable.h"
#include "UI/Window/CErrorMessageBox.h"
#include "UI/Window/CWindowCreatorRows.h"

#include <vector>

namespace {

const nrv::CCreatorTableEntry* creators()
{
    // The reverb's rows and those of its editor's window layer.
    static const std::vector<nrv::CCreatorTableEntry> rows = [] {
        std::uint32_t count = 0;
        const nrv::CCreatorTableEntry* own = nrv::dunmerrowCreatorRows(count);
        std::vector<nrv::CCreatorTableEntry> all(own, own + count);
        const nrv::CCreatorTableEntry* window = nrv::windowCreatorRows(count);
        all.insert(all.end(), window, window + count);
        return all;
    }();
    std::uint32_t omittedCount = 0;
    const char* const* omitted = nrv::dunmerrowOmittedSharedTags(omittedCount);
    static nrv::CCreatorTable table(rows.data(), std::uint32_t(rows.size()), omitted, omittedCount);
    return table.entries();
}

struct Identity : nrv::CProductIdentity {
    Identity() : nrv::CProductIdentity{"Norvane", "Dunmerrow", "VST2", "Audio Plug-Ins", true, nullptr, nullptr}
    {
        creators = ::creators();
        resources = dunmerrow::resources();
        dunmerrow::registerDataResources();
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
