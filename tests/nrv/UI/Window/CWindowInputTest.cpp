// The window's input dispatch on the memory back end: pointer, wheel and key
// events injected into a main window reach its views as the capture,
// interception and key-chord rules say; the key focus follows presses and
// the keyboard hook re-sends keys to the focused window; the cursor wrap
// and the chord table by themselves.
#include "UI/Views/CDragInfo.h"
#include "UI/Window/CKeyboardHook.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowProc.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <NrvX11Editor.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace gui = platform::gui;
using nrv::CAttrMap;
using nrv::CError;
using nrv::CTextString;

namespace {

// Handlers append here and tests compare the whole list, so order counts. Where a separate UI
// thread runs the views, hold inputLogLock for access; the memory back end tests run on one thread
// and read it directly.
std::vector<std::string>& inputLog()
{
    static std::vector<std::string> log;
    return log;
}

/// Guards the log while an X11 UI thread writes it.
std::mutex& inputLogLock()
{
    static std::mutex lock;
    return lock;
}

/// "test:input-view": logs "name:event" with the view point (rounded), the
/// wheel delta, the key code and the modifiers it was given.
class CInputView : public nrv::CView {
public:
    static nrv::CObject* create() { return new CInputView; }
    // The input handlers log and return no error without calling the base class, so what CView
    // itself would do with these events does not take place in these scenes.
    CError* onMousePress(CAttrMap& a) override { return log("mouse-press", a); }
    CError* onMouseRelease(CAttrMap& a) override { return log("mouse-release", a); }
    CError* onMousePressR(CAttrMap& a) override { return log("mouse-press-r", a); }
    CError* onMouseReleaseR(CAttrMap& a) override { return log("mouse-release-r", a); }
    CError* onMouseXButtonPress(CAttrMap& a) override { return log("mouse-xbutton-press", a); }
    CError* onMouseXButtonRelease(CAttrMap& a) override { return log("mouse-xbutton-release", a); }
    // A cancel has no arguments and so no point to log; it is the view's sign that the press it
    // had will get no release.
    CError* onMouseCancel() override { return logPlain("mouse-cancel"); }
    CError* onMouseCancelR() override { return logPlain("mouse-cancel-r"); }
    CError* onMouseMove(CAttrMap& a) override { return log("mouse-move", a); }
    CError* onMouseWheel(CAttrMap& a) override { return log("mouse-wheel", a); }
    CError* onKeyPress(CAttrMap& a) override { return log("key-press", a); }
    CError* onKeyRelease(CAttrMap& a) override { return log("key-release", a); }
    CError* onFocus(CAttrMap&) override { return logPlain("focus"); }
    CError* onBlur() override { return logPlain("blur"); }
    CError* onMouseEnter() override { return hover("mouse-enter"); }
    CError* onMouseExit() override { return hover("mouse-exit"); }
    // Without the closes switch the request is logged and ends here, so the window stays and
    // further input can be sent to it. With it the base class carries the close out.
    CError* onCloseWindow() override
    {
        logPlain("close-window");
        return closes ? nrv::CView::onCloseWindow() : nullptr;
    }
    CError* onPopupClosed() override { return logPlain("popup-closed"); }
    // Logs and then leaves the answer to the base class, so the closer gets a real reply and the
    // order in which nested windows are asked can be read from the log.
    CError* onPreCloseWindow(CAttrMap& a) override
    {
        logPlain("pre-close-window");
        return nrv::CView::onPreCloseWindow(a);
    }
    // These switches are shared by all input views of the process. InputScene's destructor sets
    // them back to false; a test without an InputScene has to do that itself.
    static inline bool closes = false;
    static inline bool logMoves = false;
    static inline bool logHover = false;

private:
    // For events without a position. The lock covers the append alone and is released before
    // control returns to the window code.
    CError* logPlain(const char* event)
    {
        std::lock_guard<std::mutex> hold(inputLogLock());
        inputLog().push_back(getShortName().toUtf8() + ":" + event);
        return nullptr;
    }
    // Off by default, because opening a scene and ordinary pointer moves cause enter and exit
    // events that would clutter the expected lists of the other tests.
    CError* hover(const char* event) { return logHover ? logPlain(event) : nullptr; }
    CError* log(const char* event, CAttrMap& a)
    {
        const std::string e(event);
        // Moves are dropped unless a test asks for them, so a case can place the pointer without a
        // line of its own in the log.
        if (e == "mouse-move" && !logMoves)
            return nullptr;
        std::string line = getShortName().toUtf8() + ":" + e;
        // Key events have a code and no point. The prefix test covers press and release: 'Q'
        // without Shift gives "pad:key-press 113".
        if (e.rfind("key-", 0) == 0) {
            line += " " + std::to_string(nrv::getMapInteger(a, "keycode"));
        } else {
            double x = 0, y = 0;
            // The point arrives as real numbers in the view's own coordinates and is rounded to
            // whole ones, so a tiny scaling error does not break the text comparison. It can be
            // negative while a view keeps the pointer outside its area.
            a.obtain(CTextString("x"))->value.toReal(x);
            a.obtain(CTextString("y"))->value.toReal(y);
            line += " " + std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
            if (e == "mouse-wheel")
                line += " d" + std::to_string(nrv::getMapInteger(a, "delta"));
            // The double-click flag and the extra button's number are written when they are not
            // zero, so a plain press has the bare form "pad:mouse-press 120,80".
            if (nrv::getMapInteger(a, "is-double-click"))
                line += " double";
            if (nrv::getMapInteger(a, "xbutton"))
                line += " x" + std::to_string(nrv::getMapInteger(a, "xbutton"));
        }
        // Skipping three characters cuts "is-" from the name, so "is-ctrl" is logged as "ctrl".
        // The loop fixes the order, so Ctrl with Shift reads "ctrl shift" whichever was pressed
        // first.
        for (const char* m : {"is-ctrl", "is-shift", "is-alt"})
            if (nrv::getMapInteger(a, m))
                line += std::string(" ") + (m + 3);
        std::lock_guard<std::mutex> hold(inputLogLock());
        inputLog().push_back(line);
        return nullptr;
    }
};

/// "test:click-view": an input view whose class takes "auto-click", as the
/// text views' classes do; logs it with the view point.
class CClickView : public CInputView {
public:
    static nrv::CObject* create() { return new CClickView; }
    static void registerHandlers(nrv::CClassRecord& record)
    {
        nrv::CView::registerHandlers(record);
        // The usual view handlers are registered first and this event is added to them. The cast
        // to CClickView holds because these handlers are registered together with
        // CClickView::create, under one tag.
        record.addArgEvent("auto-click", [](nrv::CObject* o, CAttrMap& a) -> CError* {
            double x = 0, y = 0;
            a.obtain(CTextString("x"))->value.toReal(x);
            a.obtain(CTextString("y"))->value.toReal(y);
            std::lock_guard<std::mutex> hold(inputLogLock());
            inputLog().push_back(static_cast<CClickView*>(o)->getShortName().toUtf8() + ":auto-click " +
                                 std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)));
            return nullptr;
        });
    }
};

void registerInputView()
{
    // The tags belong to the process, not to a scene, so they are registered on the first call and
    // later scenes reuse them.
    static const std::string refused =
        nrvtest::registerTags({{"test:input-view", &CInputView::create, &nrv::CView::registerHandlers},
                               {"test:click-view", &CClickView::create, &CClickView::registerHandlers}});
    ASSERT_EQ(refused, "");
}

/// The scene's definition; more: further views of the main root view.
std::string sceneXml(const std::string& more)
{
    // The text given as more is placed inside the view "main", so a view "list" in it becomes
    // "ui.main.list". Left and right halves are 200 wide each and fill the window's 400 x 200.
    return std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
           R"(<ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group">
              <ui:window-closer name="window-closer"/></ui:window-shared-data>
            <ui:view name="main" is-root-view="true" width="400" height="200">
              <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0">
                <ui:update-timer name="render-timer" fps="40"/>
                <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                   update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
              <test:input-view name="pad" placement="left" width="200" height="full" is-focusable="true">
                <test:input-view name="dot" placement="left" width="50" height="50"/></test:input-view>
              <test:input-view name="grab" placement="left" width="200" height="full" is-intercepting="true"
                               is-focusable="true"/>)" +
           more + "</ui:view></ui:ui-event-bridge></user-interface>";
}

/// The scene with "dot" taking auto-click, after timeout seconds (the
/// root view's auto-click-timeout) and an auto-click timer.
std::string autoClickSceneXml(const char* timeout)
{
    // Builds on sceneXml by text replacement, so both tests share one layout and differ in the
    // timeout alone.
    std::string xml = sceneXml("");
    const auto replace = [&xml](const std::string& from, const std::string& to) {
        // The text looked for must occur in sceneXml exactly as written here, spaces included,
        // since std::string::replace throws when find has returned npos. A change to one of these
        // tags in sceneXml needs the same change here.
        xml.replace(xml.find(from), from.size(), to);
    };
    // The timeout is an attribute of the root view, so it holds for the whole window; "0.5"
    // repeats every half second and "-1" turns auto-click off.
    replace(R"(<ui:view name="main" is-root-view="true" width="400" height="200">)",
            std::string(R"(<ui:view name="main" is-root-view="true" width="400" height="200" auto-click-timeout=")") +
                timeout + "\">");
    replace(R"(<ui:update-timer name="render-timer" fps="40"/>)",
            R"(<ui:update-timer name="render-timer" fps="40"/><ui:update-timer name="auto-click-timer" fps="20"/>)");
    // The name and the size stay as they were, so "dot" is still found as "pad.dot" and the
    // expected points are the same as in the plain scene.
    replace(R"(<test:input-view name="dot")", R"(<test:click-view name="dot")");
    return xml;
}

