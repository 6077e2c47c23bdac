// Window placement: the alignment offsets, the flip of a popup above its
// opener, the 80 % rule of keeping a window on its work area and the stored
// position text by themselves; then a main window on the memory back end
// that comes back where the user left it ("winpos-plugin"), on monitor sets
// that change between openings.
#include "Core/CAppData.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"
#include "Core/CWriteSeqBuffer.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowPlacement.h"
#include "UI/Window/CWindowRenderer.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <platform/gui/Monitors.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace gui = platform::gui;
using nrv::COpenerGeometry;
using nrv::CTextString;
using nrv::CWindowPlacement;

// Both shifts are relative to the opener: x to its left edge, and y, in the "center" case, to its
// bottom edge. There the popup must end at 200, 100 in the window, the halves of 600 - 200 and 300
// - 100. The opener's left edge is at 100 and its bottom at 40 + 20 = 60, so the shift is 100, 40.
TEST(CWindowPlacement, AlignmentShiftsFromTheOpenersCorner)
{
    // An opener of 80 x 20 at (100, 40) in a 600 x 300 window; a 200 x 100
    // popup; both windows at scale 1 unless said.
    const COpenerGeometry o{100, 40, 80, 20, 600, 300, 1, 1};
    // The expected shifts stay written as sums, one term for each step. For "right", 600 - 100
    // puts the popup's left edge on the window's right edge, and -60 lifts it from the opener's
    // bottom to the window's top.
    struct Case {
        const char* alignment;
        COpenerGeometry opener;
        double sx, sy;
    };
    const Case cases[] = {
        {"bottom-center", o, -100 + 300 - 100, 0},
        {"center", o, -100 + 200, -50 + 150 - 40 - 20},
        {"bottom-local-center", o, -100 + 40, 0},
        {"center-overlay", o, -100 + 40, -50 + 10},
        {"left", o, -200 - 100, -60},
        {"right", o, 600 - 100, -60},
        // The opener's window at scale 2, this one at 1: its lengths halve.
        {"right", {100, 40, 80, 20, 600, 300, 2, 1}, 250, -30},
    };
    for (const Case& c : cases) {
        double sx = 0, sy = 0;
        // The assertion ends the whole test at the first alignment without a shift, so the later
        // cases do not run then.
        ASSERT_TRUE(CWindowPlacement::alignmentShift(CTextString(c.alignment), 200, 100, c.opener, sx, sy))
            << c.alignment;
        EXPECT_DOUBLE_EQ(sx, c.sx) << c.alignment;
        EXPECT_DOUBLE_EQ(sy, c.sy) << c.alignment;
    }
    double sx = 0, sy = 0;
    // "bottom" is a valid name but has no shift to work out, so the answer is false. Callers can't
    // take false to mean that the name is unknown; that is what isValidAlignment tells.
    EXPECT_FALSE(CWindowPlacement::alignmentShift(CTextString("bottom"), 200, 100, o, sx, sy));
    for (const char* valid :
         {"bottom", "bottom-center", "bottom-local-center", "center", "center-overlay", "left", "right", "cursor"})
        EXPECT_TRUE(CWindowPlacement::isValidAlignment(CTextString(valid))) << valid;
    // Names must match exactly: a capital letter, a trailing blank or an empty text is refused.
    for (const char* invalid : {"top", "", "Bottom", "bottom "})
        EXPECT_FALSE(CWindowPlacement::isValidAlignment(CTextString(invalid))) << invalid;
}

