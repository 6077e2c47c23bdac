// A scrollable list (a read-only text view with its scroll bar, as the
// standard windows' lists are built) in a main window on the memory back
// end: after the wheel, a drag of the scroll bar's thumb or a program has
// scrolled it, the pointer over a row hovers that row and a click there
// selects it, whether or not a frame has been drawn since the scroll.
#include "Core/CTextStringArray.h"
#include "UI/Controls/CScrollerBar.h"
#include "UI/Text/CTextParagraph.h"
#include "UI/Text/CTextView.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowRenderer.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <platform/gui/Monitors.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gui = platform::gui;
using nrv::CTextString;
using Reg = nrv::CViewArea::Reg;

namespace {

constexpr int kRows = 19;

/// A 300 x 200 main window with a list (200 x 100 from the top left). Its render timer ticks once in a thousand
/// seconds: a frame is drawn when the test draws one, so "before the next
/// frame" is a state the test holds, not a race with the timer.
std::string listXml()
{
    return std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
           R"(<core:object name="fonts"><font name="base">
                <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
                <core:object name="bold" is-font-style="true" file="../../../Gfx/Fonts/base_b.fnt"/>
              </font></core:object>
              <ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
              <ui:view name="main" is-root-view="true" width="300" height="200">
                <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0">
                  <ui:update-timer name="render-timer" fps="0.001"/>
                  <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                     update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
                <ui:textview name="list" placement="left" width="200" height="100" font-name="ui.fonts.base"
                             inner-border="LR8 TB6" text-alignment="left" is-read-only="true"
                             is-paragraph-selectable="true" is-paragraph-hoverable="true" is-scrollable="true"
                             scroller-width="14">
                  <ui:view name="scroller-v" placement="scroller-v" width="14" height="100%" scrolled-view="^">
                    <ui:scroller-bar name="bar" placement="full" width="100%" height="100%" is-vertical="true"
                                     is-intercepting="true" scroll-step-size="0.1" scroll-frame-size="0.9"
                                     scroll-hold-time="0.2" scroll-fast-fps="8" scroll-screens-per-second="4"
                                     scroll-timer=".scroll-timer">
                      <ui:update-timer name="scroll-timer" fps="40"/></ui:scroller-bar>
                  </ui:view>)" +
           "</ui:textview></ui:view></ui:ui-event-bridge></user-interface>";
}

struct ListScene {
    ListScene()
    {
        gui::Monitors::setFake({{gui::Rect::ofSize(0, 0, 300, 200), gui::Rect::ofSize(0, 0, 300, 200), true}});
        auto backend = std::make_unique<gui::MemoryBackend>();
        memory = backend.get();
        ui = gui::UiThread::adoptCurrent(std::move(backend));
        viewtest::registerDefinition("ScrolledList.xml", listXml());
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test List VST2 "))), "");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        if (!root)
            return;
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        errors = nrvtest::entries(root->loadXMLData(CTextString("ScrolledList.xml"), true));
        renderer = dynamic_cast<nrv::CWindowRenderer*>(root->findObject(CTextString("ui.main.window-renderer")));
        list = dynamic_cast<nrv::CTextView*>(root->findObject(CTextString("ui.main.list")));
        ui->pumpUntilIdle();
        if (!renderer || !list)
            return;
        frame();
        // The rows arrive once the window is up, as a preset manager fills
        // its lists: more than the list shows.
        nrv::CTextStringArray texts;
        for (int k = 0; k < kRows; ++k)
            texts.add(CTextString(("Row " + std::to_string(k)).c_str()));
        EXPECT_EQ(nrvtest::message(list->setParagraphs(texts)), "");
        ui->pumpUntilIdle();
        frame();
    }
    ~ListScene()
    {
        if (root)
            nrv::CObject::destroyTree(root);
        ui->pumpUntilIdle();
        gui::Monitors::setFake({});
    }
    /// One pointer event at (x, y), by default over the list's rows.
    void inject(gui::InputKind kind, int y, std::uint32_t button = 0, int delta = 0, int x = 40)
    {
        gui::InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        e.delta = delta;
        time += 1000; // a second apart: never a double click
        e.time = time;
        ASSERT_TRUE(memory->inject(renderer->window()->handle(), e, time));
        ui->pumpUntilIdle();
    }
    /// A frame drawn, with the layout pass before it.
    void frame() { EXPECT_EQ(nrvtest::message(renderer->render(true)), ""); }
    /// The window row where a row's middle shows, from the registers the
    /// scroll sets (place, height, offset and visible share), not from the
    /// area's rectangles the layout pass computes.
    int rowY(std::int32_t row) const
    {
        const nrv::CViewArea& a = *list->area();
        const double visible = double(a.value(Reg::height)) - double(a.value(Reg::scrollerHeight));
        const double top = double(a.value(Reg::y)) - double(a.value(Reg::offsetY)) * visible / a.value(Reg::ratioY);
        const nrv::CTextParagraph& p = list->editor()->paragraph(row);
        return int(top + p.startY + p.height / 2);
    }
    /// The first and the last row wholly in sight.
    std::int32_t firstInSight() const
    {
        std::int32_t k = 0;
        while (k < kRows && rowY(k) - list->editor()->paragraph(k).height / 2 < list->area()->value(Reg::y))
            ++k;
        return k;
    }
    std::int32_t lastInSight() const
    {
        const nrv::CViewArea& a = *list->area();
        std::int32_t k = kRows - 1;
        while (k > 0 && rowY(k) + list->editor()->paragraph(k).height / 2 > a.value(Reg::y) + a.value(Reg::height))
            --k;
        return k;
    }