/// A 400 x 200 main window at the screen's origin: "pad" (focusable, with
/// the child "dot" at its left edge, 50 x 50 from y 75) on the left half, "grab"
/// (intercepting, focusable) on the right half.
struct InputScene {
    /// more: further views of the main root view (a popup's root view);
    /// xml, when given, the whole definition instead.
    explicit InputScene(const std::string& more = "", const std::string& xml = "")
    {
        // The tags must be known before the definition that uses them is loaded further down.
        registerInputView();
        // One screen the size of the main window: centred on it, the window
        // sits at the origin and screen points are window points.
        gui::Monitors::setFake({{gui::Rect::ofSize(0, 0, 400, 200), gui::Rect::ofSize(0, 0, 400, 200), true}});
        auto backend = std::make_unique<gui::MemoryBackend>();
        // The UI thread object takes ownership of the back end in the next line; this plain
        // pointer stays for injecting input and reading warps, and is good for as long as ui
        // exists.
        memory = backend.get();
        ui = gui::UiThread::adoptCurrent(std::move(backend));
        // The counter gives each scene a definition name of its own, so a scene does not load the
        // text registered by an earlier one.
        viewtest::registerDefinition("InputScene" + std::to_string(++sceneCount) + ".xml",
                                     xml.empty() ? sceneXml(more) : xml);
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Input VST2 "))), "");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        if (!root)
            return;
        // Set before the definition is loaded, so the window opens at scale 1 and a point in the
        // window equals a point in the view units of the layout.
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        const std::string name = "InputScene" + std::to_string(sceneCount) + ".xml";
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
        // The cast gives null when the name is missing or the object has another type; handle()
        // then returns 0 and the tests' own checks fail before input is sent.
        renderer = dynamic_cast<nrv::CWindowRenderer*>(root->findObject(CTextString("ui.main.window-renderer")));
        shared = dynamic_cast<nrv::CWindowSharedData*>(root->findObject(CTextString("ui.window-shared-data")));
        // Opening the window leaves work in the queue. It is run to its end and its log lines are
        // removed, so a test starts from a settled window and an empty log.
        ui->pumpUntilIdle();
        inputLog().clear();
    }
    // The order matters: the tree is destroyed while the UI thread still exists, then what the
    // destruction queued is run, and last the fake screen is removed.
    ~InputScene()
    {
        CInputView::logMoves = false;
        CInputView::logHover = false;
        CInputView::closes = false;
        if (root)
            nrv::CObject::destroyTree(root);
        ui->pumpUntilIdle();
        gui::Monitors::setFake({});
    }
    // Returns 0 when the renderer was not found or has no window, so a test can compare with 0
    // instead of following null pointers.
    gui::WindowHandle handle() const { return renderer && renderer->window() ? renderer->window()->handle() : 0; }
    /// Injects one event (times 1 s apart unless given: no double clicks).
    void inject(gui::InputEvent e, std::uint32_t step = 1000)
    {
        // The clock runs on by itself: it starts at 10000, so the first event has time 11000 and
        // the next 12000. A test that wants a double click passes a small step such as 50.
        time += step;
        e.time = time;
        ASSERT_TRUE(memory->inject(handle(), e, time));
        // Runs everything the event caused before returning, so the caller can read the log or
        // inject the next event at once.
        ui->pumpUntilIdle();
    }
    /// Sets a view's attribute now; the error's first message.
    std::string set(const char* name, const char* attr, const char* text) const
    {
        nrv::CView* v = view(name);
        // Returns "no view" when the name is wrong, so a typing error in a test shows up as a
        // failed comparison with the empty string.
        return v ? nrvtest::message(v->setAttrText(CTextString(attr), CTextString(text), true)) : "no view";
    }
    nrv::CView* view(const char* name) const
    {
        // Names are relative to the main root view: "pad.dot" becomes "ui.main.pad.dot". The root
        // view itself cannot be reached this way.
        return dynamic_cast<nrv::CView*>(root->findObject(CTextString((std::string("ui.main.") + name).c_str())));
    }

    gui::MemoryBackend* memory = nullptr;
    std::unique_ptr<gui::UiThread> ui;
    nrv::CObject* root = nullptr;
    nrv::CWindowRenderer* renderer = nullptr;
    nrv::CWindowSharedData* shared = nullptr;
    std::vector<std::string> errors;
    std::uint32_t time = 10000;
    static inline int sceneCount = 0;
};

// The builders leave the time unset; inject fills it in, so the tables below can list events
// without caring when they happen.
gui::InputEvent move(int x, int y, std::uint32_t mods = 0)
{
    gui::InputEvent e;
    e.kind = gui::InputKind::PointerMove;
    e.x = x;
    e.y = y;
    e.modifiers = mods;
    return e;
}

// A button event is a move with another kind, so it carries its own position and needs no move
// before it to place the pointer.
gui::InputEvent button(bool down, std::uint32_t which, int x, int y, std::uint32_t mods = 0)
{
    gui::InputEvent e = move(x, y, mods);
    e.kind = down ? gui::InputKind::ButtonDown : gui::InputKind::ButtonUp;
    e.button = which;
    return e;
}

// The delta is in the back end's units, where one notch is 120; the views receive the sign, so 240
// and 120 both arrive as 1.
gui::InputEvent wheel(int x, int y, int delta)
{
    gui::InputEvent e = move(x, y);
    e.kind = gui::InputKind::Wheel;
    e.delta = delta;
    return e;
}

// Carries the virtual key alone and no character, so the framework has to translate the key by its
// own table.
gui::InputEvent key(bool down, std::uint32_t vk)
{
    gui::InputEvent e;
    e.kind = down ? gui::InputKind::KeyDown : gui::InputKind::KeyUp;
    e.vk = vk;
    return e;
}

constexpr std::uint32_t kLeft = 1, kMiddle = 2, kRight = 3, kX1 = 4;

} // namespace

TEST(CWindowInput, PointerEventsFollowTheCaptureRules)
{
    struct Case {
        const char* what;
        std::vector<gui::InputEvent> events;
        std::vector<std::string> expected;
    };
    // Points are given in window coordinates and logged in the view's. "grab" starts at x 200, so
    // 300 becomes 100, and a move to 120 while it holds the pointer becomes -80.
    const Case cases[] = {
        {"a left click: focus, press, release in view coordinates",
         {move(120, 80), button(true, kLeft, 120, 80), button(false, kLeft, 120, 80)},
         {"pad:focus", "pad:mouse-press 120,80", "pad:mouse-release 120,80"}},
        {"right and middle buttons use the -r events",
         {button(true, kRight, 120, 80), button(false, kRight, 120, 80), button(true, kMiddle, 130, 90),
          button(false, kMiddle, 130, 90)},
         {"pad:focus", "pad:mouse-press-r 120,80", "pad:mouse-release-r 120,80", "pad:mouse-press-r 130,90",
          "pad:mouse-release-r 130,90"}},
        {"a second button while one is captured does nothing, nor does its release",
         {button(true, kLeft, 120, 80), button(true, kRight, 120, 80), button(false, kRight, 120, 80),
          button(false, kLeft, 120, 80)},
         {"pad:focus", "pad:mouse-press 120,80", "pad:mouse-release 120,80"}},
        {"a release without a press reaches nobody", {button(false, kLeft, 120, 80)}, {}},
        {"a release over a child of the pressed view goes to the pressed view",
         {button(true, kLeft, 120, 80), button(false, kLeft, 20, 100)},
         {"pad:focus", "pad:mouse-press 120,80", "pad:mouse-release 20,100"}},
        {"a release over another view cancels the press there",
         {button(true, kLeft, 120, 80), button(false, kLeft, 300, 80)},
         {"pad:focus", "pad:mouse-press 120,80", "pad:mouse-cancel"}},
        {"a right release elsewhere cancels with mouse-cancel-r",
         {button(true, kRight, 120, 80), button(false, kRight, 300, 80)},
         {"pad:focus", "pad:mouse-press-r 120,80", "pad:mouse-cancel-r"}},
        {"the intercepting view keeps the moves and the release",
         {button(true, kLeft, 300, 80), move(120, 80), button(false, kLeft, 120, 80)},
         {"grab:focus", "grab:mouse-press 100,80", "grab:mouse-move -80,80", "grab:mouse-release -80,80"}},
        {"a drag out of the window and back still releases on the pressed view",
         {button(true, kLeft, 120, 80), move(-40, 500), move(130, 90), button(false, kLeft, 130, 90)},
         {"pad:focus", "pad:mouse-press 120,80", "pad:mouse-move 130,90", "pad:mouse-release 130,90"}},
        {"a wheel turn during a drag goes to the view under the pointer",
         {button(true, kLeft, 120, 80), wheel(300, 80, -120), button(false, kLeft, 120, 80)},
         {"pad:focus", "pad:mouse-press 120,80", "grab:mouse-wheel 100,80 d-1", "pad:mouse-release 120,80"}},
        {"wheel notches arrive as delta 1 and -1",
         {wheel(120, 80, 240), wheel(120, 80, -120)},
         {"pad:mouse-wheel 120,80 d1", "pad:mouse-wheel 120,80 d-1"}},
        {"modifiers of the event reach the view",
         {button(true, kLeft, 120, 80, gui::mods::kControl | gui::mods::kShift),
          button(false, kLeft, 120, 80, gui::mods::kControl | gui::mods::kShift)},
         {"pad:focus", "pad:mouse-press 120,80 ctrl shift", "pad:mouse-release 120,80 ctrl shift"}},
        {"the first extra button, numbered crosswise as the framework has it, moves no focus",
         {button(true, kX1, 120, 80), button(false, kX1, 120, 80)},
         {"pad:mouse-xbutton-press 120,80 x2", "pad:mouse-xbutton-release 120,80 x2"}},
        {"a middle press leaves the key focus where it is",
         {button(true, kLeft, 300, 80), button(false, kLeft, 300, 80), button(true, kMiddle, 120, 80),
          button(false, kMiddle, 120, 80)},
         {"grab:focus", "grab:mouse-press 100,80", "grab:mouse-release 100,80", "pad:mouse-press-r 120,80",
          "pad:mouse-release-r 120,80"}},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so neither the key focus nor a captured button is carried
        // over; that is why "pad:focus" appears again in row after row.
        InputScene scene;
        ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
        ASSERT_NE(scene.handle(), 0u);
        // The case's own title switches move logging on. The plain left click also sends a move,
        // but its title has neither text, so that move stays out of the expected list; mind this
        // when rewording a title.
        CInputView::logMoves = std::string(c.what).find("move") != std::string::npos ||
                               std::string(c.what).find("drag out") != std::string::npos;
        for (const gui::InputEvent& e : c.events)
            scene.inject(e);
        EXPECT_EQ(inputLog(), c.expected) << c.what;
        // Whether the press ended in a release or a cancel, or never existed, neither the shared
        // data nor the back end may still hold the pointer, or the next press would be ignored as
        // a second button.
        EXPECT_EQ(scene.shared->capturedButton, nrv::CWindowSharedData::kNoButton) << c.what;
        EXPECT_EQ(scene.ui->tree().capture(), nullptr) << c.what;
    }
}

// A right press on a text view ("dot" takes "auto-click" as text views do)
// keeps the key focus on the view that had it; a left press moves it.
TEST(CWindowInput, ARightPressOnATextViewKeepsTheKeyFocus)
{
    // A timeout of -1 keeps automatic clicks out of the log, while "dot" still has the
    // "auto-click" event that marks it as a text view for the focus rule.
    InputScene scene("", autoClickSceneXml("-1"));
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    scene.inject(button(true, kLeft, 120, 80));
    scene.inject(button(false, kLeft, 120, 80));
    // "dot" starts at y 75, so window y 100 is logged as 25. No blur or focus line may appear for
    // this right press.
    scene.inject(button(true, kRight, 20, 100));
    scene.inject(button(false, kRight, 20, 100));
    // The left press takes the focus from "pad". No "dot:focus" is expected, since "dot" is not
    // marked is-focusable; the log shows the blur alone.
    scene.inject(button(true, kLeft, 20, 100));
    scene.inject(button(false, kLeft, 20, 100));
    const std::vector<std::string> expected = {"pad:focus",
                                               "pad:mouse-press 120,80",
                                               "pad:mouse-release 120,80",
                                               "dot:mouse-press-r 20,25",
                                               "dot:mouse-release-r 20,25",
                                               "pad:blur",
                                               "dot:mouse-press 20,25",
                                               "dot:mouse-release 20,25"};
    EXPECT_EQ(inputLog(), expected);
}