// A popup flips when less than 50 would remain between its bottom edge and the work area's bottom,
// or when its opener is in the lower half. Its new top is the opener's top less its own height:
// 560 + 200 leaves 40 of 800, so it moves to 540 - 200 = 340. The flip is dropped when that top
// would lie less than 50 below the work area's top, as with 240 - 200 = 40.
TEST(CWindowPlacement, PopupsFlipAboveTheirOpenerNearTheBottom)
{
    const gui::Rect k = gui::Rect::ofSize(0, 0, 1000, 800);
    struct Case {
        const char* what;
        double y, h, openerTop;
        bool lowerHalf;
        bool flipped;
        double newY;
    };
    const Case cases[] = {
        {"room below", 300, 200, 280, false, false, 0},
        {"bottom edge 40 from the work area's bottom", 560, 200, 540, false, true, 340},
        {"exactly 50 from the bottom stays", 550, 200, 530, false, false, 0},
        {"an opener in the lower half of its window flips", 300, 200, 280, true, true, 80},
        {"too little room above stays below", 700, 200, 240, false, false, 0},
        {"a top exactly 50 below the work area's top is allowed", 700, 200, 250, false, true, 50},
    };
    for (const Case& c : cases) {
        // No case expects -1 as a new top, so this start value shows whether flipAbove wrote to y.
        double y = -1;
        EXPECT_EQ(CWindowPlacement::flipAbove(k, c.y, c.h, c.openerTop, c.lowerHalf, y), c.flipped) << c.what;
        EXPECT_EQ(y, c.flipped ? c.newY : -1.0) << c.what; // untouched when it stays
    }
}

// The work area reaches from 100, 30 to 1100, 830, so its origin must enter each clamp. A 200 wide
// window at x = 1000 goes to 1100 - 200 = 900, and a 100 high one at y = 900 goes to 830 - 100 =
// 730. The limits for a window that may be moved are 800 x 640, both inclusive; passing one of
// them is enough to leave it alone.
TEST(CWindowPlacement, WindowsStayOnTheirWorkAreaUnlessLarge)
{
    const gui::Rect k = gui::Rect::ofSize(100, 30, 1000, 800); // a panel above and left
    struct Case {
        const char* what;
        double x, y, w, h;
        // True means that the rule applies to this size, not that the position differs: the window
        // that is already inside also gives true.
        bool moved;
        double nx, ny;
    };
    const Case cases[] = {
        {"inside: unchanged", 300, 300, 200, 100, true, 300, 300},
        {"past the right edge", 1000, 300, 200, 100, true, 900, 300},
        {"above the top (under the panel)", 300, 0, 200, 100, true, 300, 30},
        {"left and below", -50, 900, 200, 100, true, 100, 730},
        {"taller than 80 % is left alone", 300, 500, 200, 641, false, 300, 500},
        {"wider than 80 % is left alone", 900, 300, 801, 100, false, 900, 300},
        {"exactly 80 % is moved", 900, 300, 800, 100, true, 300, 300},
    };
    for (const Case& c : cases) {
        // The outputs are written in both outcomes. When constrain returns false they hold the
        // position that was passed in, so a caller can use them either way.
        double nx = 0, ny = 0;
        EXPECT_EQ(CWindowPlacement::constrain(k, c.x, c.y, c.w, c.h, nx, ny), c.moved) << c.what;
        EXPECT_EQ(nx, c.nx) << c.what;
        EXPECT_EQ(ny, c.ny) << c.what;
    }
}

// Writing rounds halves away from zero and limits each number to the 32-bit signed range. Reading
// needs exactly two parts, with any blanks around them, but is lenient about each part: "x" and
// the too large 99999999999 both read as 0 and the text still counts as a position.
TEST(CWindowPlacement, StoredPositionText)
{
    EXPECT_EQ(CWindowPlacement::formatPosition(1200, 80).toUtf8(), "1200 80");
    EXPECT_EQ(CWindowPlacement::formatPosition(-2.5, 2.5).toUtf8(), "-3 3");
    EXPECT_EQ(CWindowPlacement::formatPosition(1e300, -1e300).toUtf8(), "2147483647 -2147483648");
    struct Case {
        const char* text;
        bool ok;
        double x, y;
    };
    const Case cases[] = {
        {"1200 80", true, 1200, 80}, {"  -5   7 ", true, -5, 7}, {"42", false, 0, 0},           {"1 2 3", false, 0, 0},
        {"", false, 0, 0},           {"x 9", true, 0, 9},        {"9 99999999999", true, 9, 0},
    };
    for (const Case& c : cases) {
        double x = -1, y = -1;
        EXPECT_EQ(CWindowPlacement::parsePosition(CTextString(c.text), x, y), c.ok) << c.text;
        // After a refusal the outputs are left unchecked, so nothing is promised about x and y
        // then.
        if (c.ok) {
            EXPECT_EQ(x, c.x) << c.text;
            EXPECT_EQ(y, c.y) << c.text;
        }
    }
}

