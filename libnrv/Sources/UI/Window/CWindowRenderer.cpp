/*
 * Connects a root view to a platform window: it computes the UI scale, opens, resizes and closes
 * the window, and records where the window really is. Creation goes in stages: init reads the root
 * view's attributes and scale, initChilds finds the timers, and openWindow creates the window once
 * the root has a size. Scale changes come back through applyScale, which lays out the view again
 * and fits the live window to it. The windows of one editor meet in a CWindowSharedData object,
 * which names the main window and holds cursor and input state. registerHandlers binds event and
 * attribute names to the methods, so much of the control flow arrives by name.
 */
#include "UI/Window/CWindowRenderer.h"
#include "Core/CHandlerThunk.h"

#include "Core/CAppData.h"
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"
#include "Core/CNotifyServer.h"
#include "UI/Window/CIntervalTimer.h"
#include "UI/Window/CKeyboardHook.h"
#include "UI/Window/CSystemClipboard.h"
#include "UI/Window/CUpdateTimer.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowProc.h"
#include "UI/Window/CWindowSharedData.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Window/CWindowRenderer.h",
                                                          CWindowRenderer::kWindowRendererHandlersLine + 1 + Offset};
// Errors made by fail and pass carry this path together with the line of the call.
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowRenderer";

// The process-wide window registry: ids and their live records.
struct WindowRegistry {
    // Guards both members below; init, detachFromParent and registeredCount take it.
    std::mutex lock;
    // Raised before use and not lowered again, so the first id is 1 and the id of a closed window
    // is not given out a second time.
    std::int32_t counter = 0;
    // Only the keys matter: init stores 1 for each id, and detachFromParent erases the id.
    std::map<std::int32_t, int> live;
};

WindowRegistry& windowRegistry()
{
    static WindowRegistry* registry = new WindowRegistry(); // outlives every static renderer
    return *registry;
}

double roundHalfAway(double v)
{
    // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where a plain floor(v
    // + 0.5) would give -2. Windows left of or above the screen origin have negative positions, so
    // this matters there.
    return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
}

// Reads the number at the start of the text and ignores what follows it. Text without a leading
// number, an empty one too, gives the fallback, and so do "inf" and "nan".
double parseReal(const CTextString& text, double fallback)
{
    const std::string s = text.toUtf8();
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() || !std::isfinite(v) ? fallback : v;
}

// A steady clock has no fixed starting point, so the value serves to measure the time between two
// log lines, not to tell the time of day.
double secondsNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The label is itself the printf format, so it must hold exactly one conversion for a double, as
// in "%.4f". Text that is too long for the buffers is cut off by snprintf.
void logTimed(const char* label, double value, const CTextString& fullName)
{
    char line[512];
    std::snprintf(line, sizeof line, label, value);
    if (fullName.empty()) {
        logText(line, true);
        return;
    }
    const std::string name = fullName.toUtf8();
    char both[1024];
    std::snprintf(both, sizeof both, "%s // %s", line, name.c_str());
    logText(both, true);
}

// Starts a new error with no earlier one behind it; the message keeps its "@nrvstr_" key in front,
// and arg is the value for its %1.
CError* fail(const CWindowRenderer& r, int line, const char* message, const CTextString& arg = sharedEmptyString())
{
    return addError(nullptr, kSourcePath, line, r.getFullName(), CTextString(message), arg);
}

// Adds this position to an error that came from a call. Null stays null, so a handler can wrap its
// last call in it and return the result directly.
CError* pass(const CWindowRenderer& r, int line, CError* error)
{
    return error ? addError(error, kSourcePath, line, r.getFullName(), sharedEmptyString()) : nullptr;
}

// A handler for events that need no work; null means no error.
CError* accepted(CObject*)
{
    return nullptr;
}
} // namespace

CWindowRenderer::CWindowRenderer() = default;

CWindowRenderer::~CWindowRenderer()
{
    CTeardownProbe::report(CTeardownProbe::Step::First, this, "close the window and its workers");
    // After detachFromParent the window is already gone and mIsCreated is cleared, so this call
    // then returns at once.
    destroyWindow(true);
}

// Counts renderers from their init to their detachFromParent, including those whose window has not
// been opened yet.
std::uint32_t CWindowRenderer::registeredCount()
{
    WindowRegistry& r = windowRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    return std::uint32_t(r.live.size());
}

std::int32_t gRendererProcessorsForTesting = 0;

void CWindowRenderer::setProcessorCountForTesting(std::int32_t count)
{
    gRendererProcessorsForTesting = count;
}