TEST(CWindowInput, ADoubleClickIsAPressWithTheFlag)
{
    InputScene scene;
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    scene.inject(button(true, kLeft, 120, 80));
    // With steps of 50 the second press comes 100 ms after the first and one pixel beside it,
    // still near enough in time and place to count as a double click. The flag is on the press and
    // not on its release.
    scene.inject(button(false, kLeft, 120, 80), 50);
    scene.inject(button(true, kLeft, 121, 80), 50);
    scene.inject(button(false, kLeft, 121, 80), 50);
    const std::vector<std::string> expected = {"pad:focus", "pad:mouse-press 120,80", "pad:mouse-release 120,80",
                                               "pad:mouse-press 121,80 double", "pad:mouse-release 121,80"};
    EXPECT_EQ(inputLog(), expected);
}

TEST(CWindowInput, HoverFollowsThePointerAndLeavesWithIt)
{
    InputScene scene;
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    // Switched on after the scene was built, so the enter event that opening the window caused for
    // "pad" is not in the log.
    CInputView::logHover = true;
    // The window's first content-ready hovered the view under the cursor
    // (pad, at the origin) already.
    scene.inject(move(20, 100));
    // Leaving goes from the inside out: "dot", then its parent "pad", and after that "grab" is
    // entered. The move onto "dot" before had left "pad" hovered, as the pointer was still inside
    // it.
    scene.inject(move(300, 20));
    // A leave event has no useful position, so the other fields keep their defaults; the hover
    // must end because of the kind alone.
    scene.inject({gui::InputKind::PointerLeave});
    const std::vector<std::string> expected = {"dot:mouse-enter", "dot:mouse-exit", "pad:mouse-exit",
                                               "grab:mouse-enter", "grab:mouse-exit"};
    EXPECT_EQ(inputLog(), expected);
    EXPECT_FALSE(scene.renderer->isMouseInside());
}

TEST(CWindowInput, KeysGoToTheFocusedViewWithChordsTranslated)
{
    InputScene scene;
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    // Without a key focus no view gets keys, and the window does not take
    // them: the host's key path (the editor's key call, the back end's
    // forwarding) hands them back to the host.
    for (const bool down : {true, false}) {
        // Both directions are tried, since a host that receives a key's press back should get its
        // release back as well.
        scene.inject(key(down, 'Q'));
        EXPECT_FALSE(scene.ui->tree().lastKeyTaken()) << down;
    }
    EXPECT_TRUE(inputLog().empty());
    EXPECT_EQ(nrv::CKeyboardHook::keyWindow(), 0u);
    // The left click gives "pad" the key focus and with it makes this window the key window of the
    // keyboard hook; the keys below depend on that.
    scene.inject(button(true, kLeft, 120, 80));
    scene.inject(button(false, kLeft, 120, 80));
    EXPECT_EQ(nrv::CKeyboardHook::keyWindow(), scene.handle());
    inputLog().clear();
    // With a key window every key is the editor's, one its view ignores too.
    scene.inject(key(true, 'Q'));
    EXPECT_TRUE(scene.ui->tree().lastKeyTaken());
    scene.inject(key(false, 'Q'));
    EXPECT_TRUE(scene.ui->tree().lastKeyTaken());
    // The test presses Ctrl and Shift as keys of their own, since the key events carry no
    // modifiers; the window has to remember them until their releases.
    scene.inject(key(true, gui::vk::kControl));
    scene.inject(key(true, 'Z'));
    scene.inject(key(true, gui::vk::kShift));
    // With Ctrl and Shift held, Z becomes redo, code 32537, where Ctrl alone made it undo, code
    // 32536.
    scene.inject(key(true, 'Z'));
    scene.inject(key(true, 'B')); // Ctrl+B means nothing: dropped
    scene.inject(key(false, gui::vk::kShift));
    scene.inject(key(false, gui::vk::kControl));
    // Both modifiers are up again, so the arrow key must reach the view with its plain code and no
    // "ctrl" or "shift" behind it.
    scene.inject(key(true, gui::vk::kLeft));
    std::vector<std::string> got = inputLog();
    // Modifier keys alone have framework codes of their own and reach the
    // view only as chords when Ctrl is held: only the chord rows are fixed.
    const std::vector<std::string> wanted = {"pad:key-press 113", "pad:key-release 113", "pad:key-press 32536 ctrl",
                                             "pad:key-press 32537 ctrl shift",
                                             "pad:key-press " + std::to_string(nrv::keycode::kLeft)};
    std::vector<std::string> chords;
    // Lines that contain the code of Ctrl or Shift are left out by a text search, so the
    // comparison holds whether or not the modifier keys themselves were reported.
    for (const std::string& line : got)
        if (line.find(std::to_string(nrv::keycode::kCtrl)) == std::string::npos &&
            line.find(std::to_string(nrv::keycode::kShift)) == std::string::npos)
            chords.push_back(line);
    EXPECT_EQ(chords, wanted);
    // Focus to the other view: blur, focus; a press outside every view
    // keeps it.
    inputLog().clear();
    // The blur comes before the other view's focus, and both before the press, so a view already
    // has the keys when it handles its mouse press.
    scene.inject(button(true, kLeft, 300, 80));
    scene.inject(button(false, kLeft, 300, 80));
    EXPECT_EQ(inputLog(), (std::vector<std::string>{"pad:blur", "grab:focus", "grab:mouse-press 100,80",
                                                    "grab:mouse-release 100,80"}));
    // While a popup opens for the focused view (the key focus deadline in
    // the future) losing the focus changes nothing.
    inputLog().clear();
    CAttrMap none;
    // The deadline lies 1000 seconds ahead of the window's clock, so the focus-lost event that
    // follows falls inside it and is ignored.
    scene.renderer->setKeyFocusDeadline(scene.renderer->sharedData()->windowTime() + 1000.0);
    ASSERT_EQ(nrvtest::message(scene.renderer->runEvent(CTextString("focus-lost"), none)), "");
    EXPECT_EQ(inputLog(), std::vector<std::string>{});
    // Losing the focus to another application clears the key focus and the hook.
    scene.renderer->setKeyFocusDeadline(0.0);
    ASSERT_EQ(nrvtest::message(scene.renderer->runEvent(CTextString("focus-lost"), none)), "");
    EXPECT_EQ(inputLog(), (std::vector<std::string>{"grab:blur"}));
    EXPECT_EQ(nrv::CKeyboardHook::keyWindow(), 0u);
    // The window is back in its first state, where keys are handed back to the host.
    scene.inject(key(true, 'Q'));
    EXPECT_FALSE(scene.ui->tree().lastKeyTaken());
}