namespace {

// writeItem and readItem must name the same block, or the text written by one would not be found
// by the other.
constexpr std::uint32_t kStringBlock = nrv::blockId("dstr");

/// The application data of this test process in a folder of its own.
void useTemporaryAppData()
{
    // The static initialiser runs once in the process, however many windows are made. The process
    // id keeps test processes that run side by side apart, and a folder left by an earlier process
    // with the same id is emptied first.
    static const bool once = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("nrv-winpos-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        nrv::appDataLocal().setRootFolders(CTextString((dir.string() + "/").c_str()), CTextString());
        return true;
    }();
    (void)once;
}

// Puts the text into the item the way a string is serialised, so that readString in readItem can
// take it back.
void writeItem(const char* text)
{
    nrv::CWriteSeqBuffer buffer(64);
    // An assertion in a helper returns from the helper only. The calling test goes on, with the
    // item unchanged.
    ASSERT_EQ(nrvtest::message(buffer.writeString(CTextString(text))), "");
    nrv::CByteArray block;
    buffer.detachData(block);
    nrv::appDataLocal().writeData(CTextString("winpos-plugin"), block, nullptr, kStringBlock);
}

// Gives an empty text for a missing item, for an empty one and for one whose string can't be read,
// as the read error is dropped. The tests therefore can't tell these three apart.
std::string readItem()
{
    nrv::CByteArray data;
    nrv::appDataLocal().readData(CTextString("winpos-plugin"), data, kStringBlock, false);
    CTextString value;
    if (data.size() > 0) {
        nrv::CMemoryReaderStatic reader(data.data(), std::int32_t(data.size()));
        nrv::discardError(reader.readString(value));
    }
    return value.toUtf8();
}

/// A 400 x 200 main window that stores its position as "winpos-plugin".
struct PlacedWindow {
    // Runs the start in the order the window needs: the data folder, the UI thread with its back
    // end, the registered definition, the window classes, the root object, and then the load that
    // opens the window. Failures are kept in the members, so a test has to look at errors and
    // renderer before it uses the window.
    explicit PlacedWindow(bool storingEnabled, const std::string& rootAttrs = "")
    {
        useTemporaryAppData();
        auto backend = std::make_unique<gui::MemoryBackend>();
        // The pointer is taken before the next line moves the back end into the UI thread, which
        // owns it from then on.
        memory = backend.get();
        ui = gui::UiThread::adoptCurrent(std::move(backend));
        // Each window registers its definition under a new name, so one test can open several
        // windows with different attributes.
        const std::string name = "Placed" + std::to_string(++count) + ".xml";
        viewtest::registerDefinition(
            name,
            std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
                R"(<ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
            <ui:view name="main" is-root-view="true" width="400" height="200" is-window-position-stored="true"
                     window-position-id="plugin" is-window-position-storing-enabled=")" +
                (storingEnabled ? "true" : "false") + "\" " + rootAttrs + R"(>
              <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0">
                <ui:update-timer name="render-timer" fps="40"/>
                <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                   update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
            </ui:view></ui:ui-event-bridge></user-interface>)");
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Place VST2 "))), "");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        // Without a root there is nothing to load. The renderer stays null, and errors keeps the
        // messages of the failed start.
        if (!root)
            return;
        // Scale 1 is set before the load, so the window opens with the 400 x 200 of the definition
        // and the expected positions hold.
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
        // The result is null when the object is not found or has another type, for instance after
        // a refused load.
        renderer = dynamic_cast<nrv::CWindowRenderer*>(root->findObject(CTextString("ui.main.window-renderer")));
        ui->pumpUntilIdle();
    }
    ~PlacedWindow() { close(); }
    // May be called more than once. A test closes early to look at the stored item, and the
    // destructor then finds root null and only pumps.
    void close()
    {
        if (root)
            nrv::CObject::destroyTree(root);
        // The renderer belongs to the destroyed tree, so both pointers are dropped together.
        // bounds() must not be called after this.
        root = nullptr;
        renderer = nullptr;
        ui->pumpUntilIdle();
    }
    gui::Rect bounds() const { return renderer->window()->bounds(); }
    // A position is written on close only after the mouse has been in the window, so tests that
    // expect a stored position call this first. The point lies inside the window, in its own
    // coordinates.
    void enterWithTheMouse()
    {
        gui::InputEvent e;
        e.kind = gui::InputKind::PointerMove;
        e.x = 10;
        e.y = 10;
        ASSERT_TRUE(memory->inject(renderer->window()->handle(), e, 1000));
        ui->pumpUntilIdle();
    }

