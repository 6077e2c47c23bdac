// The editor windows' procedure on the memory back end: every row of the
// message table (buttons, wheel, X buttons, keys and chords, dead keys,
// paint with an empty region, activation) as one table of cases, then the
// whole path from an injected pointer event to the renderer's event.
#include "Core/CClassRecord.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowProc.h"
#include "UI/Window/CWindowRenderer.h"

#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gui = platform::gui;
using nrv::CWindowProc;

namespace {

// Every event the procedure raises, recorded as "name k=v k=v" (names sorted).
std::vector<std::string>& seen()
{
    // One list serves all recorders and all tests in the process, so it has to be cleared before
    // each check.
    static std::vector<std::string> events;
    return events;
}

// The event name is a template argument because the handler is registered as a plain function and
// gets no name when called. Each name makes a function of its own.
template <const char* Name> nrv::CError* recordEvent(nrv::CObject*, nrv::CAttrMap& args)
{
    std::string line = Name;
    for (auto* e = args.first(); e; e = args.next(e))
        line += " " + e->key.toUtf8() + "=" + e->value.getText().toUtf8();
    seen().push_back(line);
    // Null means no error, so a recorded event never makes the procedure fail.
    return nullptr;
}

// These are named arrays because a string literal can't be a template argument. The same array
// gives the registered name and the recorded one, so the two can't drift apart.
constexpr char kActivate[] = "activate-window", kDeactivate[] = "deactivate-window", kFocusLost[] = "focus-lost",
               kPaint[] = "paint", kCloseApp[] = "close-app", kMove[] = "mouse-move", kButton[] = "mouse-button",
               kXButton[] = "mouse-xbutton", kWheel[] = "mouse-wheel", kExit[] = "mouse-exit",
               kKeyPress[] = "key-press", kKeyRelease[] = "key-release", kCloseWindow[] = "close-window";

// The record is built at the first call and never deleted, so it outlives every renderer that
// points to it. An event that is raised by the procedure but not registered here would not show up
// in the list.
const nrv::CClassRecord& recordingClass()
{
    static nrv::CClassRecord* record = [] {
        auto* made = new nrv::CClassRecord();
        nrv::CClassRecord& r = *made;
        r.addArgEvent(kActivate, &recordEvent<kActivate>);
        r.addArgEvent(kDeactivate, &recordEvent<kDeactivate>);
        r.addArgEvent(kFocusLost, &recordEvent<kFocusLost>);
        r.addArgEvent(kPaint, &recordEvent<kPaint>);
        r.addArgEvent(kCloseApp, &recordEvent<kCloseApp>);
        r.addArgEvent(kMove, &recordEvent<kMove>);
        r.addArgEvent(kButton, &recordEvent<kButton>);
        r.addArgEvent(kXButton, &recordEvent<kXButton>);
        r.addArgEvent(kWheel, &recordEvent<kWheel>);
        r.addArgEvent(kExit, &recordEvent<kExit>);
        r.addArgEvent(kKeyPress, &recordEvent<kKeyPress>);
        r.addArgEvent(kKeyRelease, &recordEvent<kKeyRelease>);
        r.addArgEvent(kCloseWindow, &recordEvent<kCloseWindow>);
        return made;
    }();
    return *record;
}

// A real window on the memory back end, joined to a renderer whose events go to the recorders.
// Tests either call processMessage directly or inject input, which takes the way through
// uiWindowProc.
struct ProcScene {
    ProcScene()
    {
        // Has to come before the window is created, because the class name used below is set up
        // here.
        EXPECT_EQ(nrv::CWindowClass::instance().init(nrv::CTextString("Test Proc VST2 ")), nullptr);
        auto backend = std::make_unique<gui::MemoryBackend>();
        memory = backend.get();
        ui = gui::UiThread::adoptCurrent(std::move(backend));
        gui::CreateParams p;
        p.className = nrv::CWindowClass::instance().editorClassName().toUtf8();
        p.style = gui::ws::kVisible | gui::ws::kChild;
        p.rootKind = gui::RootKind::ToolWindow;
        p.bounds = {100, 50, 740, 450}; // the root's place: screen positions add it
        p.proc = &CWindowProc::uiWindowProc;
        window = gui::Window::create(*ui, p);
        // Replaces the renderer's own events by the recorders, so the tests see what was raised
        // without running the real handlers.
        renderer.setClassRecord(&recordingClass());
        renderer.setRoleForTesting(true, true, false);
        // The slot is how uiWindowProc gets from a window to its renderer. Without it, injected
        // input would not reach the recorders.
        if (window)
            window->setSlot(CWindowProc::rendererSlot(), &renderer);
        // Creating the window can raise events of its own. They are worked off and dropped, so a
        // test starts with an empty list.
        ui->pumpUntilIdle();
        seen().clear();
    }
    ~ProcScene()
    {
        // The window goes first, while the renderer in its slot and the UI thread still exist. The
        // check covers a test that has already destroyed it.
        if (window && window->isAlive())
            window->destroy();
        ui->pumpUntilIdle();
    }
    gui::MemoryBackend* memory = nullptr;
    std::unique_ptr<gui::UiThread> ui;
    gui::Window* window = nullptr;
    nrv::CWindowRenderer renderer;
};

// Builds the characters that come with a key. Without a count the length of the list is used; 0
// stands for a key that gives no character, and -1 for a dead key. The list has to fit into the
// fixed array, as the loop does not check.
nrv::CKeyCharacters chars(std::initializer_list<char16_t> list, int count = -2)
{
    nrv::CKeyCharacters c;
    c.count = count == -2 ? std::int32_t(list.size()) : count;
    int i = 0;
    for (char16_t ch : list)
        c.chars[i++] = ch;
    return c;
}

constexpr std::uint64_t kNoKeys = 0;
constexpr std::uint32_t kCtrl = gui::mods::kControl, kShift = gui::mods::kShift, kAlt = gui::mods::kAlt;

// One message with its input and what must come of it. The mouse rows take Ctrl, Shift and the
// buttons from the message's wParam and only Alt from modifiers, while the key rows take all three
// from modifiers.
struct Row {
    const char* what;
    gui::Msg msg;
    std::uint32_t modifiers;
    nrv::CKeyCharacters characters;
    std::vector<std::string> events;
    // Expected in the rows that are not handled too, where it is 0.
    std::int64_t result;
    // False means that the message goes on to the default handling, as for key down, key up and
    // unknown messages.
    bool handled;
};

} // namespace