// Auto-click on the shared clock: the first tick arms, a click follows
// each timeout while the cursor rests on a view taking it; a reset starts
// the wait again; other views, a disabled view and a blocked window get none.
TEST(CWindowInput, AutoClickRepeatsOverViewsThatTakeIt)
{
    // Half a second between clicks; the clock is set by hand in the steps below, so the test does
    // not have to wait.
    InputScene scene("", autoClickSceneXml("0.5"));
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    struct Step {
        const char* what;
        double clock;
        double x, y;       // the shared cursor
        const char* event; // run on the renderer
        const char* set;   // "view attr value" set first, or nullptr
        const char* expected;
    };
    // A click needs 0.5 to pass since the arming, the last click or a reset. After the click at
    // 3.6 the next would be due at 4.1, but the reset at 3.9 moves it to 4.4, so the tick at 4.2
    // stays silent.
    const Step steps[] = {
        {"the first tick arms", 2.0, 20, 100, "auto-click-timer", nullptr, nullptr},
        {"before the timeout", 2.3, 20, 100, "auto-click-timer", nullptr, nullptr},
        {"at the timeout", 2.5, 20, 100, "auto-click-timer", nullptr, "dot:auto-click 20,25"},
        {"a view without auto-click", 3.1, 120, 80, "auto-click-timer", nullptr, nullptr},
        {"back on the view, a timeout later", 3.6, 30, 110, "auto-click-timer", nullptr, "dot:auto-click 30,35"},
        {"a reset", 3.9, 30, 110, "reset-auto-click", nullptr, nullptr},
        {"the reset's wait", 4.2, 30, 110, "auto-click-timer", nullptr, nullptr},
        {"after the reset's wait", 4.4, 30, 110, "auto-click-timer", nullptr, "dot:auto-click 30,35"},
        {"a disabled view", 5.0, 30, 110, "auto-click-timer", "pad.dot is-disabled true", nullptr},
        {"enabled again", 5.5, 30, 110, "auto-click-timer", "pad.dot is-disabled false", "dot:auto-click 30,35"},
        {"a blocked window", 6.0, 30, 110, "auto-click-timer", "main is-blocked true", nullptr},
        {"unblocked", 6.5, 30, 110, "auto-click-timer", "main is-blocked false", "dot:auto-click 30,35"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A setting stays in force after its step, which is why the disabled and the blocked state
        // are each undone by the following row.
        if (s.set) {
            char view[16], attr[32], value[16];
            // The widths leave room for the closing zero: at most 15 characters go into the arrays
            // of 16 and 31 into that of 32. All three words must be read.
            ASSERT_EQ(std::sscanf(s.set, "%15s %31s %15s", view, attr, value), 3);
            // "main" is the root view itself and is looked up by its full name, because view()
            // puts "ui.main." in front of the name.
            nrv::CObject* target =
                std::string(view) == "main" ? scene.root->findObject(CTextString("ui.main")) : scene.view(view);
            ASSERT_NE(target, nullptr);
            ASSERT_EQ(nrvtest::message(target->setAttrText(CTextString(attr), CTextString(value), true)), "");
        }
        // Cleared after the attribute was set, so the comparison sees nothing but what the step's
        // event caused.
        inputLog().clear();
        scene.shared->setClockForTesting(s.clock);
        // The position is written to the shared data without a pointer event, so the tick alone
        // decides whether a view is clicked. The view is found anew from this point: (30, 110)
        // gives 30,35 in "dot".
        scene.shared->cursorX = s.x;
        scene.shared->cursorY = s.y;
        CAttrMap none;
        ASSERT_EQ(nrvtest::message(scene.renderer->runEvent(CTextString(s.event), none)), "");
        EXPECT_EQ(inputLog(), s.expected ? std::vector<std::string>{s.expected} : std::vector<std::string>{});
    }
}

TEST(CWindowInput, AutoClickIsOffAtMinusOne)
{
    InputScene scene("", autoClickSceneXml("-1"));
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    scene.shared->cursorX = 20;
    scene.shared->cursorY = 100;
    // The times grow up to 100 so that a timeout of any ordinary length would have run out, had -1
    // been taken as one.
    for (const double clock : {2.0, 3.0, 10.0, 100.0}) {
        scene.shared->setClockForTesting(clock);
        CAttrMap none;
        ASSERT_EQ(nrvtest::message(scene.renderer->runEvent(CTextString("auto-click-timer"), none)), "");
        // A tick that armed the timer would put the next click near the clock's value, 2 or later;
        // staying below 1 shows that it was not armed.
        EXPECT_LT(scene.renderer->nextAutoClick(), 1) << clock;
    }
    EXPECT_TRUE(inputLog().empty());
}

// The back end's character of a key (its layout's, its input method's)
// reaches the focused view, its release too; Ctrl chords and keys without
// a printable character keep the virtual key's translation.
TEST(CWindowInput, KeysCarryTheCharacterTheInputMethodMade)
{
    InputScene scene;
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    scene.inject(button(true, kLeft, 120, 80));
    scene.inject(button(false, kLeft, 120, 80));
    // Makes a key press with the character the back end found for it. The releases in the table
    // are plain key events without one, so the window must remember what the press gave.
    const auto withCharacter = [](std::uint32_t vk, char32_t c) {
        gui::InputEvent e = key(true, vk);
        e.character = c;
        return e;
    };
    struct Case {
        const char* what;
        std::vector<gui::InputEvent> events;
        std::vector<std::string> expected;
    };
    const std::string enter = std::to_string(nrv::keycode::kEnter);
    // U+1F600 does not fit one 16-bit unit, so it is sent as the pair 0xD83D and 0xDE00, 55357 and
    // 56832, in two key presses. A lone 0xD800 is half a pair and is refused, so 'E' falls back to
    // its own code 101.
    const Case cases[] = {
        {"a composed e acute, pressed and released",
         {withCharacter('E', U'\u00E9'), key(false, 'E')},
         {"pad:key-press 233", "pad:key-release 233"}},
        {"the layout's comma on a key the table does not know",
         {withCharacter(0xBC, U','), key(false, 0xBC)},
         {"pad:key-press 44", "pad:key-release 44"}},
        {"shifted digit", {withCharacter('1', U'!')}, {"pad:key-press 33"}},
        {"no character: the virtual key's",
         {withCharacter('E', 0), key(false, 'E')},
         {"pad:key-press 101", "pad:key-release 101"}},
        {"a character beyond the first plane: two units",
         {withCharacter('G', U'\U0001F600')},
         {"pad:key-press 55357", "pad:key-press 56832"}},
        {"Enter's control character keeps the key's code",
         {withCharacter(gui::vk::kReturn, U'\r')},
         {"pad:key-press " + enter}},
        {"a lone surrogate is no character", {withCharacter('E', char32_t(0xD800))}, {"pad:key-press 101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inputLog().clear();
        // The cases share one scene and its focus, and the log is cleared before each. A press may
        // stay without its release, as with the shifted digit, without disturbing the rows after
        // it.
        for (const gui::InputEvent& e : c.events)
            scene.inject(e);
        EXPECT_EQ(inputLog(), c.expected);
    }
    // Ctrl held: the chord, not the control character the layout gives.
    inputLog().clear();
    scene.inject(key(true, gui::vk::kControl));
    // Layouts turn Ctrl+Z into the control character 0x1A. The view must still get the undo chord
    // 32536, so the character is ignored while Ctrl is held.
    scene.inject(withCharacter('Z', U'\x1A'));
    scene.inject(key(false, gui::vk::kControl));
    std::vector<std::string> chords;
    // The press and release of Ctrl may have lines of their own; they are left out, so the
    // comparison covers the chord alone.
    for (const std::string& line : inputLog())
        if (line.find(std::to_string(nrv::keycode::kCtrl)) == std::string::npos)
            chords.push_back(line);
    EXPECT_EQ(chords, (std::vector<std::string>{"pad:key-press 32536 ctrl"}));
}

TEST(CWindowInput, KeyChordTable)
{
    using R = nrv::CWindowRenderer;
    struct Case {
        std::int32_t key;
        bool ctrl, shift;
        std::int32_t code;
    };
    const std::int32_t ins = nrv::keycode::kInsert;
    // A code of 0 means that the key is dropped. Letters count in either case, Ctrl+Insert equals
    // Ctrl+C and Shift+Insert equals Ctrl+V. Redo has two chords, Ctrl+Y and Ctrl+Shift+Z, and
    // Shift with a plain letter passes the letter on.
    const Case cases[] = {
        {'z', true, false, 32536}, {'Z', true, true, 32537},  {'y', true, false, 32537}, {'Y', true, true, 32537},
        {'a', true, false, 32532}, {'X', true, false, 32533}, {'c', true, false, 32534}, {ins, true, false, 32534},
        {'v', true, true, 32535},  {ins, false, true, 32535}, {'b', true, false, 0},     {'7', true, false, 0},
        {'b', false, true, 'b'},   {ins, false, false, ins},  {32527, false, false, 0},  {32528, false, true, 0},
        {'q', false, false, 'q'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::translateKeyChord(c.key, c.ctrl, c.shift), c.code) << c.key << " " << c.ctrl << c.shift;
}

TEST(CWindowInput, CursorWrapsInsideTheWorkAreaMargins)
{
    // The area runs from 100 to 1100 across and from 50 to 650 down. Starting away from 0 shows
    // that the margins are measured from the area's edges and not from the screen's origin.
    const gui::Rect k = gui::Rect::ofSize(100, 50, 1000, 600);
    struct Case {
        double x, y, wx, wy;
        bool moved;
    };
    // The margin is 70 on each side and a jump is the length less 140: 1000 - 140 = 860 across and
    // 600 - 140 = 460 down. So 1090 becomes 230 and 60 becomes 520, each axis on its own.
    const Case cases[] = {
        {1090, 300, 230, 300, true}, // 10 from the right edge: 860 to the left, 130 from the left edge
        {150, 300, 1010, 300, true}, // 50 from the left edge
        {600, 300, 600, 300, false}, // the middle: no move
        {600, 60, 600, 520, true},   // the top margin
        {1095, 640, 235, 180, true}, // a corner: both
        {170, 300, 170, 300, false}, // exactly 70 in: no move
    };
    for (const Case& c : cases) {
        // wrapCursor changes its arguments in place, so it gets copies and the table row stays as
        // it was for the messages.
        double x = c.x, y = c.y;
        EXPECT_EQ(nrv::CWindowRenderer::wrapCursor(k, x, y), c.moved) << c.x << "," << c.y;
        EXPECT_EQ(x, c.wx) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wy) << c.x << "," << c.y;
    }
}

TEST(CWindowInput, AProgramMadeCursorMoveDropsItsOwnMove)
{
    // A mover set in its place, or the back end's warp with the move it causes.
    for (const bool backendWarp : {false, true}) {
        SCOPED_TRACE(backendWarp ? "back end warp" : "mover");
        InputScene scene;
        ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
        std::vector<std::pair<int, int>> warps;
        // The mover is shared by all renderers and this one holds a reference to the local list,
        // so it has to be taken away again before the list goes.
        if (!backendWarp)
            nrv::CWindowRenderer::cursorMover() = [&](std::int32_t x, std::int32_t y) { warps.emplace_back(x, y); };
        CInputView::logMoves = true;
        scene.inject(move(20, 100));
        // The drag's position is set directly, without a pointer event, so the log holds nothing
        // for it; the wrap reads the shared cursor.
        scene.shared->cursorX = 390; // a drag at the screen's right edge
        scene.shared->cursorY = 100;
        CAttrMap none;
        ASSERT_EQ(nrvtest::message(scene.renderer->runEvent(CTextString("wrap-around-mouse-cursor"), none)), "");
        if (backendWarp) {
            // The back end answers a warp with a pointer move of its own, as a real platform does.
            // It is run here, before the next user move, and must not reach a view.
            scene.ui->pumpUntilIdle(); // the warp's own move: dropped
            for (const gui::MemoryBackend::Warp& w : scene.memory->warps()) {
                EXPECT_EQ(w.root, scene.handle());
                warps.emplace_back(w.x, w.y);
            }
        }
        // 10 from the right edge: 400 - 140 to the left; y is in the middle.
        EXPECT_EQ(warps, (std::vector<std::pair<int, int>>{{130, 100}}));
        // The shared cursor follows the warp at once and does not wait for the move that comes
        // back.
        EXPECT_EQ(scene.shared->cursorX, 130);
        if (!backendWarp)
            scene.inject(move(130, 100)); // the warp's own move: dropped
        // One pixel beside the warp's point, so this is a user's move and must arrive; the log
        // then holds it and the first move onto "dot", with nothing for the warp.
        scene.inject(move(131, 100));
        EXPECT_EQ(inputLog(), (std::vector<std::string>{"dot:mouse-move 20,25", "pad:mouse-move 131,100"}));
        nrv::CWindowRenderer::cursorMover() = nullptr;
        // A warp still waiting would swallow a later move that lands on its point, also in another
        // test, since the list is shared like the mover.
        nrv::CWindowRenderer::pendingWarps().clear();
    }
}

// On a loaded machine the user's moves made while a warp is on its way come
// before the warp's own move, and a warp to where the pointer already is
// makes none: only the move that lands on the warp's point is dropped, so a
// fast drag neither loses a move (its last, say) nor gets the warp's move
// from an older place in its stead.
TEST(CWindowInput, MovesQueuedBeforeAWarpsOwnMoveAllArrive)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> moves; // after the wrap to (130, 100)
        std::vector<std::string> expected;
    };
    // The drop is decided by the point and not by the order. In the second row (135, 104) comes
    // first and is delivered, (130, 100) matches the warp and is dropped, and (131, 100) is
    // delivered again.
    const Case cases[] = {
        {"the warp's move first", {{130, 100}, {131, 100}}, {"pad:mouse-move 131,100"}},
        {"a user's move before the warp's",
         {{135, 104}, {130, 100}, {131, 100}},
         {"pad:mouse-move 135,104", "pad:mouse-move 131,100"}},
        {"two before it, the last one the drag's end",
         {{136, 103}, {137, 106}, {130, 100}},
         {"pad:mouse-move 136,103", "pad:mouse-move 137,106"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputScene scene;
        ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
        std::vector<std::pair<int, int>> warps;
        // This mover records the warp and sends no move, so the test decides when the warp's own
        // move arrives and what comes before it.
        nrv::CWindowRenderer::cursorMover() = [&](std::int32_t x, std::int32_t y) { warps.emplace_back(x, y); };
        CInputView::logMoves = true;
        scene.shared->cursorX = 390; // a drag at the screen's right edge
        scene.shared->cursorY = 100;
        CAttrMap none;
        ASSERT_EQ(nrvtest::message(scene.renderer->runEvent(CTextString("wrap-around-mouse-cursor"), none)), "");
        EXPECT_EQ(warps, (std::vector<std::pair<int, int>>{{130, 100}}));
        // What the wrap itself may have logged is removed; the expected lists cover the moves
        // injected below.
        inputLog().clear();
        for (const auto& [x, y] : c.moves)
            scene.inject(move(x, y));
        EXPECT_EQ(inputLog(), c.expected);
        // The matching move has used the warp up, so a second user move to the same point would
        // not be lost.
        EXPECT_TRUE(nrv::CWindowRenderer::pendingWarps().empty());
        nrv::CWindowRenderer::cursorMover() = nullptr;
        nrv::CWindowRenderer::pendingWarps().clear();
    }
    // A warp to where the pointer is makes no move of its own: the next
    // move is the user's.
    InputScene scene;
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    nrv::CWindowRenderer::cursorMover() = [](std::int32_t, std::int32_t) {};
    CInputView::logMoves = true;
    // Places the pointer at (131, 100). The warp that follows takes its target from the shared
    // cursor, so it points to where the pointer already is.
    scene.inject(move(131, 100));
    CAttrMap here;
    here.obtain(CTextString("x"))->value.setReal(scene.shared->cursorX);
    here.obtain(CTextString("y"))->value.setReal(scene.shared->cursorY);
    ASSERT_EQ(nrvtest::message(scene.renderer->runEvent(CTextString("move-mouse-cursor"), here)), "");
    inputLog().clear();
    // If that warp had been noted as pending, or the next move were dropped without a look at its
    // point, this one would be missing from the log.
    scene.inject(move(133, 100));
    EXPECT_EQ(inputLog(), (std::vector<std::string>{"pad:mouse-move 133,100"}));
    nrv::CWindowRenderer::cursorMover() = nullptr;
    nrv::CWindowRenderer::pendingWarps().clear();
}

// A drag running while the program moves the cursor (a wrap, a return to
// its start) takes its next step from the new position, not as a jump.
TEST(CWindowInput, ARunningDragMeasuresFromWhereTheProgramPutTheCursor)
{
    InputScene scene;
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    auto* pad = dynamic_cast<nrv::CView*>(scene.root->findObject(CTextString("ui.main.pad")));
    ASSERT_NE(pad, nullptr);
    // Warps go nowhere here. The drag must learn of the new position from the renderer and not
    // from a pointer event.
    nrv::CWindowRenderer::cursorMover() = [](std::int32_t, std::int32_t) {};
    scene.inject(move(131, 100));
    {
        // The inner block ends the drag's life before the last count, so its destructor is tested
        // too.
        nrv::CDragInfo drag;
        ASSERT_EQ(drag.start(pad, nullptr, false, false, false), nullptr);
        // A second start without a stop must not add the drag to the shared list again, or it
        // would be updated twice for one input.
        ASSERT_EQ(drag.start(pad, nullptr, false, false, false), nullptr);
        EXPECT_EQ(scene.shared->inputUpdateHandlerCount(), 1u) << "a restarted drag is listed once";
        CAttrMap to;
        to.obtain(CTextString("x"))->value.setReal(171);
        to.obtain(CTextString("y"))->value.setReal(120);
        ASSERT_EQ(nrvtest::message(scene.renderer->runEvent(CTextString("move-mouse-cursor"), to)), "");
        // The cursor went from (131, 100) to (171, 120). Measured from the old place the step
        // would be 40 and 20; the program's move shifts the starting point along, so both come out
        // as 0.
        drag.update(false, false);
        EXPECT_EQ(drag.item(0).deltaX, 0.0);
        EXPECT_EQ(drag.item(0).deltaY, 0.0);
        drag.stop();
        EXPECT_EQ(scene.shared->inputUpdateHandlerCount(), 0u) << "a stopped drag leaves the list";
        // Started once more so that the destructor finds a running drag to remove; after the stop
        // above there would be nothing left to test.
        ASSERT_EQ(drag.start(pad, nullptr, false, false, false), nullptr);
    }
    EXPECT_EQ(scene.shared->inputUpdateHandlerCount(), 0u) << "a drag that goes leaves the list";
    nrv::CWindowRenderer::cursorMover() = nullptr;
    nrv::CWindowRenderer::pendingWarps().clear();
}

namespace {
/// A drop-down list opened by "pad": a popup window of 100 x 100 at (250, 100)
/// with one item filling its top half.
const char* const kPopupList = R"(
  <test:input-view name="list" is-root-view="true" is-popup-window="true" opener="ui.main.pad"
                   window-x="250" window-y="100" width="100" height="100">
    <ui:window-renderer name="window-renderer" num-threads="0">
      <ui:update-timer name="render-timer" fps="40"/>
      <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                         update-timer="ui.main.list.window-renderer.render-timer"/></ui:window-renderer>
    <test:input-view name="item" placement="top" width="full" height="50"/>
  </test:input-view>)";
} // namespace

TEST(CWindowInput, PopupListsCloseOnAPressOutsideAndTakeTheDropDownRelease)
{
    struct Case {
        const char* what;
        // The flag picks the window that gets the event, and the points are in that window's own
        // coordinates: (50, 20) in the popup lies at (300, 120) on the screen.
        std::vector<std::pair<bool, gui::InputEvent>> events; // true: into the popup
        std::vector<std::string> expected;
    };
    // In the second row the press belongs to "pad" in the main window and the release to "item" in
    // the popup: the usual cancel for a release over another view does not apply between an opener
    // and its list.
    const Case cases[] = {
        {"a press outside the popup closes it and still reaches its view",
         {{false, button(true, kLeft, 300, 80)}, {false, button(false, kLeft, 300, 80)}},
         {"list:close-window", "grab:focus", "grab:mouse-press 100,80", "grab:mouse-release 100,80"}},
        // The list is open before the press here, so the press on its opener
        // asks it to close too (the test views do not close).
        {"press on the opener, drag into the list, release over the item",
         {{false, button(true, kLeft, 120, 80)}, {true, move(50, 20)}, {true, button(false, kLeft, 50, 20)}},
         {"list:close-window", "pad:focus", "pad:mouse-press 120,80", "item:mouse-release 50,20"}},
        {"a release on the opener keeps the list open",
         {{false, button(true, kLeft, 120, 80)}, {false, button(false, kLeft, 120, 80)}},
         {"list:close-window", "pad:focus", "pad:mouse-press 120,80"}},
        {"a release outside both cancels the opener's press",
         {{false, button(true, kLeft, 120, 80)}, {false, button(false, kLeft, 300, 80)}},
         {"list:close-window", "pad:focus", "pad:mouse-press 120,80", "pad:mouse-cancel"}},
        {"a click inside the list stays there",
         {{true, button(true, kLeft, 50, 20)}, {true, button(false, kLeft, 50, 20)}},
         {"item:mouse-press 50,20", "item:mouse-release 50,20"}},
    };
    for (const Case& c : cases) {
        InputScene scene(kPopupList);
        ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
        auto* popup =
            dynamic_cast<nrv::CWindowRenderer*>(scene.root->findObject(CTextString("ui.main.list.window-renderer")));
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->window(), nullptr);
        // Opening the list has made it the shared data's popup window; the rule about presses
        // outside works on that pointer.
        EXPECT_EQ(scene.shared->getPopupWindow(), popup);
        ASSERT_EQ(scene.memory->rootSpec(popup->window()->handle())->kind, gui::RootKind::Popup);
        // The popup ends at 350 across and 200 down, inside the 400 x 200 screen, so nothing has
        // to push it from the place it asked for.
        EXPECT_EQ(popup->actualX(), 250);
        inputLog().clear();
        for (const auto& [intoPopup, e] : c.events) {
            gui::InputEvent event = e;
            // Events go to two different windows here, so they are injected directly, with the
            // same 1000 step that scene.inject uses to keep clicks single.
            scene.time += 1000;
            event.time = scene.time;
            ASSERT_TRUE(
                scene.memory->inject(intoPopup ? popup->window()->handle() : scene.handle(), event, scene.time));
            scene.ui->pumpUntilIdle();
        }
        EXPECT_EQ(inputLog(), c.expected) << c.what;
    }
}

namespace {
/// A modal dialog: a tool window of 100 x 100 at (x, 0) with one view.
std::string modalDialog(const char* name, int x)
{
    // The name is used for the window, for the path to its timer and for its one view,
    // "first-button" for instance, so several dialogs can stand in one scene. That view fills the
    // window and takes a click at any point in it.
    const std::string n(name);
    return R"(<test:input-view name=")" + n + R"(" is-root-view="true" is-modal-window="true" window-x=")" +
           std::to_string(x) + R"(" window-y="0" width="100" height="100">
    <ui:window-renderer name="window-renderer" num-threads="0">
      <ui:update-timer name="render-timer" fps="40"/>
      <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                         update-timer="ui.main.)" +
           n + R"(.window-renderer.render-timer"/></ui:window-renderer>
    <test:input-view name=")" +
           n + R"(-button" placement="top" width="full" height="full"/>
  </test:input-view>)";
}
} // namespace