CUIScaleItems CUIScaleItems::readStored(CAppData& store)
{
    CUIScaleItems items;
    const auto read = [&store](const char* name, CTextString& into) {
        CByteArray bytes;
        // Read from the file: another instance or editor may have stored it.
        store.readData(CTextString(name), bytes, blockId("dstr"), true);
        if (bytes.empty())
            return;
        // The text is decoded into a local first, so a block that fails halfway leaves the item's
        // default untouched.
        CMemoryReader in(bytes);
        CTextString text;
        if (CError* error = in.readString(text)) {
            delete error; // an unreadable item keeps the default
            return;
        }
        into = text;
    };
    read("ui-scale-usesr", items.useScreen);
    read("ui-scale", items.scale);
    read("ui-scale2", items.screenScale);
    return items;
}

// Three sources in order: a host scale other than zero is taken as it is; otherwise the
// screen-relative item or the fixed one is used. Only the screen-relative scale is rounded and
// held at 0.8 or more.
double CWindowRenderer::computeUIScale(double hostScale, const CUIScaleItems& items,
                                       const platform::gui::Monitor& primary)
{
    // The limit is the double epsilon, so 0.0, which applyScale passes when there is no editor
    // root, counts as no host scale.
    if (std::fabs(hostScale) > 2.220446049250313e-16)
        return hostScale;
    // Only "0" and "false" switch the screen scale off; any other text, an empty one too, leaves
    // it on.
    const bool useScreen = !(items.useScreen == "0" || items.useScreen == "false");
    double s = parseReal(useScreen ? items.screenScale : items.scale, 1.0);
    if (useScreen) {
        // The shorter side is used, so a monitor turned upright (1080 x 1920) gives the same scale
        // as the same one lying flat.
        const double d = std::min(primary.bounds.width(), primary.bounds.height());
        if (d != 0)
            s = s * d / 1080.0;
        // Snaps to steps of 0.05. With an item of 1.0 on a 2560 x 1440 monitor, 1440 / 1080 =
        // 1.333 becomes 27 steps, so 1.35. A 1280 x 720 monitor gives 0.65, which the next line
        // lifts to 0.8.
        s = roundHalfAway(s / 0.05) * 0.05;
        s = std::max(0.8, s);
    }
    return s;
}

// Takes the smaller of two limits, each less one. With numThreads 0.5, 8 processors and 10 dirty
// items, ceil(4) - 1 = 3 is below 9, so the result is 3; with 2 dirty items it is 1. One dirty
// item, or no processors, gives 0.
std::int32_t CWindowRenderer::workerCount(double numThreads, std::int32_t processors, std::int32_t dirty)
{
    const double wanted = std::ceil(numThreads * processors) - 1;
    const double most = double(dirty) - 1;
    const double n = std::min(wanted, most);
    return n < 1 ? 0 : std::int32_t(n);
}

// Binds the link by name at its first use, which is why this const method needs the const_cast.
// The callers in this file test the result for null and go on without shared data.
CWindowSharedData* CWindowRenderer::sharedData() const
{
    if (!mSharedData.owner())
        mSharedData.init(const_cast<CWindowRenderer*>(this), CTextString("ui.window-shared-data"), CTextString(),
                         nullptr, CTextString());
    return mSharedData.resolve();
}

CError* CWindowRenderer::init()
{
    if (CError* error = CObject::init())
        return error;
    logTimed("Open window on: %.4f s", secondsNow(), getFullName());
    mIsPluginVst = getAttrBool(CTextString("is-plugin-vst"));
    {
        WindowRegistry& r = windowRegistry();
        std::lock_guard<std::mutex> hold(r.lock);
        mWindowId = ++r.counter;
        r.live[mWindowId] = 1;
    }
    mIsMainWindow = getAttrBool(CTextString("is-main-window"));
    mRootView = dynamic_cast<CView*>(getParent());
    if (!mRootView)
        return fail(*this, __LINE__, "@nrvstr_CWindow_init_NoRootView Unable to find root view.");
    // The root view carries its renderer's full name in "window"; parentWindow later finds the
    // renderer of a view tree through this attribute.
    if (CError* error = mRootView->setAttrText(CTextString("window"), getFullName(), true))
        return pass(*this, __LINE__, error);
    // Only computes: the root view's area gets its scale, but nothing is laid out and no window is
    // opened at this stage.
    if (CError* error = applyScale(true))
        return pass(*this, __LINE__, error);
    // The window layer makes the root view's map; the view owns it.
    if (!mRootView->render().sectorMap())
        mRootView->render().setSectorMap(std::make_unique<CSectorMap>());
    // A borrowed pointer into the root view. The cast also fails for a map of another class that
    // the view already had, and init then ends with an error.
    mSectorMap = dynamic_cast<CSectorMap*>(mRootView->render().sectorMap());
    if (!mSectorMap)
        return fail(*this, __LINE__, "@nrvstr_CWindow_init_NoSectorMap Unable to find sector map.");
    mUniqueName = mRootView->getAttrText(CTextString("unique-name"));
    CWindowSharedData* shared = nullptr;
    // Unlike in sharedData(), a missing object is an error here: a window cannot start without
    // being listed among the others.
    if (CError* error = findObjectChecked(CTextString("ui.window-shared-data"), shared))
        return pass(*this, __LINE__, error);
    if (CError* error = shared->addWindow(this))
        return pass(*this, __LINE__, error);
    std::int32_t ownerThread = 0;
    CObjectEventBridge* bridge = nullptr;
    // The thread must have an owner with an event bridge, and that owner must live on the current
    // thread; a renderer set up from any other thread is refused.
    if (!findThreadOwner(&ownerThread, &bridge) || !bridge || ownerThread != currentThreadId())
        return fail(*this, __LINE__, "@nrvstr_CWindow_init_NoEventBridge Unable to locate a suitable event bridge.");
    mBaseX = mRootView->getAttrInt(CTextString("window-x"));
    mBaseY = mRootView->getAttrInt(CTextString("window-y"));
    mX = mBaseX;
    mY = mBaseY;
    mIsHelperWindow = mRootView->getAttrBool(CTextString("is-helper-window"));
    mIsPopupWindow = mRootView->getAttrBool(CTextString("is-popup-window"));
    mIsLocalPopup = mRootView->getAttrBool(CTextString("is-local-popup"));
    if (mIsPopupWindow)
        shared->setPopup(findObject(mRootView->getAttrText(CTextString("opener"))), this);
    mIsWindowPositionStored = mRootView->getAttrBool(CTextString("is-window-position-stored"));
    mIsWindowPositionStoredGlobally = mRootView->getAttrBool(CTextString("is-window-position-stored-globally"));
    return nullptr;
}