TEST(CWindowProc, MessageTable)
{
    ProcScene s;
    ASSERT_NE(s.window, nullptr);
    const std::int64_t at = gui::makeLParam(10, -3); // client (10, -3): screen (110, 47)
    // Mouse button and move messages carry client positions, so the window's place is added: 100 +
    // 10 = 110 and 50 - 3 = 47.
    const std::string pos = " x=110 y=47";
    const std::string noMods = " is-alt=0 is-button-l=0 is-button-r=0 is-ctrl=0 is-shift=0";
    // Some rows pin down less obvious rules. Deactivation looks at the low word only, so the 7 in
    // the high word changes nothing. The wheel counts single steps by sign: 120 gives 1, and both
    // -1 and 0 give -1. With Ctrl, a control character turns back into its letter, 3 + 64 = 67,
    // but 8 has its own key code and is mapped before that. Three characters in one message raise
    // three events in their order. An X button numbered 3 still raises the event, without the
    // xbutton argument.
    const Row rows[] = {
        {"activate", {gui::msg::kActivate, gui::wa::kActive, 0}, 0, {}, {"activate-window"}, 0, true},
        {"activate by click", {gui::msg::kActivate, gui::wa::kClickActive, 0}, 0, {}, {"activate-window"}, 0, true},
        {"deactivate",
         {gui::msg::kActivate, gui::wa::kInactive | (7u << 16), 0},
         0,
         {},
         {"deactivate-window"},
         0,
         true},
        {"kill focus", {gui::msg::kKillFocus, 0, 0}, 0, {}, {"focus-lost"}, 0, true},
        {"paint outside a paint: empty region", {gui::msg::kPaint, 0, 0}, 0, {}, {}, 0, true},
        {"close", {gui::msg::kClose, 0, 0}, 0, {}, {"close-app"}, 0, true},
        {"app deactivated, no popup", {gui::msg::kActivateApp, 0, 0}, 0, {}, {}, 0, true},
        {"mouse activate, main window", {gui::msg::kMouseActivate, 0, 0}, 0, {}, {}, 0, true},
        {"key down goes on", {gui::msg::kKeyDown, gui::vk::kA, 0}, 0, {}, {}, 0, false},
        {"sys key up goes on", {gui::msg::kSysKeyUp, gui::vk::kMenu, 0}, 0, {}, {}, 0, false},
        {"unknown message", {gui::msg::kTimer, 1, 0}, 0, {}, {}, 0, false},
        {"move",
         {gui::msg::kMouseMove, gui::mk::kLButton | gui::mk::kShift, at},
         kAlt,
         {},
         {"mouse-move is-alt=1 is-button-l=1 is-button-r=0 is-ctrl=0 is-shift=1" + pos},
         0,
         true},
        {"left down",
         {gui::msg::kLButtonDown, gui::mk::kLButton, at},
         0,
         {},
         {"mouse-button button=76 is-alt=0 is-button-down=1 is-button-l=1 is-button-r=0 is-ctrl=0 is-double-click=0 "
          "is-shift=0" +
          pos},
         0,
         true},
        {"left up",
         {gui::msg::kLButtonUp, kNoKeys, at},
         0,
         {},
         {"mouse-button button=76 is-alt=0 is-button-down=0 is-button-l=0 is-button-r=0 is-ctrl=0 is-double-click=0 "
          "is-shift=0" +
          pos},
         0,
         true},
        {"right double",
         {gui::msg::kRButtonDblClk, gui::mk::kRButton | gui::mk::kControl, at},
         0,
         {},
         {"mouse-button button=82 is-alt=0 is-button-down=1 is-button-l=0 is-button-r=1 is-ctrl=1 is-double-click=1 "
          "is-shift=0" +
          pos},
         0,
         true},
        {"middle down with alt",
         {gui::msg::kMButtonDown, kNoKeys, at},
         kAlt,
         {},
         {"mouse-button button=77 is-alt=1 is-button-down=1 is-button-l=0 is-button-r=0 is-ctrl=0 is-double-click=0 "
          "is-shift=0" +
          pos},
         0,
         true},
        {"x button 1 down",
         {gui::msg::kXButtonDown, gui::mk::kXButton1 | (1u << 16), at},
         0,
         {},
         {"mouse-xbutton button=88 is-button-down=1 is-ctrl=0 is-double-click=0 is-shift=0 is-xbutton1=0 "
          "is-xbutton2=1 x=110 xbutton=2 y=47"},
         0,
         true},
        {"x button 2 double",
         {gui::msg::kXButtonDblClk, gui::mk::kXButton2 | (2u << 16), at},
         0,
         {},
         {"mouse-xbutton button=88 is-button-down=1 is-ctrl=0 is-double-click=1 is-shift=0 is-xbutton1=1 "
          "is-xbutton2=0 x=110 xbutton=1 y=47"},
         0,
         true},
        {"x button of no known number",
         {gui::msg::kXButtonUp, 3u << 16, at},
         0,
         {},
         {"mouse-xbutton button=88 is-button-down=0 is-ctrl=0 is-double-click=0 is-shift=0 is-xbutton1=0 "
          "is-xbutton2=0" +
          pos},
         0,
         true},
        {"wheel up, screen coordinates as they come",
         {gui::msg::kMouseWheel, gui::makeWheelWParam(0, 120), gui::makeLParam(500, 600)},
         0,
         {},
         {"mouse-wheel delta=1" + noMods + " x=500 y=600"},
         0,
         true},
        {"wheel down",
         {gui::msg::kMouseWheel, gui::makeWheelWParam(0, -1), gui::makeLParam(5, 6)},
         0,
         {},
         {"mouse-wheel delta=-1" + noMods + " x=5 y=6"},
         0,
         true},
        {"wheel delta 0 counts down",
         {gui::msg::kMouseWheel, gui::makeWheelWParam(0, 0), gui::makeLParam(5, 6)},
         0,
         {},
         {"mouse-wheel delta=-1" + noMods + " x=5 y=6"},
         0,
         true},
        {"leave", {gui::msg::kMouseLeave, 0, 0}, 0, {}, {"mouse-exit"}, 0, true},
        {"key press of a letter",
         {nrv::wm::kKeyPress, gui::vk::kA, 0},
         kShift,
         chars({u'A'}),
         {"key-press is-alt=0 is-ctrl=0 is-shift=1 keycode=65"},
         0,
         true},
        {"Ctrl+C arrives as C",
         {nrv::wm::kKeyPress, gui::vk::kA + 2, 0},
         kCtrl,
         chars({3}),
         {"key-press is-alt=0 is-ctrl=1 is-shift=0 keycode=67"},
         0,
         true},
        {"Ctrl+H is Backspace (mapped before the Ctrl step)",
         {nrv::wm::kKeyPress, gui::vk::kA + 7, 0},
         kCtrl,
         chars({8}),
         {"key-press is-alt=0 is-ctrl=1 is-shift=0 keycode=32516"},
         0,
         true},
        {"Enter, Tab, Escape",
         {nrv::wm::kKeyPress, gui::vk::kReturn, 0},
         0,
         chars({13, 9, 27}),
         {"key-press is-alt=0 is-ctrl=0 is-shift=0 keycode=32518",
          "key-press is-alt=0 is-ctrl=0 is-shift=0 keycode=32517",
          "key-press is-alt=0 is-ctrl=0 is-shift=0 keycode=32513"},
         0,
         true},
        {"Left press",
         {nrv::wm::kKeyPress, gui::vk::kLeft, 0},
         0,
         chars({}, 0),
         {"key-press is-alt=0 is-ctrl=0 is-shift=0 keycode=32523"},
         0,
         true},
        {"Left release",
         {nrv::wm::kKeyRelease, gui::vk::kLeft, 0},
         0,
         chars({}, 0),
         {"key-release is-alt=0 is-ctrl=0 is-shift=0 keycode=32523"},
         0,
         true},
        {"Alt alone",
         {nrv::wm::kKeyPress, gui::vk::kMenu, 0},
         kAlt,
         chars({}, 0),
         {"key-press is-alt=1 is-ctrl=0 is-shift=0 keycode=32529"},
         0,
         true},
        {"dead key", {nrv::wm::kKeyPress, 0xDE, 0}, 0, chars({}, -1), {}, 0, true},
        {"key without a code", {nrv::wm::kKeyPress, gui::vk::kF1, 0}, 0, chars({}, 0), {}, 0, true},
    };
    for (const Row& row : rows) {
        seen().clear();
        nrv::CMessageInput input;
        input.modifiers = row.modifiers;
        input.characters = row.characters;
        // No row expects -99, so a path that leaves the result unset is noticed. The procedure has
        // to write it for messages it does not handle as well.
        std::int64_t result = -99;
        bool handled = false;
        // The direct call leaves out the queue and uiWindowProc, so the modifiers and characters
        // come from the row and not from the state of a keyboard.
        nrv::CError* error = CWindowProc::processMessage(*s.window, row.msg, input, s.renderer, result, handled);
        EXPECT_EQ(error, nullptr) << row.what;
        // The expectation above does not stop the test, so an unexpected error is still released
        // here before the next row.
        nrv::discardError(error);
        EXPECT_EQ(seen(), row.events) << row.what;
        EXPECT_EQ(result, row.result) << row.what;
        EXPECT_EQ(handled, row.handled) << row.what;
    }
    // A popup or dialog is not activated by a click.
    s.renderer.setRoleForTesting(false, false, false);
    std::int64_t result = 0;
    bool handled = false;
    nrv::discardError(
        CWindowProc::processMessage(*s.window, {gui::msg::kMouseActivate, 0, 0}, {}, s.renderer, result, handled));
    // The same message gave 0 in the table, where the renderer had the main window's role. Only
    // the role has changed.
    EXPECT_EQ(result, 3);
}

