#include "Plugin/CAudioWrapperVSTEditor.h"

#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "Plugin/CAudioWrapperVST.h"
#include "Core/CApplication.h"
#include "Core/CDebugLog.h"
#include "Core/CResourceTable.h"
#include "Core/CSharedAttribute.h"
#include "Core/CSystem.h"
#include "Plugin/CProductIdentity.h"
#include "Plugin/ModuleStart.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowRenderer.h"

#include <platform/gui/Monitors.h>
#include <platform/gui/Window.h>
#include <platform/gui/x11/X11Backend.h>
#include <platform/os/SharedLibrary.h>
#include <platform/vst2/ThreadedEditor.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Audio/VST/CAudioWrapperVSTEditor";

std::string moduleName()
{
    // The module file's stem: "/…/sorrelgeq.so" gives "sorrelgeq".
    std::string path = nrv::CSystem::modulePath().toUtf8();
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos)
        path = path.substr(slash + 1);
    const std::size_t dot = path.find('.');
    if (dot != std::string::npos)
        path = path.substr(0, dot);
    return path.empty() ? std::string("nrv") : path;
}

void logLine(const char* text)
{
    nrv::logText(text, true);
}

/// Counts the instance for the module's UI thread from before the shim is
/// made until after it is gone (its destructor closes the editor on that
/// thread, so the thread must still run then).
struct CUiInstance {
    CUiInstance() { CAudioWrapperVSTEditor::moduleUi().retainInstance(); }
    ~CUiInstance() { CAudioWrapperVSTEditor::moduleUi().releaseInstance(); }
};

class CThreadedVSTEditor : private CUiInstance, public platform::vst2::ThreadedEditor {
public:
    // The editor paints from its render timer and polls through its update
    // timers: a host's idle has nothing to give it.
    CThreadedVSTEditor(CAudioWrapperVST* adapter, std::unique_ptr<AEffEditor> editor)
        : ThreadedEditor(
              adapter, CAudioWrapperVSTEditor::moduleUi(), std::move(editor),
              [adapter](VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
                  return adapter->hostCall(opcode, index, value, ptr, opt);
              },
              IdleTicks::NotWanted)
    {
    }
};
} // namespace

AEffEditor* CAudioWrapperVSTEditor::createThreaded(CAudioWrapperVST* adapter)
{
    if (!adapter || !hasDefinition())
        return nullptr;
    return new CThreadedVSTEditor(adapter, std::make_unique<CAudioWrapperVSTEditor>(adapter));
}

platform::gui::ModuleUi& CAudioWrapperVSTEditor::moduleUi()
{
    static platform::gui::ModuleUi module(moduleName(), []() -> std::unique_ptr<platform::gui::Backend> {
        std::string error;
        auto backend = platform::gui::X11Backend::open(platform::gui::X11Options::fromEnvironment(), error);
        if (!backend)
            std::fprintf(stderr, "%s: %s\n", moduleName().c_str(), error.c_str());
        else
            platform::gui::refreshMonitors(); // the UI scale follows the primary monitor
        return backend;
    });
    return module;
}

bool CAudioWrapperVSTEditor::hasDefinition()
{
    nrv::CResourceTable::Resource resource;
    return nrv::CResourceTable::instance().find(nrv::CTextString("UserInterface.xml"), resource);
}

CAudioWrapperVSTEditor::CAudioWrapperVSTEditor(CAudioWrapperVST* adapter)
    : AEffEditor(adapter), mAdapter(adapter), mPluginRoot(adapter ? adapter->instanceRoot() : nullptr)
{
    updateRect();
}

CAudioWrapperVSTEditor::~CAudioWrapperVSTEditor()
{
    close();
}

double CAudioWrapperVSTEditor::coreUIScale()
{
    return nrv::CWindowRenderer::computeUIScale(0.0, nrv::CUIScaleItems::readStored(nrv::appDataLocal()),
                                                platform::gui::Monitors::primary());
}

void CAudioWrapperVSTEditor::updateRect()
{
    const nrv::CObject* project = mAdapter ? mAdapter->project() : nullptr;
    const double w = project ? project->getAttrInt(nrv::CTextString("ui-width")) : 640;
    const double h = project ? project->getAttrInt(nrv::CTextString("ui-height")) : 400;
    const double s = coreUIScale();
    mRect.top = 0;
    mRect.left = 0;
    mRect.bottom = VstInt16(std::lround(h * s));
    mRect.right = VstInt16(std::lround(w * s));
}

bool CAudioWrapperVSTEditor::getRect(ERect** rect)
{
    // Closed, the size follows the monitors the UI thread's back end found.
    if (!mInterfaceRoot)
        updateRect();
    *rect = &mRect;
    return true;
}

