#pragma once
// What a Wicker plug-in module brings for its editors: the module's UI
// thread ("<module>-ui", X11), the framework's services on it (the X11
// clipboard, the drawn message boxes and file dialogs) and the editor the
// host sees, VSTPlugEditor inside platform::vst2::ThreadedEditor.
#include <platform/gui/UiThread.h>
#include <platform/vst2/AEffEditor.h>

namespace Wicker::Audio::Plugin {
class CAudioPluginSkinGUI;
}

namespace Wicker::Audio::Plugin::VST2 {

/// The module's UI thread, named after the module file ("wrenfold-ui").
platform::gui::ModuleUi& EditorModuleUi();

/// Keeps the graphics libraries the editor brought in (pixman, cairo)
/// loaded after the module is unloaded: their load-time tables are never
/// freed, so each unload would lose them and each load make new ones. Call
/// at module start; any thread.
void KeepGraphicsLibrariesLoaded();

/// On the UI thread: the clipboard of the thread's back end becomes the
/// framework's clipboard, and the drawn message boxes and file dialogs the
/// framework's, once per thread; the clipboard goes back when the thread
/// stops. False off the UI thread.
bool InstallEditorServices();

/// The editor a host sees for gui (owned by the plug-in core, outliving the
/// editor; audioMaster the effect's host callback): every host call runs on the module's UI thread, which the
/// editor keeps running while it lives; host idle ticks reach it (the
/// after-open notice counts them). Null without a gui.
AEffEditor* CreateThreadedEditor(AudioEffect* effect, audioMasterCallback audioMaster, CAudioPluginSkinGUI* gui);

} // namespace Wicker::Audio::Plugin::VST2