TEST(CWindowInput, OnlyTheLastModalWindowTakesInput)
{
    // The dialogs are at 0 to 100 and 200 to 300 across, both 100 high. "second" is opened last
    // and so is the one that takes input.
    InputScene scene(modalDialog("first", 0) + modalDialog("second", 200));
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    auto* first =
        dynamic_cast<nrv::CWindowRenderer*>(scene.root->findObject(CTextString("ui.main.first.window-renderer")));
    auto* second =
        dynamic_cast<nrv::CWindowRenderer*>(scene.root->findObject(CTextString("ui.main.second.window-renderer")));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->window(), nullptr);
    ASSERT_NE(second->window(), nullptr);
    EXPECT_TRUE(scene.renderer->isBlocked());
    // A modal window is itself blocked by a later one, so being modal is not enough to get input.
    EXPECT_TRUE(first->isBlocked());
    EXPECT_FALSE(second->isBlocked());
    struct Click {
        gui::WindowHandle root;
        int x, y;
    };
    // The three clicks are sent to the three windows in turn. The main window's point has y 150,
    // below both dialogs, so it is refused because of the blocking and not because a dialog covers
    // it.
    const Click clicks[] = {
        {scene.handle(), 120, 150},          // the main window, outside both dialogs
        {first->window()->handle(), 50, 50}, // the first dialog
        {second->window()->handle(), 50, 50},
    };
    for (const Click& c : clicks) {
        scene.inject(move(c.x, c.y));
        // The extra second keeps the clicks apart, as the two dialogs are clicked at the same
        // point of their windows; press and release then follow 10 ms apart.
        scene.time += 1000;
        for (bool down : {true, false}) {
            gui::InputEvent e = button(down, kLeft, c.x, c.y);
            e.time = scene.time += 10;
            ASSERT_TRUE(scene.memory->inject(c.root, e, scene.time));
            scene.ui->pumpUntilIdle();
        }
        // Keys are tried as well. The dialogs' views are not marked is-focusable, so even the open
        // dialog logs neither a focus nor a key line.
        gui::InputEvent k = key(true, 'Q');
        ASSERT_TRUE(scene.memory->inject(c.root, k, scene.time += 10));
        scene.ui->pumpUntilIdle();
    }
    EXPECT_EQ(inputLog(),
              (std::vector<std::string>{"second-button:mouse-press 50,50", "second-button:mouse-release 50,50"}));
}

// A window that turns modal clears the hover chain and the top view: the
// views of the windows it blocks leave their hover states.
TEST(CWindowInput, AModalWindowEndsTheHoverOfTheWindowsItBlocks)
{
    std::string dialog = modalDialog("dialog", 200);
    // The 22 characters replaced are exactly the length of the searched attribute with its value.
    // The dialog then opens as an ordinary window, so the main window can be hovered first.
    dialog.replace(dialog.find(R"(is-modal-window="true")"), 22, R"(is-modal-window="false")");
    InputScene scene(dialog);
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    // Hovers "dot" and its parent "pad", the chain that has to be ended below.
    scene.inject(move(20, 100));
    ASSERT_NE(scene.shared->getHoverView(), nullptr);
    CInputView::logHover = true;
    inputLog().clear();
    nrv::CView* root = scene.view("dialog");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(nrvtest::message(root->setAttrText(CTextString("is-modal-window"), CTextString("true"), true)), "");
    // Setting the attribute does not by itself settle which windows are blocked as far as this
    // test relies on it; this call works it out from the windows' present state.
    ASSERT_EQ(nrvtest::message(scene.shared->updateBlocking()), "");
    EXPECT_TRUE(scene.renderer->isBlocked());
    // The chain is left from the innermost view outwards, just as when the pointer moves away,
    // though no pointer event came.
    EXPECT_EQ(inputLog(), (std::vector<std::string>{"dot:mouse-exit", "pad:mouse-exit"}));
    EXPECT_EQ(scene.shared->getHoverView(), nullptr);
    EXPECT_EQ(scene.shared->getTopView(), nullptr);
}

