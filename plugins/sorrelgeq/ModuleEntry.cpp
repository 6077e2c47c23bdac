// The equalizer module: its identity (creator table, resources, factory
// bank, graphics), the editor's factory, its error boxes and the VST2 entry.
#include "Plugin/CAudioWrapperVSTEditor.h"
#include "Plugin/VstModuleEntry.h"
#include "Graphics/NrvGraphicsResources.h"
#include "SorrelGeqCreators.h"
#include "SorrelGeqResources.h"
#include "UI/Window/CErrorMessageBox.h"

namespace {

struct Identity : nrv::CProductIdentity {
    Identity() : nrv::CProductIdentity{"Norvane", "Sorrel GEQ", "VST2", "Audio Plug-Ins", true, nullptr, nullptr}
    {
        creators = sorrelgeq::creators();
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
