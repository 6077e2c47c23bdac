// The drag record over a window without a platform: per-item deltas with
// the item factors, the Shift factor and the window scale; accumulated and
// direct bounds; pinning; linked drags; the response curve; and the pointer
// hidden during a drag, put back at its start, wrapped, and left alone in
// tablet mode.
#include "DragTestSupport.h"
#include "ViewTreeSupport.h"

#include "UI/Views/CDragInfo.h"
#include "UI/Views/CDragModifier.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/ViewArea/CRealRect.h"

#include <cmath>

using namespace nrv;
using dragtest::CDragWindow;
using dragtest::CDragWindowData;
using viewtest::ViewTree;

namespace {

struct DragFixture {
    explicit DragFixture(const std::string& settings = "")
        : tree(
              (dragtest::registerDragTags(), "Drag" + std::to_string(++count) + ".xml"),
              dragtest::dragTreeXml(
                  R"(<ui:view name="pad" placement="left" width="40" height="full"/><ui:view name="knob" placement="left" width="50" height="20"/>)",
                  settings),
              "test:drag-window-data")
    {
        EXPECT_TRUE(tree.errors.empty()) << tree.errors[0];
        view = tree.find("ui.root.knob");
        data = tree.find<CDragWindowData>("ui.window-shared-data");
        window = dynamic_cast<CDragWindow*>(tree.root->findObject(CTextString("ui.win")));
        data->pointAt(60, 40);
    }
    static inline int count = 0;
    ViewTree tree;
    CView* view = nullptr;
    CDragWindowData* data = nullptr;
    CDragWindow* window = nullptr;
};

} // namespace

TEST(DragInfo, DeltasFollowThePointerTimesTheFactors)
{
    DragFixture f("shift-key-precision=\"0\"");
    ASSERT_NE(f.view, nullptr);
    const double shift = CGlobalSettings::shiftFactorOf(0);
    struct Case {
        double scale; // window coordinates per screen pixel
        bool fine, useScale;
        double factorX; // the item's multiplier
        double dx, dy;  // screen pixels moved
        double wantX, wantY;
    };
    const Case cases[] = {
        {1, false, false, 1, 0, 0, 0, 0},     // no movement, no delta
        {1, false, false, 1, 12, -5, 12, -5}, // one to one
        {1, true, false, 1, 12, -6, 12 * shift, -6 * shift},
        {2, false, false, 1, 10, 4, 20, 8},      // drawing units
        {2, false, true, 1, 10, 4, 40, 16},      // and the window scale on top
        {1, false, false, 0.005, 40, 0, 0.2, 0}, // a value-per-pixel factor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " scale " << c.scale << " fine " << c.fine);
        f.data->scale = c.scale;
        CDragInfo drag;
        ASSERT_EQ(drag.start(f.view, nullptr, false, false, false), nullptr);
        drag.item(0).factorX = c.factorX;
        drag.update(c.fine, c.useScale);
        EXPECT_DOUBLE_EQ(drag.item(0).deltaX, 0.0);
        f.data->mouse.x += c.dx;
        f.data->mouse.y += c.dy;
        drag.update(c.fine, c.useScale);
        EXPECT_NEAR(drag.item(0).deltaX, c.wantX, 1e-12);
        EXPECT_NEAR(drag.item(0).deltaY, c.wantY, 1e-12);
        EXPECT_NEAR(drag.item(0).x, c.wantX, 1e-12);
        EXPECT_NEAR(drag.item(0).totalY, c.wantY, 1e-12);
        // A second update without movement gives nothing more.
        drag.update(c.fine, c.useScale);
        EXPECT_DOUBLE_EQ(drag.item(0).deltaX, 0.0);
        EXPECT_DOUBLE_EQ(drag.item(0).deltaY, 0.0);
        drag.stop();
    }
}