namespace {

/// The scene's tree on the calling UI thread, embedded in a host window.
struct EmbeddedTree {
    // Both the constructor and the destructor have to run on the UI thread, so the tests make and
    // reset this object inside callFromHost.
    EmbeddedTree(const std::string& name, std::uint64_t parent)
    {
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test XInput VST2 "))), "");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        if (!root)
            return;
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        // The host window's id is handed over as decimal text before the definition is loaded, so
        // the editor window is created inside it from the start.
        EXPECT_EQ(nrvtest::message(root->setAttrText(CTextString("ParentWindow"),
                                                     CTextString(std::to_string(parent).c_str()), true)),
                  "");
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
    }
    ~EmbeddedTree()
    {
        if (root)
            nrv::CObject::destroyTree(root);
    }
    nrv::CObject* root = nullptr;
    std::vector<std::string> errors;
};

// Copies under the lock, so the caller can compare the result while the UI thread goes on writing.
std::vector<std::string> logCopy()
{
    std::lock_guard<std::mutex> hold(inputLogLock());
    return inputLog();
}

} // namespace

TEST(CWindowInput, XTestInputReachesTheViewsOfAnEmbeddedEditor)
{
    registerInputView();
    std::string error;
    nrvtest::X11EditorStart how{400, 200, "nrv input", "nrv-input"};
    // Bound before the editor connects: no keymap change while keys are typed.
    how.beforeUi = [](platform::vst2::host::EditorHostWindow& window) { return window.bindKey("Multi_key"); };
    // The input method composes from the locale's table (Xlib's own, no
    // input method server needed).
    const std::string oldLocale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    auto session = nrvtest::X11EditorHost::start(how, error);
    ASSERT_TRUE(session) << error;
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    const std::string name = "XInputScene.xml";
    viewtest::registerDefinition(name, sceneXml(""));
    // The host lets the editor take the keyboard focus on a press.
    nrv::gFocusOnMouseDown = true;
    std::unique_ptr<EmbeddedTree> tree;
    // The call returns after the tree is built on the UI thread, or fails after ten seconds. The
    // pointer itself stays here, but the tree is used on that thread.
    ASSERT_TRUE(ui->callFromHost([&] { tree = std::make_unique<EmbeddedTree>(name, host->windowId()); },
                                 std::chrono::milliseconds(10000)));
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];
    unsigned long child = 0;
    platform::vst2::host::WindowGeometry g;
    // Waits up to five seconds for exactly one child window that is also mapped. In the first
    // round child is 0, so geometry is not asked for a window that does not exist.
    for (int i = 0; i < 500 && !(child && host->geometry(child, g) && g.mapped); ++i) {
        host->pump();
        const std::vector<unsigned long> children = host->children();
        child = children.size() == 1 ? children[0] : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(child, 0u);
    {
        // Lines from opening the editor are removed; from here on the log must match the expected
        // list from its first line.
        std::lock_guard<std::mutex> hold(inputLogLock());
        inputLog().clear();
    }
    // Real time passes in this test, so clicks at the same place need a pause of 600 ms between
    // them to stay single clicks.
    const auto settle = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(600)); };
    host->moveTo(child, 120, 80);
    host->click(1);
    // The two X buttons 3 and 2 are the right and the middle one, and both give the "-r" events.
    settle(); // no double click with the next press
    host->click(3);
    settle();
    host->click(2);
    settle();
    host->moveTo(child, 130, 90);
    host->doubleClick(1);
    settle();
    host->wheel(1);
    host->wheel(-1);
    // A drag out of the window (and of the host) and back.
    host->moveTo(child, 120, 80);
    host->press(1);
    // The point lies left of and far below the 400 x 200 editor. The view under the release is
    // "pad" again, so the press ends in a release at 150,90 and not in a cancel; the moves are not
    // logged.
    host->moveTo(child, -60, 500);
    host->moveTo(child, 150, 90);
    host->release(1);
    EXPECT_TRUE(host->key("q"));
    EXPECT_TRUE(host->key("Home"));
    // Multi_key ' e composes one character, released as it was pressed.
    EXPECT_TRUE(host->key("Multi_key"));
    EXPECT_TRUE(host->key("apostrophe"));
    EXPECT_TRUE(host->key("e"));
    const std::vector<std::string> expected = {
        "pad:focus",
        "pad:mouse-press 120,80",
        "pad:mouse-release 120,80",
        "pad:mouse-press-r 120,80",
        "pad:mouse-release-r 120,80",
        "pad:mouse-press-r 120,80",
        "pad:mouse-release-r 120,80",
        "pad:mouse-press 130,90",
        "pad:mouse-release 130,90",
        "pad:mouse-press 130,90 double",
        "pad:mouse-release 130,90",
        "pad:mouse-wheel 130,90 d1",
        "pad:mouse-wheel 130,90 d-1",
        "pad:mouse-press 120,80",
        "pad:mouse-release 150,90",
        "pad:key-press 113",
        "pad:key-release 113",
        "pad:key-press " + std::to_string(nrv::keycode::kHome),
        "pad:key-release " + std::to_string(nrv::keycode::kHome),
        "pad:key-press 233",
        "pad:key-release 233",
    };
    std::vector<std::string> got;
    // Input crosses the X server and the UI thread, so the log is polled for up to five seconds.
    // It stops when enough lines are there; if some are missing, the comparison below shows which.
    for (int i = 0; i < 500 && got.size() < expected.size(); ++i) {
        host->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        got = logCopy();
    }
    EXPECT_EQ(got, expected);
    // The keys went to the editor, none on to the host.
    EXPECT_TRUE(host->takeReceivedKeys().empty());
    nrv::gFocusOnMouseDown = false;
    // The tree has to go on the UI thread and before the session stops, since stopping ends the
    // thread it needs.
    EXPECT_TRUE(ui->callFromHost([&] { tree.reset(); }, std::chrono::milliseconds(10000)));
    session->stop();
    std::setlocale(LC_CTYPE, oldLocale.c_str());
}

namespace {
/// The popup list of kPopupList whose window closes for real, with the
/// deactivate timer a popup window has.
std::string closingPopupList()
{
    // A copy of the list with a second timer beside the render timer. The searched tag must match
    // kPopupList letter for letter, or the replacement would throw.
    std::string list(kPopupList);
    const std::string timers = R"(<ui:update-timer name="render-timer" fps="40"/>)";
    list.replace(list.find(timers), timers.size(), timers + R"(<ui:update-timer name="deactivate-timer" fps="10"/>)");
    return list;
}
} // namespace

TEST(CWindowInput, APopupClosesThroughTheCloserAndTellsItsOpener)
{
    // act brings about the situation and closed tells whether the popup must be gone afterwards;
    // the checks after it are the same for all rows.
    struct Case {
        const char* what;
        std::function<void(InputScene&, nrv::CWindowRenderer&)> act;
        bool closed;
    };
    const Case cases[] = {
        {"a press outside",
         [](InputScene& s, nrv::CWindowRenderer&) {
             s.inject(button(true, kLeft, 300, 80));
             s.inject(button(false, kLeft, 300, 80));
         },
         true},
        {"deactivated, then the timer ticks",
         [](InputScene&, nrv::CWindowRenderer& popup) {
             ASSERT_EQ(nrvtest::message(popup.runEvent(CTextString("deactivate-window"))), "");
             ASSERT_EQ(nrvtest::message(popup.runEvent(CTextString("deactivate-timer"))), "");
         },
         true},
        {"deactivated and activated again before the tick",
         [](InputScene& s, nrv::CWindowRenderer& popup) {
             ASSERT_EQ(nrvtest::message(popup.runEvent(CTextString("deactivate-window"))), "");
             ASSERT_EQ(nrvtest::message(popup.runEvent(CTextString("activate-window"))), "");
             ASSERT_EQ(nrvtest::message(popup.runEvent(CTextString("deactivate-timer"))), "");
             (void)s;
         },
         false},
        {"a view asks: popup-close on the main window",
         [](InputScene& s, nrv::CWindowRenderer&) {
             ASSERT_EQ(nrvtest::message(s.renderer->runEvent(CTextString("popup-close"))), "");
         },
         true},
    };
    for (const Case& c : cases) {
        InputScene scene(closingPopupList());
        ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
        // Set after the scene is built; from now on a close request goes to the base class and
        // runs through the window closer.
        CInputView::closes = true;
        auto* popup =
            dynamic_cast<nrv::CWindowRenderer*>(scene.root->findObject(CTextString("ui.main.list.window-renderer")));
        ASSERT_NE(popup, nullptr);
        // Taken before the action, because the renderer may be destroyed by it while the handle
        // number can still be looked up in the back end.
        const gui::WindowHandle handle = popup->window()->handle();
        c.act(scene, *popup);
        scene.ui->pumpUntilIdle(); // the release comes through the event bridge
        const bool gone = scene.root->findObject(CTextString("ui.main.list")) == nullptr;
        // The close must be complete in three places: the tree has no list, the back end has no
        // window, and the shared data points to no popup. When it stays open all three must still
        // be there.
        EXPECT_EQ(gone, c.closed) << c.what;
        EXPECT_EQ(scene.memory->rootSpec(handle).has_value(), !c.closed) << c.what;
        EXPECT_EQ(scene.shared->getPopupWindow() == nullptr, c.closed) << c.what;
        const std::vector<std::string> log = inputLog();
        // The opener is told exactly once for a closed popup, however the close came about, and
        // not at all for one that stays.
        EXPECT_EQ(std::count(log.begin(), log.end(), "pad:popup-closed"), c.closed ? 1 : 0) << c.what;
    }
}

TEST(CWindowInput, ClosingAWindowClosesTheModalDialogsInsideItFirst)
{
    // A dialog with a nested modal dialog: both are asked, the nested one
    // first, and both go.
    std::string outer = modalDialog("outer", 0);
    const std::string inner = modalDialog("inner", 200);
    // The last closing tag in the text is the outer dialog's own, since its button view has no
    // closing tag. Inserting in front of it makes "inner" a child of "outer".
    outer.insert(outer.rfind("</test:input-view>"), inner);
    InputScene scene(outer);
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    CInputView::closes = true;
    auto* dialog =
        dynamic_cast<nrv::CWindowRenderer*>(scene.root->findObject(CTextString("ui.main.outer.window-renderer")));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(scene.root->findObject(CTextString("ui.main.outer.inner.window-renderer")), nullptr);
    inputLog().clear();
    // The request goes to the outer dialog's renderer, though the inner dialog blocks it for
    // input; closing by event is not input.
    ASSERT_EQ(nrvtest::message(dialog->runEvent(CTextString("close-window"))), "");
    scene.ui->pumpUntilIdle();
    // Being asked from the inside out means that a nested dialog can still refuse before its
    // parent has agreed.
    EXPECT_EQ(inputLog(), (std::vector<std::string>{"inner:pre-close-window", "outer:pre-close-window"}));
    EXPECT_EQ(scene.root->findObject(CTextString("ui.main.outer")), nullptr);
    // The main window is the one left, and with no modal window remaining it must take input
    // again.
    EXPECT_EQ(scene.shared->windows().count(), 1u);
    EXPECT_FALSE(scene.renderer->isBlocked());
}