// The flag shows whether a leave is awaited: the first move sets it and the leave clears it. If it
// stayed set after the leave, the next entry could not be told from a move inside the window.
TEST(CWindowProc, MoveStartsOneLeaveAndTheTrackingFlagFollows)
{
    ProcScene s;
    ASSERT_NE(s.window, nullptr);
    EXPECT_FALSE(s.renderer.mouseTracking);
    const gui::WindowHandle root = s.window->handle();
    ASSERT_TRUE(s.memory->inject(root, {gui::InputKind::PointerMove, 20, 30}, 1000));
    // Injected input is only queued, so the flag and the list are checked after the pump.
    s.ui->pumpUntilIdle();
    EXPECT_TRUE(s.renderer.mouseTracking);
    ASSERT_TRUE(s.memory->inject(root, {gui::InputKind::PointerLeave, 0, 0}, 1010));
    s.ui->pumpUntilIdle();
    EXPECT_FALSE(s.renderer.mouseTracking);
    // Has to stop the test when it fails, since front() and back() are undefined on an empty list.
    // More than two events are accepted, as only the first and the last matter.
    ASSERT_GE(seen().size(), 2u);
    EXPECT_EQ(seen().front(), "mouse-move is-alt=0 is-button-l=0 is-button-r=0 is-ctrl=0 is-shift=0 x=120 y=80");
    EXPECT_EQ(seen().back(), "mouse-exit");
}