TEST(DragInfo, BoundsAccumulatedDirectAndPinned)
{
    DragFixture f;
    CDragInfo drag;
    drag.start(f.view, nullptr, false, false, false);
    drag.setLimits(0, 100);
    drag.item(0).x = drag.item(0).rawX = 90;
    struct Step {
        double dx, deltaX, x;
    };
    // Past the bound the first step keeps what it had left; then nothing.
    const Step accumulated[] = {{30, 10, 110}, {10, 0, 100}, {-5, 0, 100}, {-40, -40, 60}};
    for (const Step& s : accumulated) {
        f.data->mouse.x += s.dx;
        drag.update(false, false);
        EXPECT_DOUBLE_EQ(drag.item(0).deltaX, s.deltaX) << s.dx;
        EXPECT_DOUBLE_EQ(drag.item(0).x, s.x) << s.dx;
    }
    // Direct bounds: the displaced rectangle keeps touching the bounds.
    drag.start(f.view, nullptr, false, false, false);
    drag.setLimitsByRects(CRealRect{0, 0, 100, 80}, CRealRect{20, 10, 30, 30});
    EXPECT_DOUBLE_EQ(drag.minX, -50);
    EXPECT_DOUBLE_EQ(drag.maxX, 80);
    EXPECT_DOUBLE_EQ(drag.minY, -40);
    EXPECT_DOUBLE_EQ(drag.maxY, 70);
    for (double dx : {50.0, 70.0, -300.0, 20.0, 400.0}) {
        f.data->mouse.x += dx;
        f.data->mouse.y -= dx;
        drag.update(false, false);
        EXPECT_GE(drag.item(0).x, drag.minX);
        EXPECT_LE(drag.item(0).x, drag.maxX);
        EXPECT_GE(drag.item(0).y, drag.minY);
        EXPECT_LE(drag.item(0).y, drag.maxY);
    }
    // Pinned at an end: further travel is lost, turning back moves at once.
    drag.start(f.view, nullptr, true, false, false);
    f.data->mouse.y += 50;
    drag.update(false, false);
    drag.limitAtOffset(30, true);
    EXPECT_DOUBLE_EQ(drag.item(0).y, 30);
    f.data->mouse.y += 40;
    drag.update(false, false);
    EXPECT_DOUBLE_EQ(drag.item(0).y, 30);
    f.data->mouse.y -= 10;
    drag.update(false, false);
    EXPECT_DOUBLE_EQ(drag.item(0).y, 20);
    // Towards zero: the bound sits at the position, on its side.
    drag.limitTowardsZero();
    EXPECT_TRUE(drag.hasMaxY);
    EXPECT_FALSE(drag.hasMinY);
    EXPECT_DOUBLE_EQ(drag.maxY, 20);
}

TEST(DragInfo, LinkedDragCopiesTheFirstItem)
{
    DragFixture f;
    CDragInfo master, follower;
    master.start(f.view, nullptr, true, false, false);
    master.item(0).factorY = 2;
    master.addItem().factorY = 10;
    f.data->mouse.y += 5;
    master.update(false, false);
    follower.start(f.view, &master, true, false, false);
    EXPECT_DOUBLE_EQ(follower.startY, master.startY);
    follower.addItem();
    follower.update(false, false);
    EXPECT_DOUBLE_EQ(follower.item(0).deltaY, 10);
    EXPECT_DOUBLE_EQ(follower.item(0).y, 10);
    EXPECT_DOUBLE_EQ(follower.item(1).deltaY, 0); // only the first item follows
    EXPECT_DOUBLE_EQ(follower.lastY, master.lastY);
}

TEST(DragInfo, ResponseCurveEndsAndIdentity)
{
    struct Case {
        double split, low, high;
    };
    const Case cases[] = {{0.5, 1, 1}, {0.3, 2, 0.5}, {0.9, 3, 7}, {0.01, 0.2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.split);
        EXPECT_NEAR(CDragModifier::curve(0, c.split, c.low, c.high), 0.0, 1e-12);
        EXPECT_NEAR(CDragModifier::curve(1, c.split, c.low, c.high), 1.0, 1e-12);
        EXPECT_NEAR(CDragModifier::curve(c.split, c.split, c.low, c.high), c.split, 1e-12);
        EXPECT_NEAR(CDragModifier::curve(-3, c.split, c.low, c.high), 0.0, 1e-12); // clamped
        EXPECT_NEAR(CDragModifier::curve(4, c.split, c.low, c.high), 1.0, 1e-12);
    }
    for (double x : {0.0, 0.1, 0.37, 0.5, 0.8, 1.0})
        EXPECT_NEAR(CDragModifier::curve(x, 0.5, 1, 1), x, 1e-12);
    // Low exponent 2 below the split: the square root side, 0.5 × √0.5.
    EXPECT_NEAR(CDragModifier::curve(0.25, 0.5, 2, 1), 0.5 * std::sqrt(0.5), 1e-12);
    // Degenerate exponents fall back to 1 instead of dividing by zero.
    EXPECT_NEAR(CDragModifier::curve(0.25, 0.5, 0, -1), 0.25, 1e-12);

    // Through the record: the main-axis delta in value space, logged.
    DragFixture f;
    CDragModifier modifier;
    modifier.lowExponent = 2;
    CDragInfo drag;
    drag.start(f.view, nullptr, false, false, false);
    drag.dragModifier = &modifier;
    drag.modifierValue = 0.0;
    drag.item(0).factorX = 0.01;
    viewtest::LogCapture log;
    f.data->mouse.x += 25;
    f.data->mouse.y += 25;
    drag.update(false, false);
    EXPECT_NEAR(drag.item(0).deltaX, CDragModifier::curve(0.25, 0.5, 2, 1), 1e-12);
    EXPECT_DOUBLE_EQ(drag.item(0).deltaY, 25); // the cross axis is left alone
    EXPECT_TRUE(log.has("Value 0.0000 Delta 0.2500 NewValue1 0.0000 NewValue2 0.3536 FinalValue 0.3536"));
}