CError* CWindowRenderer::createChilds()
{
    if (CError* error = CObject::createChilds())
        return error;
    if (mIsMainWindow)
        if (CWindowSharedData* shared = sharedData())
            shared->setMainWindow(this);
    return nullptr;
}

CError* CWindowRenderer::initChilds()
{
    if (CError* error = CObject::initChilds())
        return error;
    // The timers are only found here, not listened to. openWindow turns their ticks on after the
    // window exists, so no tick handler runs for a window that has not been made.
    if (CError* error = findObjectChecked(CTextString(".render-timer"), mRenderTimer))
        return pass(*this, __LINE__, error);
    if (CError* error = findObjectChecked(CTextString(".update-actual-pos-timer"), mUpdateActualPosTimer))
        return pass(*this, __LINE__, error);
    // Without a positive timeout the pointer stays null, and listenTimers skips this timer.
    if (mRootView && mRootView->getAttrDouble(CTextString("auto-click-timeout")) > 0)
        if (CError* error = findObjectChecked(CTextString(".auto-click-timer"), mAutoClickTimer))
            return pass(*this, __LINE__, error);
    return nullptr;
}

// The order counts: the position is stored while the window still exists, then the window is
// closed, and the base class takes the object out of the tree last. The method cannot return an
// error, so failures are logged and the teardown goes on.
void CWindowRenderer::detachFromParent()
{
    {
        WindowRegistry& r = windowRegistry();
        std::lock_guard<std::mutex> hold(r.lock);
        r.live.erase(mWindowId);
    }
    if (CWindowSharedData* shared = sharedData()) {
        if (CError* error = shared->removeWindow(this)) {
            logError(error);
            discardError(error);
        }
    }
    if (CError* error = storeWindowPosition()) {
        logError(error);
        discardError(error);
    }
    // With false, the tick listeners and the timer pointers are left as they are.
    destroyWindow(false);
    CObject::detachFromParent();
}

// The width in the view's own pixels, with the scale applied. It is 0 without a root view or area,
// which openWindow takes as not ready to open.
double CWindowRenderer::rootWidth() const
{
    const CViewArea* area = mRootView ? mRootView->area() : nullptr;
    return area ? area->totalRect().width : 0.0;
}

double CWindowRenderer::rootHeight() const
{
    const CViewArea* area = mRootView ? mRootView->area() : nullptr;
    return area ? area->totalRect().height : 0.0;
}

// Turns view pixels into window units: a root of 1600 with a pixel factor of 2 needs a window of
// 800. applyScale sets the factor to 1 or 2, so the division has no zero case after init.
double CWindowRenderer::windowWidth() const
{
    return rootWidth() / mPixelFactor;
}

double CWindowRenderer::windowHeight() const
{
    return rootHeight() / mPixelFactor;
}