    // Not owned: it is valid as long as ui lives.
    gui::MemoryBackend* memory = nullptr;
    std::unique_ptr<gui::UiThread> ui;
    nrv::CObject* root = nullptr;
    nrv::CWindowRenderer* renderer = nullptr;
    std::vector<std::string> errors;
    static inline int count = 0;
};

// The work area is 40 shorter than the monitor. A centred 400 x 200 window therefore opens at
// (1000 - 400) / 2 = 300 and (760 - 200) / 2 = 280, the place most steps below start from.
const gui::Monitor kPrimary{gui::Rect::ofSize(0, 0, 1000, 800), gui::Rect::ofSize(0, 0, 1000, 760), true};
const gui::Monitor kSecond{gui::Rect::ofSize(1000, 0, 800, 600), gui::Rect::ofSize(1000, 0, 800, 600), false};

} // namespace

// The steps run in order and share one stored item. A step with a null text goes on from what the
// step before left there, so such a step can't be moved or run alone.
TEST(CWindowPlacement, PositionsAreStoredOnCloseAndRestoredOnOpen)
{
    struct Step {
        const char* what;
        std::vector<gui::Monitor> monitors;
        const char* stored; // nullptr: leave the item as it is
        bool storingEnabled;
        bool mouseEnters;
        double moveX, moveY; // where the user drags it (< 0: not moved)
        std::int32_t openX, openY;
        const char* storedAfter;
    };
    // At "900 700" the window would pass both edges of the primary work area, so it opens at 1000
    // - 400 = 600 and 760 - 200 = 560. The item keeps "900 700" all the same, because the mouse
    // never entered and nothing is written on close.
    const Step steps[] = {
        {"nothing stored: centred on the primary work area",
         {kPrimary, kSecond},
         "",
         true,
         false,
         -1,
         -1,
         300,
         280,
         ""},
        {"moved onto the second monitor and entered: stored on close",
         {kPrimary, kSecond},
         nullptr,
         true,
         true,
         1200,
         80,
         300,
         280,
         "1200 80"},
        {"opened again where it was left", {kPrimary, kSecond}, nullptr, true, false, -1, -1, 1200, 80, "1200 80"},
        {"never entered by the mouse: not written",
         {kPrimary, kSecond},
         "1200 80",
         true,
         false,
         1300,
         90,
         1200,
         80,
         "1200 80"},
        {"the second monitor is gone: alignment wins", {kPrimary}, "1200 80", true, false, -1, -1, 300, 280, "1200 80"},
        {"one number is ignored", {kPrimary}, "42", true, false, -1, -1, 300, 280, "42"},
        {"three numbers are ignored", {kPrimary}, "5 6 7", true, false, -1, -1, 300, 280, "5 6 7"},
        {"partly off the work area: clamped", {kPrimary}, "900 700", true, false, -1, -1, 600, 560, "900 700"},
        {"reading disabled: not read, but written", {kPrimary}, "20 30", false, true, 50, 60, 300, 280, "50 60"},
    };
    for (const Step& s : steps) {
        // The monitors and the item have to be in place before the window is made, since its
        // position is chosen while it opens.
        gui::Monitors::setFake(s.monitors);
        if (s.stored)
            writeItem(s.stored);
        PlacedWindow w(s.storingEnabled);
        ASSERT_TRUE(w.errors.empty()) << w.errors[0];
        ASSERT_NE(w.renderer, nullptr);
        ASSERT_NE(w.renderer->window(), nullptr);
        EXPECT_EQ(w.bounds().left, s.openX) << s.what;
        EXPECT_EQ(w.bounds().top, s.openY) << s.what;
        if (s.mouseEnters)
            w.enterWithTheMouse();
        if (s.moveX >= 0)
            w.renderer->window()->setBounds(gui::Rect::ofSize(std::int32_t(s.moveX), std::int32_t(s.moveY), 400, 200));
        // The position is written while the window closes, so the item is read only after this
        // call.
        w.close();
        EXPECT_EQ(readItem(), s.storedAfter) << s.what;
    }
    gui::Monitors::setFake({});
}