TEST(CWindowInput, ViewsKnowTheMouseTheirWindowAndCountCursorHiding)
{
    InputScene scene;
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    nrv::CView* pad = scene.view("pad");
    nrv::CView* grab = scene.view("grab");
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(grab, nullptr);
    // This is the shared state itself and not a copy, so writing x and y below changes what the
    // views and the renderer see without sending an event.
    nrv::CInputState* mouse = pad->getMouseState();
    ASSERT_EQ(mouse, &scene.shared->inputState);
    // The edge of pad's total rectangle (200 wide) with 0.01 of slack.
    struct Case {
        double x, y;
        bool inside;
        double vx, vy;
    };
    // The slack is below 0.01 on both sides: with the width 200, the points 200.005 and -0.005
    // count as inside, while 200.01 and -0.01 do not. The point is reported in either case.
    const Case cases[] = {
        {200.005, 100, true, 200.005, 100}, {200.01, 100, false, 200.01, 100}, {-0.005, 0, true, -0.005, 0},
        {-0.01, 0, false, -0.01, 0},        {20, 100, true, 20, 100},
    };
    for (const Case& c : cases) {
        mouse->x = c.x;
        mouse->y = c.y;
        double x = 0, y = 0;
        EXPECT_EQ(pad->getMousePosition(x, y, false), c.inside) << c.x;
        EXPECT_NEAR(x, c.vx, 1e-9) << c.x;
        EXPECT_NEAR(y, c.vy, 1e-9) << c.x;
    }
    // Window x 250 lies 50 to the right of the start of "grab" at 200.
    mouse->x = 250;
    double gx = 0, gy = 0;
    EXPECT_TRUE(grab->getMousePosition(gx, gy, true));
    EXPECT_NEAR(gx, 50, 1e-9);
    EXPECT_EQ(pad->getWindowHandle(), scene.renderer->ownerWindow());
    double ox = -1, oy = -1;
    pad->getWindowOrigin(ox, oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);

    // The screen scale by the monitor under the mouse.
    gui::Monitors::setFake({{gui::Rect::ofSize(0, 0, 2560, 1440), gui::Rect::ofSize(0, 0, 2560, 1400), true},
                            {gui::Rect::ofSize(2560, 0, 1920, 1080), gui::Rect::ofSize(2560, 0, 1920, 1080), false}});
    mouse->x = 100;
    EXPECT_DOUBLE_EQ(pad->getScreenScale(), 0.75);
    mouse->x = 3000;
    EXPECT_DOUBLE_EQ(pad->getScreenScale(), 1.0);
    mouse->x = -500; // on no monitor
    EXPECT_DOUBLE_EQ(pad->getScreenScale(), 1.0);

    // A move to a view's corner goes through the window's pointer mover.
    std::vector<std::pair<int, int>> warps;
    nrv::CWindowRenderer::cursorMover() = [&](std::int32_t x, std::int32_t y) { warps.emplace_back(x, y); };
    grab->moveMouseCursorTo(0, 0);
    // The view's corner is added and the sum rounded: 200 + 10.4 gives 210 and 20.6 gives 21.
    grab->moveMouseCursorTo(10.4, 20.6);
    nrv::CWindowRenderer::cursorMover() = nullptr;
    nrv::CWindowRenderer::pendingWarps().clear();
    EXPECT_EQ(warps, (std::vector<std::pair<int, int>>{{200, 0}, {210, 21}}));

    // Counted hiding.
    viewtest::LogCapture log;
    struct Step {
        bool show;
        std::int32_t count;
        bool hidden;
        bool mismatch;
    };
    // The cursor is hidden while the count is above 0, so two hides need two shows. A show too
    // many takes the count to -1 and is logged; the next hide only brings it back to 0, and the
    // cursor stays visible.
    const Step steps[] = {{false, 1, true, false}, {false, 2, true, false}, {true, 1, true, false},
                          {true, 0, false, false}, {true, -1, false, true}, {false, 0, false, false}};
    for (const Step& s : steps) {
        log.lines.clear();
        pad->showCursor(s.show);
        EXPECT_EQ(mouse->hiddenCursorCount, s.count);
        EXPECT_EQ(mouse->cursorHidden, s.hidden);
        EXPECT_EQ(log.has("ERROR: Number of cursor hide/show calls mismatch // ui.main.pad"), s.mismatch);
    }

    // A window that goes while a drag keeps the cursor hidden shows it.
    pad->showCursor(false);
    log.lines.clear();
    scene.renderer->destroyWindow(false);
    EXPECT_TRUE(log.has("Cursor is hidden at destroyWindow() // ui.main.window-renderer"));
    EXPECT_EQ(mouse->hiddenCursorCount, 0);
    EXPECT_FALSE(mouse->cursorHidden);
}

TEST(CWindowInput, AViewWithoutAWindowAnswersNeutrally)
{
    // The tree has shared data but no window renderer, so the view has nothing to ask for its
    // window or the mouse.
    viewtest::ViewTree tree("NoWindow.xml", R"(<ui:view name="root" is-root-view="true"/>)", "ui:window-shared-data");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    nrv::CView* v = tree.find("ui.root");
    ASSERT_NE(v, nullptr);
    // Starting from 5 shows that the call writes its answer of -1 even when it returns false; the
    // origin then turns the same variables to 0.
    double x = 5, y = 5;
    EXPECT_FALSE(v->getMousePosition(x, y, true));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    v->getWindowOrigin(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(v->getScreenScale(), 1.0);
    EXPECT_EQ(v->getWindowHandle(), 0u);
}

TEST(CWindowInput, AnX11PopupGrabsThePointerAndAPressOutsideClosesIt)
{
    registerInputView();
    std::string error;
    auto session = nrvtest::X11EditorHost::start({400, 200, "nrv popup", "nrv-popup", false}, error);
    ASSERT_TRUE(session) << error;
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    gui::X11Backend* const x11 = session->backend();
    platform::vst2::host::WindowGeometry hostPlace;
    // A popup is placed in screen coordinates, so the host window's own position is needed before
    // the definition can be written.
    ASSERT_TRUE(host->geometry(host->windowId(), hostPlace));
    // A list of two rows under pad, at (250, 100) of the host window on the
    // screen: a light row over a dark one.
    const std::string list =
        R"(<test:input-view name="list" is-root-view="true" is-popup-window="true" opener="ui.main.pad"
                   window-x=")" +
        std::to_string(hostPlace.x + 250) + R"(" window-y=")" + std::to_string(hostPlace.y + 100) +
        R"(" width="100" height="80">
    <ui:window-renderer name="window-renderer" num-threads="0">
      <ui:update-timer name="render-timer" fps="40"/>
      <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                         update-timer="ui.main.list.window-renderer.render-timer"/></ui:window-renderer>
    <test:fill-view name="first" placement="top" width="full" height="40" level="220"/>
    <test:fill-view name="second" placement="top" width="full" height="40" level="60"/>
  </test:input-view>)";
    const std::string name = "XPopupScene.xml";
    viewtest::registerDefinition(name, sceneXml(list));
    // Set before the tree exists and its thread reads it. There is no InputScene here to set it
    // back, so the test does that itself near its end.
    CInputView::closes = true;
    std::unique_ptr<EmbeddedTree> tree;
    ASSERT_TRUE(ui->callFromHost([&] { tree = std::make_unique<EmbeddedTree>(name, host->windowId()); },
                                 std::chrono::milliseconds(10000)));
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];
    std::uint64_t popupWindow = 0;
    // The renderer is looked up on the UI thread, and callFromHost waits for it, so popupWindow
    // can be read right after. It stays 0 when the popup or its window is missing.
    ASSERT_TRUE(ui->callFromHost(
        [&] {
            auto* popup = dynamic_cast<nrv::CWindowRenderer*>(
                tree->root->findObject(CTextString("ui.main.list.window-renderer")));
            if (popup && popup->window())
                popupWindow = x11->nativeWindow(popup->window()->handle());
        },
        std::chrono::milliseconds(10000)));
    ASSERT_NE(popupWindow, 0u);
    // The popup shows its rows where it was placed.
    platform::vst2::host::Capture c;
    bool drawn = false;
    for (int i = 0; i < 500 && !drawn; ++i) {
        host->pump();
        // The points lie in the middle of the rows: y 20 in the first, from 0 to 40, and y 60 in
        // the second, from 40 to 80. Their grey levels are read from the lowest byte of the pixel.
        drawn = host->capture(popupWindow, c) && c.width == 100 && c.height == 80 && (c.at(50, 20) & 0xff) == 220 &&
                (c.at(50, 60) & 0xff) == 60;
        if (!drawn)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(drawn);
    platform::vst2::host::WindowGeometry place;
    ASSERT_TRUE(host->geometry(popupWindow, place));
    EXPECT_EQ(place.x, hostPlace.x + 250);
    EXPECT_EQ(place.y, hostPlace.y + 100);
    EXPECT_TRUE(
        platform::vst2::host::EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/nrv-popup-list.png"));
    {
        std::lock_guard<std::mutex> hold(inputLogLock());
        inputLog().clear();
    }
    // A press on grab, outside the popup: the popup's grab sees it and the
    // platform makes it the popup's close request; the list closes and tells
    // its opener (the press itself ends there).
    host->moveTo(host->windowId(), 300, 50);
    host->click(1);
    bool closed = false;
    for (int i = 0; i < 500 && !closed; ++i) {
        host->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The tree belongs to the UI thread, so it is searched there. The assertion inside the
        // loop ends the test if that thread no longer answers.
        ASSERT_TRUE(ui->callFromHost([&] { closed = tree->root->findObject(CTextString("ui.main.list")) == nullptr; },
                                     std::chrono::milliseconds(10000)));
    }
    EXPECT_TRUE(closed);
    const std::vector<std::string> got = logCopy();
    // No line from "grab" may appear: unlike on the memory back end, the press that closes the
    // list is used up by it.
    EXPECT_EQ(got, (std::vector<std::string>{"list:close-window", "list:pre-close-window", "pad:popup-closed"}));
    CInputView::closes = false;
    EXPECT_TRUE(ui->callFromHost([&] { tree.reset(); }, std::chrono::milliseconds(10000)));
    session->stop();
}

TEST(CWindowInput, TheTopViewsHintReachesTheWindowStatus)
{
    // The root view is its own status object (an empty window-status-path).
    InputScene scene;
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    // The hints are set after loading, so the scene's definition can stay the same as in the other
    // tests. "grab" and the root view get none.
    ASSERT_EQ(scene.set("pad", "hint", "Drag to change"), "");
    ASSERT_EQ(scene.set("pad.dot", "hint", "The dot"), "");
    struct Step {
        int x, y;
        const char* title;
    };
    // The search starts at the view under the pointer and goes up through its parents. The third
    // step shows that a view without a hint clears the title and does not leave the last one
    // standing; (130, 20) is in "pad" beside "dot".
    const Step steps[] = {
        {120, 80, "Drag to change"}, // pad's own hint
        {20, 100, "The dot"},        // the innermost view with a hint
        {300, 80, ""},               // grab has none, nor has the root
        {130, 20, "Drag to change"},
    };
    for (const Step& s : steps) {
        scene.inject(move(s.x, s.y));
        EXPECT_EQ(scene.renderer->rootView()->getAttrText(CTextString("title")).toUtf8(), s.title) << s.x << "," << s.y;
    }
}

namespace {

/// The fonts the popups' texts use.
/// The fonts and the ink colour of the popups' texts.
const char* const kPopupFonts = R"(<core:object name="fonts"><font name="base">
    <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
    <core:object name="bold" is-font-style="true" file="../../../Gfx/Fonts/base_b.fnt"/>
  </font></core:object>
  <ui:dynamic-palette name="palette" color-list=".color-list"><ui:value-list-manual name="color-list"/>
    <ui:dynamic-color name="Ink" palette="ui.palette" tone="141820" brightness="0" contrast="0.5" opacity="1"
                      gradient-size="1"/>
    <ui:dynamic-color name="Paper" palette="ui.palette" tone="f4f4f0" brightness="0" contrast="0.5" opacity="1"
                      gradient-size="1"/></ui:dynamic-palette>)";

/// A popup template of a root view: a title bar with title, a body with
/// message and a row of buttons (grey fills with their titles).
std::string popupTemplate(const char* name, const char* type, const char* title, const char* message,
                          const std::vector<std::string>& buttons)
{
    // Right-placed: the first button is the rightmost; a gap before each.
    std::string row;
    // The first button's gap and fill come first in the text and so take the right edge; for "OK"
    // and "Copy", "Copy" stands to the left of "OK".
    for (const std::string& b : buttons)
        row += R"(<test:fill-view name="gap-)" + b + R"(" placement="right" width="10" height="full" level="215"/>
            <test:fill-view name="button-)" +
               b + R"(" placement="right" width="76" height="full" level="175">
              <ui:textview name="title" placement="left" width="full" height="full" font-name="ui.fonts.base"
                           text-color="Ink" text-alignment="center" title=")" +
               b + R"("/></test:fill-view>)";
    // Fills an indent of 10 before a text 280 wide. Together they end at 290 of the popup's 300,
    // so the last 10 pixels show the plain grey that the screenshot test samples.
    const auto line = [](const char* id, const char* text, int level) {
        return std::string(R"(<test:fill-view name="indent-)") + id +
               R"(" placement="left" width="10" height="full" level=")" + std::to_string(level) +
               R"("/><ui:textview name=")" + id +
               R"(" placement="left" width="280" height="full" font-name="ui.fonts.base" text-color="Ink"
                    text-alignment="left" title=")" +
               text + R"("/>)";
    };
    // The rows add up to 24 + 64 + 8 + 22 = 118 of the 124 high window. The timer is named by a
    // relative path, since a template has no fixed place in the tree until it is opened.
    return std::string(R"(<template name=")") + name + R"(" type=")" + type +
           R"(" is-root-view="true" is-popup-window="true" width="300" height="124">
        <ui:window-renderer name="window-renderer" num-threads="0">
          <ui:update-timer name="render-timer" fps="40"/>
          <ui:interval-timer name="update-actual-pos-timer" interval="0.3" update-timer=".^.render-timer"/>
        </ui:window-renderer>
        <test:fill-view name="bar" placement="top" width="full" height="24" level="190">)" +
           line("title", title, 190) + R"(</test:fill-view>
        <test:fill-view name="body" placement="top" width="full" height="64" level="240">)" +
           line("message", message, 240) + R"(</test:fill-view>
        <test:fill-view name="spacer" placement="top" width="full" height="8" level="215"/>
        <test:fill-view name="buttons" placement="top" width="full" height="22" level="215">)" +
           row + "</test:fill-view></template>";
}

} // namespace