// With onlyCompute it stores the factors and hands them to the area. Otherwise it goes on to lay
// out the view, resize or open the window, and have it drawn again.
CError* CWindowRenderer::applyScale(bool onlyCompute)
{
    CObject* editorRoot = getRoot();
    const double host = editorRoot ? editorRoot->getAttrDouble(CTextString("VisualScale")) : 0.0;
    // The stored items are read anew: a scale chosen in the settings
    // window applies at the next rescale or the next opening.
    const double s =
        computeUIScale(host, CUIScaleItems::readStored(appDataLocal()), platform::gui::Monitors::primary());
    CWindowSharedData* shared = sharedData();
    CWindowRenderer* main = shared ? shared->getMainWindow() : nullptr;
    // While the shared data names no main window yet, the main window stands in for itself, so
    // that its own retina mode already counts.
    if (!main && mIsMainWindow)
        main = this;
    // The retina mode is read from the main window, not from this one, so all windows of an editor
    // draw with the same factor. A scale of 1.35 in retina mode gives f = 2.7 and g = 2, and
    // windowWidth divides the 2 out again.
    const double g = main && main->getAttrBool(CTextString("is-retina-mode")) ? 2.0 : 1.0;
    const double f = s * g;
    // The shortcut does not apply to onlyCompute: the area must receive its scale at init even
    // when the values equal the members' initial ones.
    if (!onlyCompute && g == mPixelFactor && f == mWindowScale)
        return nullptr;
    mPixelFactor = g;
    mWindowScale = f;
    // The area needs the new scale before updateNow below, and openWindow in turn reads its size
    // from the finished layout.
    if (mRootView && mRootView->area())
        mRootView->area()->setScale(f, g);
    if (onlyCompute)
        return nullptr;
    if (CError* error = mRootView ? mRootView->updateNow() : nullptr)
        return pass(*this, __LINE__, error);
    // The window takes the new size now and the sector map follows it;
    // every view moved, so the whole window is drawn anew (a size of the
    // same sector counts keeps the grid as it was).
    bool opened = false;
    if (CError* error = openWindow(opened))
        return pass(*this, __LINE__, error);
    if (CError* error = updateWindowBounds(false))
        return pass(*this, __LINE__, error);
    // The same stage limit as in openWindow: before stage 3 no window is opened, so there is
    // nothing to draw again.
    if (mSectorMap && mRootView && getInitStage() >= 3)
        mSectorMap->refill(&mRootView->render());
    return nullptr;
}

// The main window passes the value on to every other window. Their handlers skip that branch,
// since they are not the main window, so the value does not travel in circles; each then rescales
// itself.
CError* CWindowRenderer::attrIsRetinaMode(CAttrValue* value)
{
    CWindowSharedData* shared = sharedData();
    if (shared && shared->getMainWindow() == this) {
        bool on = false;
        value->toBoolean(on);
        for (std::uint32_t i = 0; i < shared->windows().count(); ++i) {
            CWindowRenderer* other = shared->window(i);
            if (other && other != this)
                if (CError* error =
                        other->setAttrText(CTextString("is-retina-mode"), CTextString(on ? "true" : "false"), true))
                    return pass(*this, __LINE__, error);
        }
    }
    if (getInitStage() < 1)
        return nullptr; // the scale is computed at init
    return pass(*this, __LINE__, applyScale(false));
}

CError* CWindowRenderer::onUpdatePixelSize()
{
    return pass(*this, __LINE__, applyScale(false));
}

CError* CWindowRenderer::onUpdateWindowScale(CAttrMap& args)
{
    const std::int32_t mode = getMapInteger(args, "mode");
    // The scale selector asks for mode 1 before it changes the stored
    // scale and mode 2 after: the window keeps its place across it.
    if (mode == 1)
        return pass(*this, __LINE__, storeWindowPosition());
    if (mode == 2) {
        if (CError* error = applyScale(false))
            return pass(*this, __LINE__, error);
        return pass(*this, __LINE__, restoreWindowPosition());
    }
    return fail(*this, __LINE__, "@nrvstr_CWindowRenderer_onUpdateWindowScale_InvalidMode Invalid mode.");
}

// Creates the window at the first call that finds the root ready; later calls only fit its size.
// "opened" tells that a window is there, not that this call made it, and stays false while the
// root has no size of at least 1 by 1.
CError* CWindowRenderer::openWindow(bool& opened)
{
    opened = false;
    if (getInitStage() <= 2 || rootWidth() < 1 || rootHeight() < 1)
        return nullptr;
    opened = true;
    if (mWindow) {
        if (mWindow->isAlive()) {
            // Sizes are compared in whole pixels, as the platform keeps them, so a change below
            // half a pixel causes no resize. The top left corner stays where it is.
            const platform::gui::Rect b = mWindow->bounds();
            const std::int32_t w = std::int32_t(roundHalfAway(windowWidth()));
            const std::int32_t h = std::int32_t(roundHalfAway(windowHeight()));
            if (b.width() != w || b.height() != h) {
                mWindow->setBounds({b.left, b.top, b.left + w, b.top + h});
                // The host's window holds the embedded one: it follows.
                if (mIsChildWindow && mHostResize)
                    mHostResize(w, h);
            }
        }
        return nullptr;
    }
    // A stored position wins over the alignment; the result stays on the
    // monitor.
    if (CError* error = alignWindow())
        return pass(*this, __LINE__, error);
    if (CError* error = restoreWindowPosition())
        return pass(*this, __LINE__, error);
    // The grid gets its size before the window is made, so the first paint finds sectors that
    // match the root.
    if (CError* error = mSectorMap->resize(&mRootView->render(), rootWidth(), rootHeight()))
        return pass(*this, __LINE__, error);
    if (CError* error = createWindow(windowWidth(), windowHeight()))
        return pass(*this, __LINE__, error);
    // From here on ticks reach the renderer; destroyWindow(true) is the counterpart.
    listenTimers(true);
    mIsCreated = true;
    return pass(*this, __LINE__, constrainWindow());
}