TEST(CWindowPlacement, AnUnknownAlignmentFailsTheOpening)
{
    gui::Monitors::setFake({kPrimary});
    PlacedWindow w(false, R"(window-alignment="top")");
    // The refusal ends the load of the definition: no window opens.
    ASSERT_FALSE(w.errors.empty());
    EXPECT_EQ(w.errors[0], "Invalid window alignment 'top'");
    // The renderer may be null after a failed load, so the test asks the back end for open windows
    // instead.
    EXPECT_TRUE(w.memory->rootHandles().empty());
    gui::Monitors::setFake({});
}

// 1300, 300 fits on the second monitor, whose area ends at 1800 and 600, so the window opens there
// unchanged. With the primary alone, x becomes 1000 - 400 = 600, while y stays because 300 + 200
// is within 760.
TEST(CWindowPlacement, AChangedMonitorSetMovesTheWindowBackOnConstrain)
{
    gui::Monitors::setFake({kPrimary, kSecond});
    writeItem("1300 300");
    PlacedWindow w(true);
    ASSERT_TRUE(w.errors.empty()) << w.errors[0];
    ASSERT_NE(w.renderer, nullptr);
    EXPECT_EQ(w.bounds().left, 1300);
    // The second monitor goes while the window is open: on the next
    // "constrain-window" it moves into the work area of the nearest one.
    gui::Monitors::setFake({kPrimary});
    ASSERT_EQ(nrvtest::message(w.renderer->runEvent(nrv::CTextString("constrain-window"))), "");
    EXPECT_EQ(w.bounds().left, 600);
    EXPECT_EQ(w.bounds().top, 300);
    // The attribute has to follow the window, otherwise a later write of "y" would bring back the
    // old x.
    EXPECT_EQ(w.renderer->getAttrDouble(nrv::CTextString("x")), 600);
    w.close();
    gui::Monitors::setFake({});
}