// The error popup ("showErrorPopup": the view's error-message template,
// titled, with the error's text) and a close confirmation, each opened
// from the main window through "popup-toggle", as the server shows them.
TEST(CWindowInput, ScreenshotsOfTheErrorAndCloseConfirmationPopups)
{
    registerInputView();
    std::string error;
    auto session = nrvtest::X11EditorHost::start({400, 200, "nrv popups", "nrv-popups", false}, error);
    ASSERT_TRUE(session) << error;
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    gui::X11Backend* const x11 = session->backend();
    std::string xml = sceneXml("");
    const auto replace = [&xml](const std::string& from, const std::string& to) {
        // Checks that the text is there before replacing it, so a change in sceneXml is reported
        // with the missing text. The assertion leaves this lambda alone, and xml stays as it was.
        const std::size_t at = xml.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        xml.replace(at, from.size(), to);
    };
    // A window opener is added beside the closer; the plain scene has none, as its popups are
    // written into the tree and not opened from templates.
    replace(R"(<ui:window-closer name="window-closer"/>)",
            R"(<ui:window-closer name="window-closer"/><ui:window-opener name="window-opener"
                 interval-timer-tag="core:timer" update-interval="0.2" wait-timeout="5"/>)");
    // The fonts, the palette and both popup templates go in right after the timer templates, so
    // they stand before the views in the definition.
    replace(
        windowtest::kTimerTemplates,
        std::string(windowtest::kTimerTemplates) + kPopupFonts +
            popupTemplate("test:error-box", "ui:win-error-message", "{/^.^ title}", "{title-message}", {"OK", "Copy"}) +
            popupTemplate("test:confirm-close", "ui:view", "Close the preset manager?",
                          "The changes to Warm Vocal are not saved.", {"Close", "Keep"}));
    // Ties "pad" to the error template by its tag, which is how showErrorPopup finds the popup for
    // this view.
    replace(R"(<test:input-view name="pad" placement="left")",
            R"(<test:input-view name="pad" win-error-message-tag="test:error-box" placement="left")");
    const std::string name = "XPopupShots.xml";
    viewtest::registerDefinition(name, xml);
    std::unique_ptr<EmbeddedTree> tree;
    ASSERT_TRUE(ui->callFromHost([&] { tree = std::make_unique<EmbeddedTree>(name, host->windowId()); },
                                 std::chrono::milliseconds(10000)));
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];
    // The two popups are opened in different ways, one by the error function and one by an event
    // with the template's tag, and then checked by the same code.
    const struct {
        const char* shot;
        std::function<void(nrv::CView&)> open;
    } cases[] = {
        {"error",
         [](nrv::CView& pad) {
             nrv::CError* e = nrv::addError(nullptr, "libnrv/Sources/Test", 1, CTextString("ui.main.pad"),
                                            CTextString("The preset file could not be written: disk full."));
             // The popup takes the error.
             EXPECT_TRUE(nrv::CView::showErrorPopup(pad, e, CTextString("Saving the preset"), true));
         }},
        {"close-confirmation",
         [](nrv::CView& pad) {
             CAttrMap args;
             args.obtain(CTextString("popup-tag"))->value.setText(CTextString("test:confirm-close"));
             EXPECT_EQ(nrvtest::message(pad.runEvent(CTextString("popup-toggle"), args)), "");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        std::uint64_t popupWindow = 0;
        nrv::CObject* popupRoot = nullptr;
        ASSERT_TRUE(ui->callFromHost(
            [&] {
                auto* pad = dynamic_cast<nrv::CView*>(tree->root->findObject(CTextString("ui.main.pad")));
                ASSERT_NE(pad, nullptr);
                // Opening runs on the UI thread and may finish later than this call, so the popup
                // is looked for separately below.
                c.open(*pad);
            },
            std::chrono::milliseconds(10000)));
        // Looks for the popup for up to five seconds, pumping the host window meanwhile. Its name
        // is not known beforehand, so the shared list of windows is searched for a popup whose
        // window is alive.
        for (int i = 0; i < 500 && popupWindow == 0; ++i) {
            host->pump();
            ASSERT_TRUE(ui->callFromHost(
                [&] {
                    auto* shared = dynamic_cast<nrv::CWindowSharedData*>(
                        tree->root->findObject(CTextString("ui.window-shared-data")));
                    for (std::uint32_t w = 0; shared && w < shared->windows().count(); ++w)
                        if (nrv::CWindowRenderer* r = shared->window(w);
                            r && r->isPopupWindow() && r->window() && r->window()->isAlive()) {
                            popupWindow = x11->nativeWindow(r->window()->handle());
                            // Kept so that the popup can be destroyed at the end of the case; it
                            // is used on the UI thread alone.
                            popupRoot = r->rootView();
                        }
                },
                std::chrono::milliseconds(10000)));
            if (popupWindow == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(popupWindow, 0u);
        // Drawn once the body's light grey and the title bar's dark one show.
        platform::vst2::host::Capture shot;
        bool drawn = false;
        for (int i = 0; i < 500 && !drawn; ++i) {
            host->pump();
            // Both points are at x 296, right of where the texts end, so they show the fill: 190
            // in the title bar and 240 in the body.
            drawn = host->capture(popupWindow, shot) && shot.width == 300 && shot.height == 124 &&
                    (shot.at(296, 4) & 0xff) == 190 && (shot.at(296, 40) & 0xff) == 240;
            if (!drawn)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(drawn);
        // Some text is drawn in the body: pixels darker than its grey.
        int ink = 0;
        // The body runs from y 24 to 88; two rows at either end are left out to keep clear of its
        // borders. Its grey is 240, so a value below 160 comes from dark text and not from the
        // fill.
        for (int y = 26; y < 86; ++y)
            for (int x = 0; x < 300; ++x)
                ink += (shot.at(x, y) & 0xff) < 160;
        // A low bound instead of an exact count, as the number of dark pixels depends on how the
        // font is drawn.
        EXPECT_GT(ink, 30);
        // And the title in the bar.
        int title = 0;
        // The bar is darker than the body, 190 against 240, so the limit for counting a pixel as
        // text is lower here.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 300; ++x)
                title += (shot.at(x, y) & 0xff) < 120;
        EXPECT_GT(title, 20);
        std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
        EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) +
                                                                               "/nrv-popup-" + c.shot + ".png"));
        // The popup is removed by hand before the next case, whose search would otherwise find
        // this window and take a picture of the wrong popup.
        ASSERT_TRUE(ui->callFromHost(
            [&] {
                if (popupRoot)
                    nrv::CObject::destroyTree(popupRoot);
            },
            std::chrono::milliseconds(10000)));
        // Half a second for the window to disappear and for the events of its end to be handled
        // before the next popup opens.
        for (int i = 0; i < 50; ++i) {
            host->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_TRUE(ui->callFromHost([&] { tree.reset(); }, std::chrono::milliseconds(10000)));
    session->stop();
}