CError* CWindowRenderer::onContentReady()
{
    bool opened = false;
    if (CError* error = openWindow(opened))
        return pass(*this, __LINE__, error);
    // Not an error: the content can be ready before the root has a size, and a later call opens
    // the window.
    if (!opened)
        return nullptr;
    CAttrMap args;
    CWindowSharedData* shared = sharedData();
    setMapInteger(args, "x", shared ? std::int32_t(shared->cursorX) : 0);
    setMapInteger(args, "y", shared ? std::int32_t(shared->cursorY) : 0);
    // Hovers what the new window put under the cursor; it is no sign that
    // the user entered the window (its position is stored only then).
    setMapInteger(args, "is-content-ready", 1);
    return pass(*this, __LINE__, runEvent(CTextString("mouse-move"), args));
}

// Settles three things before asking the platform: which native window owns this one, whether it
// is embedded in a host, and what kind of root it becomes. It fails on a thread without a platform
// UiThread.
CError* CWindowRenderer::createWindow(double width, double height)
{
    mIsChildWindow = false;
    platform::gui::UiThread* ui = platform::gui::UiThread::current();
    if (!ui)
        return fail(*this, __LINE__, "@nrvstr_CWindow_createWindow_CreateError Unable to create window (error %1).",
                    CTextString("-1"));
    platform::gui::CreateParams params;
    params.className = CWindowClass::instance().editorClassName().toUtf8();
    std::uint64_t parentHandle = 0;
    if (mIsMainWindow) {
        CObject* editorRoot = getRoot();
        // The host's handle arrives as decimal text. Empty text or text without a leading number
        // gives 0, and the main window then stands on its own instead of being embedded.
        parentHandle = editorRoot ? std::strtoull(editorRoot->getAttrText(CTextString("ParentWindow")).toUtf8().c_str(),
                                                  nullptr, 10)
                                  : 0;
        mOwnerWindow = parentHandle;
        mIsChildWindow = parentHandle != 0;
    } else {
        CWindowRenderer* parent = parentWindow();
        if (!parent)
            return fail(*this, __LINE__, "@nrvstr_CWindow_createWindow_NoParentWindow Unable to locate parent window.");
        // The owner is handed down from window to window, so a popup opened from a popup still has
        // the same owner as the main window.
        mOwnerWindow = parent->ownerWindow();
    }
    params.style = platform::gui::ws::kClipSiblings | platform::gui::ws::kVisible |
                   (mIsChildWindow ? platform::gui::ws::kChild : platform::gui::ws::kPopup);
    // A titled window the user drags (a preset manager, settings, a message,
    // a mode editor) is a managed dialog owned by the host's window; other
    // popups (lists, menus, keyboards) are override-redirect roots whose
    // grab sees a press outside; the rest are tool windows.
    const bool dialog = !mIsChildWindow && isManagedDialog();
    params.rootKind = mIsChildWindow   ? platform::gui::RootKind::Embedded
                      : dialog         ? platform::gui::RootKind::Dialog
                      : mIsPopupWindow ? platform::gui::RootKind::Popup
                                       : platform::gui::RootKind::ToolWindow;
    // Dialogs name the host's window as their parent without being embedded in it. For the rest
    // the handle is 0, except for an embedded main window.
    params.nativeParent = dialog ? hostWindow() : parentHandle;
    // An embedded window sits at the origin of the host's window; mX and mY place only windows of
    // their own.
    const std::int32_t x = mIsChildWindow ? 0 : std::int32_t(roundHalfAway(mX));
    const std::int32_t y = mIsChildWindow ? 0 : std::int32_t(roundHalfAway(mY));
    params.bounds = {x, y, x + std::int32_t(roundHalfAway(width)), y + std::int32_t(roundHalfAway(height))};
    params.proc = &CWindowProc::uiWindowProc;
    platform::gui::Window* window = platform::gui::Window::create(*ui, params);
    if (!window)
        return fail(*this, __LINE__, "@nrvstr_CWindow_createWindow_CreateError Unable to create window (error %1).",
                    CTextString("-1"));
    mWindow = window;
    // Until the slot is set, uiWindowProc finds no renderer and leaves messages to default
    // handling, so messages sent during creation do not reach this object.
    window->setSlot(CWindowProc::rendererSlot(), this);
    if (dialog)
        window->setTitle(mRootView->getAttrText(CTextString("title")).toUtf8());
    // Copy and paste of the text views go to the back end's clipboard while
    // an editor window is open.
    CSystemClipboard::attach(ui->backend().clipboard());
    // Remembers that one attach is open, so destroyWindow makes exactly one detach for it.
    mClipboardAttached = true;
    // A main window without a host becomes its own owner, and the windows opened from it inherit
    // this handle.
    if (mOwnerWindow == 0)
        mOwnerWindow = window->handle();
    // Takes over the place the platform really gave the window. The window is already open, so a
    // failure here is logged and does not undo it.
    if (CError* error = updateActualPosition(false)) {
        logError(error);
        discardError(error);
    }
    return nullptr;
}