TEST(DragInfo, PointerHiddenRestoredAndWrapped)
{
    struct Case {
        const char* settings;
        bool hide, restore;
        bool hiddenDuring;
        std::vector<std::string> movesAtStop;
    };
    // The pointer starts at window (60, 40), screen (160, 90).
    const Case cases[] = {
        {"", true, true, true, {"wrap", "160,90"}},
        {"", true, false, true, {"wrap"}},
        {"", false, true, false, {"wrap", "160,90"}},
        {"tablet-mode=\"true\"", true, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.settings << " hide " << c.hide << " restore " << c.restore);
        DragFixture f(c.settings);
        f.window->wrapX = -200;
        CDragInfo drag;
        drag.start(f.view, nullptr, false, c.hide, c.restore);
        EXPECT_FALSE(f.data->hidden());
        f.data->mouse.x += 30;
        drag.update(false, false);
        EXPECT_EQ(f.data->hidden(), c.hiddenDuring);
        EXPECT_EQ(drag.distanceFromStart(), 30);
        drag.enableMouseWrap();
        // The jump of the wrap is no travel.
        drag.update(false, false);
        EXPECT_DOUBLE_EQ(drag.item(0).deltaX, 0);
        EXPECT_DOUBLE_EQ(drag.item(0).x, 30);
        f.data->mouse.x += 5;
        drag.update(false, false);
        EXPECT_DOUBLE_EQ(drag.item(0).x, 35);
        drag.stop();
        EXPECT_FALSE(f.data->hidden());
        EXPECT_EQ(f.data->mouse.hiddenCursorCount, 0);
        EXPECT_EQ(f.window->moves, c.movesAtStop);
        // Stopped: a second stop and further updates do nothing.
        drag.stop();
        drag.update(false, false);
        EXPECT_EQ(f.window->moves, c.movesAtStop);
        EXPECT_FALSE(drag.isActive);
    }
}

// The pointer put back at the start or on a centre by the drag itself is no
// movement: the next step counts from where the drag put it.
TEST(DragInfo, APointerTheDragMovesItselfIsNoMovement)
{
    struct Case {
        const char* name;
        void (*move)(CDragInfo&);
    };
    const Case cases[] = {
        {"back to the start", [](CDragInfo& d) { d.returnCursorToStart(); }},
        {"on a centre",
         [](CDragInfo& d) {
             d.centerCursorOn(CRealRect{0, 0, 50, 20});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        CDragInfo drag;
        ASSERT_EQ(drag.start(f.view, nullptr, false, false, false), nullptr);
        f.data->mouse.x += 10;
        drag.update(false, false);
        ASSERT_DOUBLE_EQ(drag.item(0).deltaX, 10);
        c.move(drag);
        f.data->mouse.x += 5;
        drag.update(false, false);
        EXPECT_DOUBLE_EQ(drag.item(0).deltaX, 5);
        EXPECT_DOUBLE_EQ(drag.item(0).deltaY, 0);
    }
}

TEST(DragInfo, StartAgainReinitialises)
{
    DragFixture f;
    CDragInfo drag;
    drag.start(f.view, nullptr, true, true, false);
    drag.addItem();
    drag.setLimits(-1, 1);
    drag.isHoldX = true;
    f.data->mouse.y += 7;
    drag.update(false, false);
    EXPECT_TRUE(f.data->hidden());
    drag.start(f.view, nullptr, false, false, false);
    EXPECT_EQ(drag.itemCount(), 1u);
    EXPECT_FALSE(drag.isAccumulatedLimits || drag.hasMinY || drag.hasMaxY || drag.isHoldX);
    EXPECT_DOUBLE_EQ(drag.item(0).y, 0);
    EXPECT_DOUBLE_EQ(drag.startY, 47); // where the pointer is now
    EXPECT_FALSE(f.data->hidden());    // a restart shows what the last run hid
    // Items added beyond the inline three stay in order.
    for (int i = 0; i < 6; ++i)
        drag.addItem().factorX = i + 2;
    ASSERT_EQ(drag.itemCount(), 7u);
    f.data->mouse.x += 1;
    drag.update(false, false);
    for (std::uint32_t i = 1; i < 7; ++i)
        EXPECT_DOUBLE_EQ(drag.item(i).x, double(i + 1));
    const CRealRect knob = f.view->area()->totalRect();
    ASSERT_DOUBLE_EQ(knob.x, 40);
    drag.centerCursorOn(CRealRect{0, 0, 50, 20});
    EXPECT_DOUBLE_EQ(drag.startX, knob.x + 25); // the knob's centre in the window
    EXPECT_DOUBLE_EQ(drag.startY, knob.y + 10);
}