    gui::MemoryBackend* memory = nullptr;
    std::unique_ptr<gui::UiThread> ui;
    nrv::CObject* root = nullptr;
    nrv::CWindowRenderer* renderer = nullptr;
    nrv::CTextView* list = nullptr;
    std::vector<std::string> errors;
    std::uint32_t time = 10000;
};

enum class Row { Top, Middle, Bottom };
enum class Scroll { None, Wheel, BarDrag, Program };
enum class Offset { Zero, Partial, LastPage };

} // namespace

// A table over the scroll's source, how far it went, the row under the
// pointer and whether a frame was drawn between the scroll and the pointer.
TEST(ScrolledListInput, TheRowUnderThePointerIsHoveredAndClickedAfterAScroll)
{
    struct Case {
        const char* what;
        Scroll scroll;
        int amount; // wheel notches towards the user, pixels dragged down, or the row brought into sight
        Offset offset;
        Row row;
        bool frameBetween;
    };
    const Case cases[] = {
        {"unscrolled, top row", Scroll::None, 0, Offset::Zero, Row::Top, false},
        {"unscrolled, bottom row after a frame", Scroll::None, 0, Offset::Zero, Row::Bottom, true},
        {"one notch, top row", Scroll::Wheel, 1, Offset::Partial, Row::Top, false},
        {"one notch, middle row", Scroll::Wheel, 1, Offset::Partial, Row::Middle, false},
        {"one notch, bottom row after a frame", Scroll::Wheel, 1, Offset::Partial, Row::Bottom, true},
        {"one notch, middle row after a frame", Scroll::Wheel, 1, Offset::Partial, Row::Middle, true},
        {"wheel to the end, top row", Scroll::Wheel, 30, Offset::LastPage, Row::Top, false},
        {"wheel to the end, middle row after a frame", Scroll::Wheel, 30, Offset::LastPage, Row::Middle, true},
        {"wheel to the end, bottom row", Scroll::Wheel, 30, Offset::LastPage, Row::Bottom, false},
        {"wheel to the end, bottom row after a frame", Scroll::Wheel, 30, Offset::LastPage, Row::Bottom, true},
        {"thumb dragged a little, top row", Scroll::BarDrag, 20, Offset::Partial, Row::Top, false},
        {"thumb dragged to the end, bottom row", Scroll::BarDrag, 200, Offset::LastPage, Row::Bottom, false},
        {"a row brought into sight, middle row", Scroll::Program, 12, Offset::Partial, Row::Middle, false},
        {"the last row brought into sight, top row", Scroll::Program, 18, Offset::LastPage, Row::Top, false},
        {"the last row brought into sight, bottom row after a frame", Scroll::Program, 18, Offset::LastPage,
         Row::Bottom, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListScene scene;
        ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
        ASSERT_NE(scene.list, nullptr);
        ASSERT_NE(scene.renderer, nullptr);
        const double ratio = scene.list->getAttrDouble(CTextString("ratio-y"));
        ASSERT_GT(ratio, 0.2);
        ASSERT_LT(ratio, 0.9) << "the rows fit: nothing to scroll";
        const nrv::CViewArea& list = *scene.list->area();
        const int middle = int(list.value(Reg::y) + list.value(Reg::height) / 2);
        if (c.scroll == Scroll::Wheel) {
            for (int n = 0; n < c.amount; ++n) {
                scene.inject(gui::InputKind::PointerMove, middle);
                scene.inject(gui::InputKind::Wheel, middle, 0, -120);
            }
        } else if (c.scroll == Scroll::BarDrag) {
            auto* bar = dynamic_cast<nrv::CScrollerBar*>(scene.list->findObject(CTextString(".scroller-v.bar")));
            ASSERT_NE(bar, nullptr);
            const nrv::CRealRect& track = bar->area()->totalRect();
            const nrv::CRealRect thumb = bar->part(nrv::CScrollerBar::kMiddle);
            const int x = int(track.x + track.width / 2), y = int(track.y + thumb.y + thumb.height / 2);
            scene.inject(gui::InputKind::PointerMove, y, 0, 0, x);
            scene.inject(gui::InputKind::ButtonDown, y, 1, 0, x);
            scene.inject(gui::InputKind::PointerMove, y + c.amount, 0, 0, x);
            scene.inject(gui::InputKind::ButtonUp, y + c.amount, 1, 0, x);
        } else if (c.scroll == Scroll::Program) {
            ASSERT_EQ(nrvtest::message(scene.list->scrollIntoSight(c.amount)), "");
        }
        const double offset = scene.list->getAttrDouble(CTextString("offset-y"));
        if (c.offset == Offset::Zero)
            EXPECT_EQ(offset, 0.0);
        else if (c.offset == Offset::Partial)
            EXPECT_TRUE(offset > 0.0 && offset < 1.0 - ratio - 1e-6) << offset;
        else
            EXPECT_NEAR(offset + ratio, 1.0, 1e-6);
        if (c.frameBetween)
            scene.frame();
        const std::int32_t first = scene.firstInSight(), last = scene.lastInSight();
        ASSERT_LT(first, last);
        const std::int32_t row = c.row == Row::Top ? first : c.row == Row::Bottom ? last : (first + last) / 2;
        const int y = scene.rowY(row);
        scene.inject(gui::InputKind::PointerMove, y);
        EXPECT_EQ(scene.list->editor()->hoveredParagraph, row) << "y " << y;
        scene.inject(gui::InputKind::ButtonDown, y, 1);
        scene.inject(gui::InputKind::ButtonUp, y, 1);
        EXPECT_EQ(scene.list->editor()->selectedParagraph, row) << "y " << y;
        // The click leaves the scroll where it was.
        EXPECT_NEAR(scene.list->getAttrDouble(CTextString("offset-y")), offset, 1e-9);
    }
}