// Decides the kind before the window exists, from the view's attributes: a draggable popup with a
// title that is not a local popup. Once the window is made, isDialogWindow gives the answer from
// the window itself.
bool CWindowRenderer::isManagedDialog() const
{
    if (!mIsPopupWindow || !mRootView || mIsMainWindow)
        return false;
    // Opened from an override-redirect popup, it stays one of its kind: the
    // popup's grab takes a press on a window of another kind for a press
    // outside, which closes the popup.
    const CWindowRenderer* parent = parentWindow();
    if (parent && parent->window() && parent->window()->rootKind() == platform::gui::RootKind::Popup)
        return false;
    return mRootView->getAttrBool(CTextString("is-window-draggable")) &&
           !mRootView->getAttrBool(CTextString("is-local-popup")) &&
           !mRootView->getAttrText(CTextString("title")).empty();
}

bool CWindowRenderer::isDialogWindow() const
{
    return mWindow && mWindow->rootKind() == platform::gui::RootKind::Dialog;
}

// Asks isChildWindow first because a main window without a host has its own handle as owner;
// without the test that handle would pass for the host's.
std::uint64_t CWindowRenderer::hostWindow()
{
    CWindowSharedData* shared = sharedData();
    CWindowRenderer* main = shared ? shared->getMainWindow() : nullptr;
    return main && main->isChildWindow() ? main->ownerWindow() : 0;
}

// The third argument is the name of the event raised on this object, and it must match a name in
// registerHandlers, or the ticks find no handler. Timers that were not found are skipped.
void CWindowRenderer::listenTimers(bool listen)
{
    if (mAutoClickTimer) {
        if (listen)
            listenObject(mAutoClickTimer->getFullName(), CTextString("tick"), CTextString("auto-click-timer"));
        else
            unlistenObject(mAutoClickTimer->getFullName(), CTextString("tick"));
    }
    if (mRenderTimer) {
        if (listen)
            listenObject(mRenderTimer->getFullName(), CTextString("tick"), CTextString("render-timer"));
        else
            unlistenObject(mRenderTimer->getFullName(), CTextString("tick"));
    }
    if (mUpdateActualPosTimer) {
        if (listen)
            listenObject(mUpdateActualPosTimer->getFullName(), CTextString("tick"),
                         CTextString("update-actual-pos-timer"));
        else
            unlistenObject(mUpdateActualPosTimer->getFullName(), CTextString("tick"));
    }
}

// May be called more than once: the first call clears mWindow and mIsCreated, and later ones
// return at once. It also cleans up after a createWindow whose window exists although mIsCreated
// was not set yet.
void CWindowRenderer::destroyWindow(bool stopTimers)
{
    if (!mIsCreated && !mWindow)
        return;
    // A drag that hid the cursor may end with its window: the cursor must
    // not stay hidden over the host.
    if (CWindowSharedData* shared = sharedData(); shared && shared->inputState.hiddenCursorCount > 0) {
        logLine("Cursor is hidden at destroyWindow()", getFullName());
        shared->showSystemCursor(true);
        // The count is put back to 0 in one step, however many times the cursor was hidden, since
        // the drag that would have shown it again ends with the window.
        shared->inputState.hiddenCursorCount = 0;
        shared->inputState.cursorHidden = false;
    }
    if (stopTimers) {
        listenTimers(false);
        mRenderTimer = nullptr;
        mUpdateActualPosTimer = nullptr;
    }
    if (mWindow) {
        // Keys must not go on to a window that is gone; a helper window
        // leaves the hook to the window it helps.
        if (!mIsHelperWindow)
            CKeyboardHook::release(mWindow->handle());
        // A root the host destroyed first is dead already: no request for it.
        mWindow->setSlot(CWindowProc::rendererSlot(), nullptr);
        if (mWindow->isAlive())
            mWindow->destroy();
        mWindow = nullptr;
    }
    if (mClipboardAttached) {
        mClipboardAttached = false;
        CSystemClipboard::detach();
    }
    mIsCreated = false;
}