// Follows one press from the back end through uiWindowProc to the renderer. The modifiers come
// from the event itself, and the client point 7, 9 becomes 107, 59 on the screen.
TEST(CWindowProc, AnInjectedPressReachesTheRendererWithTheEventsModifiers)
{
    ProcScene s;
    ASSERT_NE(s.window, nullptr);
    gui::InputEvent press{gui::InputKind::ButtonDown, 7, 9};
    press.button = 1;
    press.modifiers = gui::mods::kAlt | gui::mods::kControl;
    ASSERT_TRUE(s.memory->inject(s.window->handle(), press, 2000));
    s.ui->pumpUntilIdle();
    const std::string expected = "mouse-button button=76 is-alt=1 is-button-down=1 is-button-l=1 is-button-r=0 "
                                 "is-ctrl=1 is-double-click=0 is-shift=0 x=107 y=59";
    // The press may be accompanied by other events, so it is searched for in the whole list. On
    // failure the first recorded event is shown.
    EXPECT_NE(std::find(seen().begin(), seen().end(), expected), seen().end()) << (seen().empty() ? "" : seen()[0]);
}

TEST(CWindowProc, VirtualKeyTableInOrderAndClassesRegisteredOnce)
{
    // Virtual keys on the left, key codes on the right. 37 gives 0x7F0B, the 32523 of the Left
    // rows in the message table. A letter such as 65 has no code here and gives 0, since letters
    // arrive as characters.
    const std::pair<std::uint32_t, std::int32_t> table[] = {
        {45, 0x7F02}, {46, 0x7F03}, {36, 0x7F07}, {35, 0x7F08}, {33, 0x7F09}, {34, 0x7F0A}, {37, 0x7F0B}, {39, 0x7F0C},
        {38, 0x7F0D}, {40, 0x7F0E}, {18, 0x7F11}, {17, 0x7F12}, {16, 0x7F13}, {65, 0},      {0, 0},
    };
    for (const auto& [vk, code] : table)
        EXPECT_EQ(CWindowProc::keyCodeOf(vk), code) << vk;
    // A class of the same name registered by another load is accepted and
    // never removed by this one.
    ASSERT_EQ(gui::ClassRegistry::add({"Other Load VST2 UIWindow", 0, std::nullopt}), gui::ClassResult::Added);
    nrv::CWindowClass& classes = nrv::CWindowClass::instance();
    // A name that is already taken is no error. The class is used as it is and only marked as not
    // owned.
    ASSERT_EQ(classes.init(nrv::CTextString("Other Load VST2 ")), nullptr);
    // Ownership is kept for each class by itself: here the editor class belongs to the other load
    // and the bridge class to this one.
    EXPECT_FALSE(classes.ownsEditorClass());
    EXPECT_TRUE(classes.ownsBridgeClass());
    // Removes the owned classes only. Taking the editor class away as well would break the load
    // that registered it, whose windows are made from it.
    classes.release();
    EXPECT_TRUE(gui::ClassRegistry::find("Other Load VST2 UIWindow").has_value());
    EXPECT_FALSE(gui::ClassRegistry::find("Other Load VST2 Bridge").has_value());
}
