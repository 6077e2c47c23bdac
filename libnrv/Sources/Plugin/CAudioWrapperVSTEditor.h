#pragma once
// The VST2 editor of an nrv plug-in: builds the user interface from the
// compiled definition "UserInterface.xml" under a new root object (with
// "BaseConnectorRootPtr", "ParentWindow", "VisualScale" and "plugin-tech"),
// holds "ui.main-window.window-renderer" while open and tears the tree down
// on close. The adapter wraps it in platform::vst2::ThreadedEditor, so
// getRect, open, close, the wheel and the destructor run on the module's UI
// thread ("<module>-ui"): every editor object, and the event bridge that
// binds to that thread's queue, is made there.
//
// | call | answer |
// |---|---|
// | getRect | 0, 0, height, width of the core's scaled window size; true |
// | open while open | false, nothing changes |
// | open | true with the renderer found; else the tree goes and false |
// | open, drawn at another size than the rectangle held | rectangle = drawn size, audioMasterSizeWindow |
// | close | tree gone (nothing of it runs after), rectangle refreshed |
// | onWheel | the renderer's wheel, down for a negative distance; false when closed |
//
// "VisualScale" is 0 (the host imposes no scale): the renderer computes the
// stored scale, and a scale chosen while open rescales the embedded window,
// whose new size goes into the rectangle and to the host (sizeWindow).
//
// | the open window's size changes | rectangle = new size, audioMasterSizeWindow |
#include <platform/gui/UiThread.h>
#include <platform/vst2/AEffEditor.h>

#include <cstdint>

class CAudioWrapperVST;

namespace nrv {
class CObject;
class CWindowRenderer;
} // namespace nrv

class CAudioWrapperVSTEditor : public AEffEditor {
public:
    explicit CAudioWrapperVSTEditor(CAudioWrapperVST* adapter);
    ~CAudioWrapperVSTEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* ptr) override;
    void close() override;
    bool onWheel(float distance) override;

    /// The core's UI scale and the window size it gives (the project's
    /// "ui-width" × "ui-height" at that scale).
    static double coreUIScale();
    void updateRect();
    /// The open window took this size: the rectangle and the host follow.
    void resizeHostWindow(std::int32_t width, std::int32_t height);
    /// Right after the open: the rectangle becomes the size the window was
    /// drawn at, and the host is asked for it when told (the rectangle it
    /// could read before) is another size.
    void takeDrawnSize(const ERect& told);
    const ERect& rect() const { return mRect; }
    nrv::CObject* interfaceRoot() const { return mInterfaceRoot; }

    /// The adapter's editor factory: this editor inside the threaded shim,
    /// the instance counted for the module's UI thread while it lives; null
    /// when the module has no user-interface definition.
    static AEffEditor* createThreaded(CAudioWrapperVST* adapter);
    /// Keeps the graphics libraries the module brought in (pixman, cairo)
    /// loaded after the module is unloaded: their load-time tables are
    /// never freed, so each unload would lose them and each load make new
    /// ones. Call at module start; any thread. A module that binds them on
    /// their first call (lmx_bind_lazily) finds them not yet loaded here:
    /// its binding keeps them loaded for the rest of the process anyway.
    static void keepGraphicsLibrariesLoaded();

    /// The module's UI thread, named after the module file ("sorrelgeq-ui").
    static platform::gui::ModuleUi& moduleUi();
    /// True when the module has a user-interface definition.
    static bool hasDefinition();

private:
    CAudioWrapperVST* mAdapter;
    ERect mRect{};
    nrv::CObject* mPluginRoot = nullptr;
    nrv::CObject* mInterfaceRoot = nullptr;
    nrv::CWindowRenderer* mRenderer = nullptr;
};
