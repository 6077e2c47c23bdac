#include "Wicker/Audio/Plugin/VST2/VSTEditorModule.h"

#include "Wicker/Audio/Plugin/VST2/VSTPlugEditor.h"
#include "WickerExt/VSTPlugin/IEditorHostScale.h"
#include "Wicker/GUI/CDrawnMessageBoxService.h"
#include "Wicker/System/CSystemClipboard.h"

#include <platform/gui/x11/X11Backend.h>
#include <platform/os/ModulePath.h>
#include <platform/os/SharedLibrary.h>
#include <platform/vst2/AudioEffect.h>
#include <platform/vst2/ThreadedEditor.h>

#include <cstdio>
#include <memory>
#include <string>

namespace Wicker::Audio::Plugin::VST2 {
namespace {

std::string ModuleName() {
  // The module file's stem: "/…/wrenfold.so" gives "wrenfold".
  std::string path = platform::os::modulePath(reinterpret_cast<const void*>(&ModuleName));
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos)
    path = path.substr(slash + 1);
  const std::size_t dot = path.find('.');
  if (dot != std::string::npos)
    path = path.substr(0, dot);
  return path.empty() ? std::string("wicker") : path;
}

/// Counts the instance for the module's UI thread from before the shim is
/// made until after it is gone (its destructor deletes the editor on that
/// thread, so the thread must still run then).
struct CUiInstance {
  CUiInstance() { EditorModuleUi().retainInstance(); }
  ~CUiInstance() { EditorModuleUi().releaseInstance(); }
};

class CThreadedPlugEditor : private CUiInstance,
                            public platform::vst2::ThreadedEditor,
                            public WickerExt::VSTPlugin::IEditorHostScale {
public:
  CThreadedPlugEditor(AudioEffect* effect, audioMasterCallback audioMaster, std::unique_ptr<VSTPlugEditor> editor)
      : CThreadedPlugEditor(effect, audioMaster, editor.get(), std::move(editor)) {}

  /// On the UI thread, waiting for it as the host's editor calls do.
  bool SetHostScale(double scale) override {
    platform::gui::UiThread* thread = uiThread();
    if (thread == nullptr)
      return false;
    VSTPlugEditor* editor = mEditor;
    return thread->callFromHost([editor, scale] { editor->SetHostScale(scale); }, kHostCallLimit);
  }

private:
  static constexpr std::chrono::milliseconds kHostCallLimit{10000};
  // By reference: the pointer is read before the editor moves.
  CThreadedPlugEditor(AudioEffect* effect, audioMasterCallback audioMaster, VSTPlugEditor* inner,
                      std::unique_ptr<VSTPlugEditor>&& editor)
      : ThreadedEditor(effect, EditorModuleUi(), std::move(editor),
                       [effect, audioMaster](VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
                         return audioMaster != nullptr
                                    ? audioMaster(effect->getAeffect(), opcode, index, value, ptr, opt)
                                    : VstIntPtr(0);
                       }),
        mEditor(inner) {}
  /// Owned by the threaded editor, deleted on the UI thread when it goes.
  VSTPlugEditor* mEditor;
};

/// The editor's calls install the services first (on the UI thread).
class CServicedPlugEditor : public VSTPlugEditor {
public:
  using VSTPlugEditor::VSTPlugEditor;
  bool getRect(ERect** rect) override {
    InstallEditorServices();
    return VSTPlugEditor::getRect(rect);
  }
  bool open(void* ptr) override {
    InstallEditorServices();
    return VSTPlugEditor::open(ptr);
  }
};

} // namespace

platform::gui::ModuleUi& EditorModuleUi() {
  static platform::gui::ModuleUi module(ModuleName(), []() -> std::unique_ptr<platform::gui::Backend> {
    std::string error;
    auto backend = platform::gui::X11Backend::open(platform::gui::X11Options::fromEnvironment(), error);
    if (!backend)
      std::fprintf(stderr, "%s: %s\n", ModuleName().c_str(), error.c_str());
    return backend;
  });
  return module;
}

void KeepGraphicsLibrariesLoaded() {
  // When loaded with the module: no new reference, only the flag. Bound on
  // their first call (lmx_bind_lazily), they are not loaded yet here, and
  // the binding keeps them loaded for the rest of the process.
  for (const char* name : {"libpixman-1.so.0", "libcairo.so.2"})
    platform::os::pinLoadedLibrary(name);
}

bool InstallEditorServices() {
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  if (thread == nullptr)
    return false;
  // One installation per UI thread: a thread started after the last
  // instance went installs its own.
  static thread_local bool installed = false;
  if (installed)
    return true;
  installed = true;
  System::InstallDrawnMessageBoxService();
  if (platform::gui::Clipboard* clipboard = thread->backend().clipboard()) {
    auto installation = std::make_shared<System::CSystemClipboard::CInstallation>(*clipboard);
    thread->setStopHook([installation]() mutable { installation.reset(); });
  }
  return true;
}

AEffEditor* CreateThreadedEditor(AudioEffect* effect, audioMasterCallback audioMaster, CAudioPluginSkinGUI* gui) {
  if (effect == nullptr || gui == nullptr)
    return nullptr;
  // The size requests go back through the shim, which knows how the host
  // takes them from the UI thread; the shim exists only after the editor.
  auto shim = std::make_shared<platform::vst2::ThreadedEditor*>(nullptr);
  // The scale of the display the editor shows on: Xft.dpi / 96.
  auto editor = std::make_unique<CServicedPlugEditor>(
      effect, gui,
      [shim](int width, int height) {
        if (*shim != nullptr)
          (*shim)->callHost(audioMasterSizeWindow, width, height);
      },
      [] { return platform::gui::displayScale(); });
  auto* threaded = new CThreadedPlugEditor(effect, audioMaster, std::move(editor));
  *shim = threaded;
  return threaded;
}

} // namespace Wicker::Audio::Plugin::VST2