// "x" and "y" move the open window (each with the other as stored; a quiet
// "x" and then "y" is a window drag's move); a new root size is pending
// until the next render pass.
TEST(CWindowPlacement, PositionAttributesMoveTheWindowAndNewSizesWaitForARenderPass)
{
    gui::Monitors::setFake({kPrimary});
    writeItem("");
    PlacedWindow w(false);
    ASSERT_TRUE(w.errors.empty()) << w.errors[0];
    ASSERT_NE(w.renderer, nullptr);
    ASSERT_NE(w.renderer->window(), nullptr);
    struct Step {
        const char* what;
        const char* x; // nullptr: not written
        bool quietX;
        const char* y;
        std::int32_t left, top;
    };
    // Each step starts from the place the step before left. The quiet 77 leaves the window at 10,
    // 20 and takes effect with the next "y", which gives 77, 25.
    const Step steps[] = {
        {"x alone", "120", false, nullptr, 120, 280},
        {"y alone", nullptr, false, "50", 120, 50},
        {"x quietly, then y", "10", true, "20", 10, 20},
        {"x quietly alone: no move", "77", true, nullptr, 10, 20},
        {"y then takes the quiet x", nullptr, false, "25", 77, 25},
        {"fractions are cut", "30.7", false, nullptr, 30, 25},
        {"no number: no move", "left", false, nullptr, 30, 25},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.x) {
            nrv::CAttrValue v;
            v.setText(CTextString(s.x));
            // The last argument is false for a quiet write: the value is stored, but the window
            // does not move.
            ASSERT_EQ(nrvtest::message(w.renderer->assignAttr(CTextString("x"), v, !s.quietX)), "");
        }
        if (s.y) {
            ASSERT_EQ(nrvtest::message(w.renderer->setAttrText(CTextString("y"), CTextString(s.y), true)), "");
        }
        EXPECT_EQ(w.bounds().left, s.left);
        EXPECT_EQ(w.bounds().top, s.top);
        EXPECT_EQ(w.bounds().width(), 400);
        EXPECT_FALSE(w.renderer->isBoundsPending());
    }
    auto* view = dynamic_cast<nrv::CView*>(w.root->findObject(CTextString("ui.main")));
    ASSERT_NE(view, nullptr);
    // The root view's new geometry raises "update-window-bounds".
    ASSERT_EQ(nrvtest::message(view->setAttrDouble(CTextString("width"), 300)), "");
    ASSERT_EQ(nrvtest::message(view->updateNow()), "");
    // The new size is only noted here. The window keeps its width of 400 until render applies it,
    // and the position of 30 stays as it was.
    EXPECT_TRUE(w.renderer->isBoundsPending());
    EXPECT_EQ(w.bounds().width(), 400);
    ASSERT_EQ(nrvtest::message(w.renderer->render(true)), "");
    EXPECT_FALSE(w.renderer->isBoundsPending());
    EXPECT_EQ(w.bounds().width(), 300);
    EXPECT_EQ(w.bounds().height(), 200);
    EXPECT_EQ(w.bounds().left, 30);
    w.close();
    gui::Monitors::setFake({});
}

// The scale selector asks every window for "update-window-scale" mode 1
// before it changes the stored scale and mode 2 after: the window's place
// is stored, and after the new scale it comes back there.
TEST(CWindowPlacement, AScaleChangeKeepsTheWindowWhereItWas)
{
    gui::Monitors::setFake({kPrimary});
    writeItem("");
    PlacedWindow w(true);
    ASSERT_TRUE(w.errors.empty()) << w.errors[0];
    ASSERT_NE(w.renderer, nullptr);
    ASSERT_NE(w.renderer->window(), nullptr);
    // Without this the position would not count as one to store, and mode 1 would have nothing to
    // show.
    w.enterWithTheMouse();
    w.renderer->window()->setBounds(gui::Rect::ofSize(150, 120, 400, 200));
    const auto scaleStep = [&](std::int32_t mode) {
        nrv::CAttrMap args;
        nrv::setMapInteger(args, "mode", mode);
        return nrvtest::message(w.renderer->runEvent(CTextString("update-window-scale"), args));
    };
    ASSERT_EQ(scaleStep(1), "");
    EXPECT_EQ(readItem(), "150 120");
    // Moves the window away, so that only a real return in mode 2 can give 150, 120 again.
    w.renderer->window()->setBounds(gui::Rect::ofSize(20, 30, 400, 200));
    ASSERT_EQ(scaleStep(2), "");
    EXPECT_EQ(w.bounds().left, 150);
    EXPECT_EQ(w.bounds().top, 120);
    EXPECT_EQ(scaleStep(3), "Invalid mode.");
    w.close();
    gui::Monitors::setFake({});
}