bool CAudioWrapperVSTEditor::open(void* ptr)
{
    char line[128];
    std::snprintf(line, sizeof line, "Open VST UI on: %.4f s", nrv::secondsSinceLoad());
    logLine(line);
    if (mInterfaceRoot)
        return false;
    systemWindow = ptr;
    // What a host may have read before the open: the rectangle as it stands.
    const ERect told = mRect;
    const nrv::CProductIdentity* identity = nrv::productIdentity();
    const nrv::CTextString prefix = identity ? nrv::windowClassBaseName(*identity) : nrv::CTextString("nrv ");
    if (nrv::CError* error = nrv::CWindowClass::instance().init(prefix)) {
        nrv::CSystem::showError(error);
        return false;
    }
    nrv::CObject* root = nullptr;
    // The root holds its attributes before the definition loads: an empty
    // tree first, then the definition into it.
    if (nrv::CError* error = nrv::CApplication::initRootObject(root, nrv::CTextString())) {
        nrv::CSystem::showError(error);
        if (root)
            nrv::CObject::destroyTree(root);
        return false;
    }
    mInterfaceRoot = root;
    nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, &mPluginRoot);
    const auto logged = [](nrv::CError* error, int where) {
        if (!error)
            return;
        nrv::logError(nrv::passError(error, kSourcePath, where));
        nrv::discardError(error);
    };
    char handle[32];
    std::snprintf(handle, sizeof handle, "%llu",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(ptr)));
    logged(root->setAttrText(nrv::CTextString("BaseConnectorRootPtr"), nrv::CTextString("1"), true), __LINE__);
    logged(root->setAttrText(nrv::CTextString("ParentWindow"), nrv::CTextString(handle), true), __LINE__);
    // "VisualScale" is a scale the host imposes; a VST2 host on X11 imposes
    // none, so 0: the window renderer takes the stored scale (the same as
    // coreUIScale) and a scale chosen in the open editor rescales it.
    logged(root->setAttrDouble(nrv::CTextString("VisualScale"), 0.0), __LINE__);
    logged(root->setAttrText(nrv::CTextString("plugin-tech"), nrv::CTextString("VST PlugIn Technology by Steinberg"),
                             true),
           __LINE__);
    if (nrv::CError* error = root->loadXMLData(nrv::CTextString("UserInterface.xml"), true)) {
        nrv::CSystem::showError(error);
        close();
        return false;
    }
    mRenderer =
        dynamic_cast<nrv::CWindowRenderer*>(root->findObject(nrv::CTextString("ui.main-window.window-renderer")));
    if (!mRenderer) {
        close();
        return false;
    }
    // A new scale resizes the embedded window: the rect the host reads and
    // the host's window follow it.
    mRenderer->setHostResize([this](std::int32_t width, std::int32_t height) { resizeHostWindow(width, height); });
    takeDrawnSize(told);
    return true;
}

void CAudioWrapperVSTEditor::takeDrawnSize(const ERect& told)
{
    if (!mRenderer)
        return;
    // The window is made at the scale of the monitors the UI thread's back
    // end found; a rectangle computed before them (the editor is made on the
    // host's thread, where no monitor is known yet, and a host such as
    // Ardour asks for it only after the open) may be another size.
    std::int32_t width = 0, height = 0;
    if (const platform::gui::Window* window = mRenderer->window()) {
        const platform::gui::Rect b = window->bounds();
        width = b.width();
        height = b.height();
    } else {
        width = std::int32_t(std::lround(mRenderer->windowWidth()));
        height = std::int32_t(std::lround(mRenderer->windowHeight()));
    }
    if (width < 1 || height < 1)
        return;
    if (told.right - told.left == width && told.bottom - told.top == height) {
        mRect = told;
        return;
    }
    resizeHostWindow(width, height);
}

void CAudioWrapperVSTEditor::close()
{
    if (nrv::CObject* root = mInterfaceRoot) {
        mInterfaceRoot = nullptr;
        mRenderer = nullptr;
        nrv::CObject::destroyTree(root);
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, nullptr);
    }
    mRenderer = nullptr;
    updateRect();
}

void CAudioWrapperVSTEditor::resizeHostWindow(std::int32_t width, std::int32_t height)
{
    mRect.top = 0;
    mRect.left = 0;
    mRect.right = VstInt16(width);
    mRect.bottom = VstInt16(height);
    // On the UI thread: the threaded editor hands the request to the host
    // at its next entry.
    if (mAdapter)
        mAdapter->sizeWindow(width, height);
}

bool CAudioWrapperVSTEditor::onWheel(float distance)
{
    if (!mRenderer)
        return false;
    return mRenderer->sendMouseWheel(distance < 0);
}

void CAudioWrapperVSTEditor::keepGraphicsLibrariesLoaded()
{
    // When loaded with the module: no new reference, only the flag.
    for (const char* name : {"libpixman-1.so.0", "libcairo.so.2"})
        platform::os::pinLoadedLibrary(name);
}