// Reads where the window really is. The timer calls it with true, which leaves mX and mY, the
// place asked for; false takes the real place over into them. If a window asked for at y 100 has
// its client at 130 below a frame, mActualY becomes 130 and mY follows only with false.
CError* CWindowRenderer::updateActualPosition(bool onlyActual)
{
    if (mWindow && mWindow->isAlive()) {
        // While a pointer event is dispatched its own origin is where the
        // window is: a window manager places a dialog's client below its
        // frame, away from the bounds the window was asked for, and the
        // events' points (client points plus that origin) must map back to
        // the views they were over.
        std::int32_t left = 0, top = 0;
        mWindow->thread().tree().eventOrigin(mWindow->root(), left, top);
        mActualX = left;
        mActualY = top;
        if (!onlyActual) {
            mX = mActualX;
            mY = mActualY;
        }
    } else if (onlyActual) {
        // Without a live window there is no new place to report. With false the method goes on and
        // writes the stored values to the attributes.
        return nullptr;
    }
    for (const auto& [name, value] :
         {std::pair<const char*, double>{"actual-x", mActualX}, {"actual-y", mActualY}, {"x", mX}, {"y", mY}}) {
        CAttrValue v;
        v.setReal(value);
        if (CError* error = assignAttr(CTextString(name), v, false))
            return pass(*this, __LINE__, error);
    }
    return nullptr;
}

CError* CWindowRenderer::onUpdateActualPosTimer()
{
    return pass(*this, __LINE__, updateActualPosition(true));
}

CError* CWindowRenderer::onUpdateWindowOrigin()
{
    return pass(*this, __LINE__, updateActualPosition(false));
}

// Climbs from the root view to the view it hangs under, takes that view's root and looks up the
// renderer named in its "window" attribute. The result is null when there is no view above or the
// name finds no renderer.
CWindowRenderer* CWindowRenderer::parentWindow() const
{
    CView* parentView = mRootView ? mRootView->parentCView() : nullptr;
    if (!parentView) {
        // A root view directly under another window's view tree.
        for (CObject* o = mRootView ? mRootView->getParent() : nullptr; o; o = o->getParent())
            if (auto* v = dynamic_cast<CView*>(o)) {
                parentView = v;
                break;
            }
    }
    if (!parentView)
        return nullptr;
    // A view that reports no root is taken as the root itself.
    CView* root = parentView->rootCView() ? parentView->rootCView() : parentView;
    return dynamic_cast<CWindowRenderer*>(findObject(root->getAttrText(CTextString("window"))));
}

// Follows parentWindow until there is no further parent; a window without one is its own top. The
// limit of 64 steps ends the climb even if the links form a ring.
CWindowRenderer* CWindowRenderer::topWindow() const
{
    const CWindowRenderer* w = this;
    for (int guard = 0; guard < 64; ++guard) {
        CWindowRenderer* up = w->parentWindow();
        if (!up || up == w)
            break;
        w = up;
    }
    return const_cast<CWindowRenderer*>(w);
}

// Raises the same "mouse-wheel" event as the window procedure, for a wheel step that did not come
// as a window message. Cursor, buttons and modifiers are therefore the last ones kept in the
// shared data; without it the position is 0, 0 and the button and modifier entries are missing.
bool CWindowRenderer::sendMouseWheel(bool down)
{
    CAttrMap args;
    setMapInteger(args, "delta", down ? -1 : 1);
    CWindowSharedData* shared = sharedData();
    setMapInteger(args, "x", shared ? std::int32_t(shared->cursorX) : 0);
    setMapInteger(args, "y", shared ? std::int32_t(shared->cursorY) : 0);
    if (shared) {
        const CInputState& in = shared->inputState;
        setMapInteger(args, "is-button-l", in.isButtonL ? 1 : 0);
        setMapInteger(args, "is-button-r", in.isButtonR ? 1 : 0);
        setMapInteger(args, "is-alt", in.isAlt ? 1 : 0);
        setMapInteger(args, "is-ctrl", in.isCtrl ? 1 : 0);
        setMapInteger(args, "is-shift", in.isShift ? 1 : 0);
    }
    if (CError* error = runEvent(CTextString("mouse-wheel"), args)) {
        logError(error);
        discardError(error);
    }
    // True even when the event failed: the step counts as handled and the error has been logged.
    return true;
}

CObject* CWindowRenderer::create()
{
    return new CWindowRenderer();
}

// Each number in kHandlerSite is a line offset from the anchor in the header, so moving a
// handler's declaration there means changing its number here. Names that share a method share its
// number. The event names are also used as text by the window procedure and listenTimers, so they
// must be renamed together.
void CWindowRenderer::registerHandlers(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("is-retina-mode",
                          &attrHandlerThunk<CWindowRenderer, &CWindowRenderer::attrIsRetinaMode, kHandlerSite<0>>);
    // One handler for both: a window drag writes "x" quietly and "y" last.
    record.addAttrHandler("x", &attrHandlerThunk<CWindowRenderer, &CWindowRenderer::attrXY, kHandlerSite<134>>);
    record.addAttrHandler("y", &attrHandlerThunk<CWindowRenderer, &CWindowRenderer::attrXY, kHandlerSite<134>>);
    record.addEvent("content-ready",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onContentReady, kHandlerSite<1>>);
    record.addArgEvent("paint", &argHandlerThunk<CWindowRenderer, &CWindowRenderer::onPaint, kHandlerSite<2>>);
    record.addEvent("render-timer",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onRenderTimer, kHandlerSite<3>>);
    record.addEvent("update-actual-pos-timer",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onUpdateActualPosTimer, kHandlerSite<4>>);
    record.addEvent("update-pixel-size",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onUpdatePixelSize, kHandlerSite<5>>);
    record.addEvent("update-window-origin",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onUpdateWindowOrigin, kHandlerSite<6>>);
    record.addArgEvent("update-window-scale",
                       &argHandlerThunk<CWindowRenderer, &CWindowRenderer::onUpdateWindowScale, kHandlerSite<7>>);
    record.addArgEvent("mouse-button",
                       &argHandlerThunk<CWindowRenderer, &CWindowRenderer::onMouseButton, kHandlerSite<41>>);
    record.addArgEvent("mouse-xbutton",
                       &argHandlerThunk<CWindowRenderer, &CWindowRenderer::onMouseButton, kHandlerSite<41>>);
    // Moves and wheel steps share one handler; a wheel event carries "delta" in addition to the
    // position.
    record.addArgEvent("mouse-move",
                       &argHandlerThunk<CWindowRenderer, &CWindowRenderer::onMouseMove, kHandlerSite<43>>);
    record.addArgEvent("mouse-wheel",
                       &argHandlerThunk<CWindowRenderer, &CWindowRenderer::onMouseMove, kHandlerSite<43>>);
    record.addEvent("mouse-exit", &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onMouseExit, kHandlerSite<44>>);
    record.addArgEvent("key-press", &argHandlerThunk<CWindowRenderer, &CWindowRenderer::onKeyPress, kHandlerSite<45>>);
    record.addArgEvent("key-release",
                       &argHandlerThunk<CWindowRenderer, &CWindowRenderer::onKeyRelease, kHandlerSite<46>>);
    record.addArgEvent("change-key-focus",
                       &argHandlerThunk<CWindowRenderer, &CWindowRenderer::onChangeKeyFocus, kHandlerSite<47>>);
    record.addEvent("focus-lost", &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onFocusLost, kHandlerSite<50>>);
    record.addArgEvent("move-mouse-cursor",
                       &argHandlerThunk<CWindowRenderer, &CWindowRenderer::onMoveMouseCursor, kHandlerSite<53>>);
    record.addEvent("wrap-around-mouse-cursor",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onWrapAroundMouseCursor, kHandlerSite<54>>);
    record.addArgEvent("popup-changed",
                       &argHandlerThunk<CWindowRenderer, &CWindowRenderer::onPopupChanged, kHandlerSite<148>>);
    record.addEvent("activate-window",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onActivateWindow, kHandlerSite<149>>);
    record.addEvent("deactivate-window",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onDeactivateWindow, kHandlerSite<150>>);
    record.addEvent("deactivate-timer",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onDeactivateTimer, kHandlerSite<152>>);
    record.addEvent("popup-close",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onPopupClose, kHandlerSite<153>>);
    record.addEvent("close-window",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onCloseWindow, kHandlerSite<156>>);
    record.addEvent("close-app", &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onCloseApp, kHandlerSite<160>>);
    record.addEvent("perform-close-window",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onPerformCloseWindow, kHandlerSite<163>>);
    // The same method that openWindow calls directly after creating a window.
    record.addEvent("constrain-window",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::constrainWindow, kHandlerSite<118>>);
    // The popup position timer: accepted, nothing to do.
    record.addEvent("update-window-bounds",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onUpdateWindowBounds, kHandlerSite<131>>);
    record.addEvent("auto-click-timer",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onAutoClick, kHandlerSite<59>>);
    record.addEvent("reset-auto-click",
                    &plainHandlerThunk<CWindowRenderer, &CWindowRenderer::onResetAutoClick, kHandlerSite<61>>);
    // Registered without a thunk, since the function uses neither the object nor any arguments.
    record.addEvent("popup-position-timer", &accepted);
}

} // namespace nrv
